/*
 * Builds a small arena from a JSON file and runs it: a hero driven by the move stick fights
 * enemies that wander and shoot back. BuildDemoRoom registers the component types, reads the file
 * into a RoomDef, creates scenery, interface, units and bullets, and leaves handles to them in one
 * DemoDirector. From then on the director's Update moves and fights, and its LateUpdate places the
 * camera and the bars from the finished positions. Damage arrives by two paths, the director's
 * pooled bullets and the hit events of the hero's weapon controller, and both end in Damage, which
 * keeps health, score and waves. Unit 0 is the hero and enemies are known by their index, so the
 * order of the units must stay as built.
 */
#include "app/demo/DemoRoom.h"

#include "app/hud/HealthBars.h"
#include "app/hud/HitNumbers.h"
#include "app/hud/Widgets.h"

// Index
//   [SECTION] content   reading content/demo/room.json
//   [SECTION] building  room geometry, units, bullets, interface
//   [SECTION] hero      the hero's aim, its step dust and the pose drawn from its animator
//   [SECTION] director  the behaviour that walks, shoots and keeps the bars over the units

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/BaseUnit.h"
#include "combat/CombatTypes.h"
#include "combat/HeroUnitInfo.h"
#include "combat/IEffectsPool.h"
#include "combat/MoveInput.h"
#include "combat/PlayerMover.h"
#include "combat/PlayerSkinController.h"
#include "combat/PlayerUnit.h"
#include "items/Skins.h"
#include "items/Talents.h"
#include "items/Weapon.h"
#include "items/WeaponPreset.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"
#include "weapons/ISoundPlayer.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TrailRenderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "weapons/WeaponObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Elements.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WorldText.h"

namespace demo {

using namespace engine;
using hud::Img;
using hud::Label;

namespace {

// [SECTION] content

constexpr const char* kRoomPath = "demo/room.json";

// Holds a reference into the parsed file, so the Json must outlive the reader and its Sub readers.
// The path grows with each Sub and goes into the errors: a missing "x" in the pool reads as
// demo/room.json: file.room.pool needs "x".
struct Reader {
    const Json& j;
    std::string where;
    // A value that is no object at all gets the same "needs" error at its first field, so a
    // section written as a plain number is reported too.
    const Json& At(const char* field) const {
        if (!j.is_object() || !j.contains(field))
            throw ContentError(std::string(kRoomPath) + ": " + where + " needs \"" + field + "\"");
        return j[field];
    }
    Reader Sub(const char* field) const { return {At(field), where + "." + field}; }
    // Whole numbers pass as well, but a number in quotes does not. No range is checked here;
    // LoadRoom clamps or refuses the values that need it.
    float Num(const char* field) const {
        const Json& v = At(field);
        if (!v.is_number())
            throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                               " must be a number");
        return v.get<float>();
    }
    Color Col(const char* field) const {
        const Json& v = At(field);
        Color c;
        // The type test comes first, so get is not asked for a text when the value is something
        // else, and the error names the field.
        if (!v.is_string() || !Color::TryParseHtml(v.get<std::string>().c_str(), c))
            throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                               " must be a colour \"#RRGGBB\"");
        return c;
    }
    std::string Str(const char* field) const {
        const Json& v = At(field);
        if (!v.is_string())
            throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                               " must be a text");
        return v.get<std::string>();
    }
    // Each row returned has exactly n numbers, which is why the users of pillars, crates and
    // torches index their rows without checking. An empty list is allowed and gives no rows.
    std::vector<std::vector<float>> Points(const char* field, size_t n) const {
        const Json& v = At(field);
        std::vector<std::vector<float>> out;
        if (!v.is_array())
            throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                               " must be a list");
        for (const Json& p : v) {
            if (!p.is_array() || p.size() != n)
                throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                                   " entries need " + std::to_string(n) + " numbers");
            std::vector<float> row;
            for (const Json& x : p) {
                if (!x.is_number())
                    throw ContentError(std::string(kRoomPath) + ": " + where + "." + field +
                                       " entries need numbers");
                row.push_back(x.get<float>());
            }
            out.push_back(row);
        }
        return out;
    }
};

// The room is centred on the origin, so x runs from -halfWidth to halfWidth and z from -halfLength
// to halfLength. Apart from heroKickSensibility the floats have no initial value, so a new one
// needs its own line in LoadRoom.
struct RoomDef {
    float halfWidth, halfLength, wallHeight, wallThickness, tile;
    float poolX, poolZ, poolW, poolL;
    // Pillars are x, z. Crates are x, z and a turn about the vertical axis in degrees. Torches are
    // x, z, but only the sign of x counts, since it picks the side wall.
    std::vector<std::vector<float>> pillars, crates, torches;
    Color floorA, floorB, wall, wallTop, pillar, pillarBase, poolBed, water, crate, torch;
    Color hero, heroVisor, enemyVisor, heroBullet, enemyBullet, heroBar, enemyBar, barBack;
    std::vector<Color> enemies;
    float heroSpeed, enemySpeedMin, enemySpeedMax, health;
    float heroFire, enemyFireMin, enemyFireMax, heroBulletSpeed, enemyBulletSpeed, heroDamage,
        enemyDamage;
    std::string title, subtitle, score, wave, button, hint, paused;
    std::string heroSkin, heroWeapon;
    float heroKickSensibility = 0;
    Vector3 cameraOffset;
    float lookAhead, fov;

    // poolX and poolZ are the pool's low corner, not its centre. The margin widens the rectangle
    // on all four sides, and a negative one shrinks it: a pool at x 1 with width 4 and margin 0.6
    // covers 0.4 to 5.6.
    bool InPool(float x, float z, float margin) const {
        return x > poolX - margin && x < poolX + poolW + margin && z > poolZ - margin &&
               z < poolZ + poolL + margin;
    }
    // The margin stands for the radius of the body being placed: walls move inward by it,
    // obstacles grow by it. With 0.45 a pillar keeps a walker 1.15 from its centre and a crate
    // keeps it 1.0 away. Distances are compared squared, which saves the root. Other units do not
    // block.
    bool Blocked(float x, float z, float margin) const {
        if (std::fabs(x) > halfWidth - margin || std::fabs(z) > halfLength - margin) return true;
        if (InPool(x, z, margin)) return true;
        for (auto& p : pillars)
            if ((x - p[0]) * (x - p[0]) + (z - p[1]) * (z - p[1]) <
                (0.7f + margin) * (0.7f + margin))
                return true;
        for (auto& c : crates)
            if ((x - c[0]) * (x - c[0]) + (z - c[1]) * (z - c[1]) <
                (0.55f + margin) * (0.55f + margin))
                return true;
        return false;
    }
};

// The first bad value stops loading with a ContentError. The readers point into the local json,
// while the RoomDef holds copies, so nothing returned depends on the parsed file.
RoomDef LoadRoom() {
    Json json = Resources::LoadJson(kRoomPath);
    Reader root{json, "file"};
    RoomDef d;
    Reader room = root.Sub("room");
    d.halfWidth = room.Num("halfWidth");
    d.halfLength = room.Num("halfLength");
    d.wallHeight = room.Num("wallHeight");
    d.wallThickness = room.Num("wallThickness");
    d.tile = room.Num("tile");
    // The floor code divides by tile, so it must stay clear of zero. RandomFreePoint keeps 1.2
    // from each wall, so a half width of 2 still leaves -0.8 to 0.8 to choose from.
    if (d.halfWidth < 2 || d.halfLength < 2 || d.tile < 0.5f)
        throw ContentError(
            std::string(kRoomPath) +
            ": room is too small (halfWidth, halfLength at least 2, tile at least 0.5)");
    Reader pool = room.Sub("pool");
    d.poolX = pool.Num("x");
    d.poolZ = pool.Num("z");
    d.poolW = pool.Num("width");
    d.poolL = pool.Num("length");
    d.pillars = room.Points("pillars", 2);
    d.crates = room.Points("crates", 3);
    d.torches = room.Points("torches", 2);
    Reader c = root.Sub("colors");
    d.floorA = c.Col("floorA");
    d.floorB = c.Col("floorB");
    d.wall = c.Col("wall");
    d.wallTop = c.Col("wallTop");
    d.pillar = c.Col("pillar");
    d.pillarBase = c.Col("pillarBase");
    d.poolBed = c.Col("poolBed");
    d.water = c.Col("water");
    d.crate = c.Col("crate");
    d.torch = c.Col("torch");
    d.hero = c.Col("hero");
    d.heroVisor = c.Col("heroVisor");
    d.enemyVisor = c.Col("enemyVisor");
    d.heroBullet = c.Col("heroBullet");
    d.enemyBullet = c.Col("enemyBullet");
    d.heroBar = c.Col("heroBar");
    d.enemyBar = c.Col("enemyBar");
    d.barBack = c.Col("barBack");
    const Json& en = c.At("enemies");
    // An empty list is refused because the enemies take their colours by index modulo the list's
    // size, and a modulo by zero is undefined.
    if (!en.is_array() || en.empty())
        throw ContentError(std::string(kRoomPath) + ": colors.enemies must be a list of colours");
    for (const Json& e : en) {
        Color col;
        if (!e.is_string() || !Color::TryParseHtml(e.get<std::string>().c_str(), col))
            throw ContentError(std::string(kRoomPath) +
                               ": colors.enemies must be a list of colours");
        d.enemies.push_back(col);
    }
    Reader u = root.Sub("units");
    d.heroSpeed = u.Num("heroSpeed");
    d.enemySpeedMin = u.Num("enemySpeedMin");
    d.enemySpeedMax = u.Num("enemySpeedMax");
    // The bars divide by this value, so it may not be zero.
    d.health = std::max(1.0f, u.Num("health"));
    d.heroFire = std::max(0.02f, u.Num("heroFireInterval"));
    d.enemyFireMin = std::max(0.05f, u.Num("enemyFireIntervalMin"));
    // Raised to the minimum if smaller, so the range handed to Random is never inverted: a minimum
    // of 2 with a maximum of 1 becomes 2 to 2.
    d.enemyFireMax = std::max(d.enemyFireMin, u.Num("enemyFireIntervalMax"));
    d.heroBulletSpeed = u.Num("heroBulletSpeed");
    d.enemyBulletSpeed = u.Num("enemyBulletSpeed");
    d.heroDamage = u.Num("heroDamage");
    d.enemyDamage = u.Num("enemyDamage");
    Reader t = root.Sub("texts");
    d.title = t.Str("title");
    d.subtitle = t.Str("subtitle");
    d.score = t.Str("score");
    d.wave = t.Str("wave");
    d.button = t.Str("button");
    d.hint = t.Str("hint");
    d.paused = t.Str("paused");
    Reader hero = root.Sub("hero");
    d.heroSkin = hero.Str("skin");
    d.heroWeapon = hero.Str("weapon");
    d.heroKickSensibility = hero.Num("kickSensibility");
    Reader cam = root.Sub("camera");
    const Json& o = cam.At("offset");
    if (!o.is_array() || o.size() != 3 || !o[0].is_number() || !o[1].is_number() ||
        !o[2].is_number())
        throw ContentError(std::string(kRoomPath) + ": camera.offset must be [x, y, z]");
    d.cameraOffset = {o[0].get<float>(), o[1].get<float>(), o[2].get<float>()};
    d.lookAhead = cam.Num("lookAhead");
    d.fov = cam.Num("fieldOfView");
    return d;
}

// [SECTION] building

std::shared_ptr<Material> Mat(Color c, float emission = 0, bool unlit = false) {
    // Each call makes a new material. Callers that want to share one keep the pointer, and a unit
    // that changes its own needs its own call. The glow is the colour times the factor: red 0.5
    // with emission 0.8 glows at 0.4.
    auto m = std::make_shared<Material>(c);
    m->emission = {c.r * emission, c.g * emission, c.b * emission, 1};
    m->unlit = unlit;
    return m;
}

// With a parent the position is local to it, without one it is a world position; the scale is
// local in both cases. The material is shared with everything else that was given the same
// pointer.
GameObject& Shape(const char* name, PrimitiveType type, Vector3 pos, Vector3 scale,
                  const std::shared_ptr<Material>& m, Transform* parent = nullptr,
                  float shadow = 0) {
    GameObject& g = GameObject::Create(name, parent);
    if (parent) {
        g.GetTransform().SetLocalPosition(pos);
    } else {
        g.GetTransform().SetPosition(pos);
    }
    g.GetTransform().SetLocalScale(scale);
    auto& r = g.AddComponent<MeshRenderer>();
    r.primitive = type;
    r.SetMaterial(m);
    r.shadowRadius = shadow;
    return g;
}

// [SECTION] hero

// The weapons' sounds through the room's one source.
class DemoSounds final : public Game::ISoundPlayer {
public:
    Handle<AudioSource> source;
    // The position is ignored, so a shot is equally loud anywhere in the room. While source is
    // empty, as with sound switched off, or when no clip has that name, nothing plays.
    void Play(const std::string& sound, Vector3) override {
        if (AudioSource* s = source.Get())
            if (auto clip = AudioClips::Find(sound)) s->PlayOneShot(clip, 0.6f);
    }
};

// A small ring of effect copies for the skins' step dust; a copy is switched off and on again
// to replay it.
class DemoEffects final : public Behaviour, public Game::IEffectsPool {
public:
    const char* TypeName() const override { return "DemoEffects"; }
    static constexpr size_t kCopies = 8;

    // Each effect name has its own ring. The ring grows to eight copies and then reuses them, so a
    // ninth quick step restarts a copy that may still be playing. An empty reference gives null.
    GameObject* Show(const TemplateRef& effect, Vector3 position) override {
        if (!effect) return nullptr;
        auto& ring = copies[effect.Name()];
        // Drops handles whose object is gone. It walks backwards so that an erase shifts only
        // entries already visited; a size of 3 visits 2, 1, 0, and an empty ring skips the loop.
        for (size_t i = ring.size(); i-- > 0;)
            if (!ring[i]) ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        GameObject* go = nullptr;
        if (ring.size() < kCopies) {
            go = &Instantiate(effect, position, Quaternion::Identity());
            ring.emplace_back(go);
        } else {
            go = ring[next++ % ring.size()].Get();
        }
        // The move happens while the copy is off, so a reused copy does not show at its old place
        // when it starts again.
        go->SetActive(false);
        go->GetTransform().SetPosition(position);
        go->SetActive(true);
        return go;
    }
    // The copy stays in its ring and remains available to Show.
    void Hide(GameObject& effect) override { effect.SetActive(false); }

protected:
    void Awake() override { Game::IEffectsPool::SetCurrent(this); }
    void OnDestroy() override {
        // Clears the registration only if it is still this pool's, so another pool set in the
        // meantime keeps its place.
        if (&Game::IEffectsPool::Current() == this) Game::IEffectsPool::SetCurrent(nullptr);
    }

private:
    std::map<std::string, std::vector<Handle<GameObject>>> copies;
    // Shared by all the rings and only ever raised; the modulo brings it into range, so 10 with
    // eight copies picks copy 2.
    size_t next = 0;
};

// Our renderer moves no bones, so the demo poses the skin from its animator: the legs swing
// with "MoveSpeed", and an arm whose hand has an IK goal reaches for it by the goal's weight.
class DemoPoser final : public Behaviour {
public:
    const char* TypeName() const override { return "DemoPoser"; }
    Handle<Animator> animator;

    void LateUpdate() override {
        Animator* a = animator.Get();
        if (!a) return;
        const float speed = a->GetFloat("MoveSpeed");
        const float side = a->GetFloat("MoveHorizontal");
        // Forward and sideways speed are joined into one length and scaled so that 5 is a full
        // stride: 3 forward and 4 sideways give 5, hence 1. Faster movement swings no wider.
        const float amount = std::min(1.0f, std::sqrt(speed * speed + side * side) / 5.0f);
        // The phase is summed up step by step instead of taken from the clock, so a change of
        // speed alters the pace without a jump in the pose. Standing still makes amount 0, which
        // holds the phase and brings the swing to zero.
        phase += Time::DeltaTime() * 11.0f * amount;
        const float swing = std::sin(phase) * 32.0f * amount;
        Swing(HumanBodyBones::LeftUpperLeg, swing);
        Swing(HumanBodyBones::RightUpperLeg, -swing);
        // Each arm swings against the leg on its own side, at half the angle. A hand with an IK
        // goal gives up this swing as the goal's weight grows.
        Reach(HumanBodyBones::RightUpperArm, AvatarIKGoal::RightHand, swing * 0.5f);
        Reach(HumanBodyBones::LeftUpperArm, AvatarIKGoal::LeftHand, -swing * 0.5f);
    }

private:
    void Swing(HumanBodyBones bone, float degrees) {
        // A skeleton without this bone is simply left as it is. The animator itself was checked in
        // LateUpdate before the call.
        if (Transform* t = animator->GetBoneTransform(bone))
            t->SetLocalRotation(Quaternion::Euler(degrees, 0, 0));
    }
    void Reach(HumanBodyBones bone, AvatarIKGoal goal, float idleSwing) {
        Transform* t = animator->GetBoneTransform(bone);
        if (!t) return;
        const Quaternion idle = Quaternion::Euler(idleSwing, 0, 0);
        const float w = animator->GetIKPositionWeight(goal);
        // Without a noticeable weight there is nothing to aim for, and without a parent there is
        // no space to convert the goal's direction into, so the arm just swings.
        if (w <= 0.001f || !t->Parent()) {
            t->SetLocalRotation(idle);
            return;
        }
        // The arm hangs along -y; turn it so it points at the goal.
        const Vector3 to = t->Parent()->InverseTransformDirection(animator->GetIKPosition(goal) -
                                                                  t->Position());
        // Local rotations are relative to the parent, hence the direction converted above. The
        // weight then blends from swing to aim: 0.25 turns the arm a quarter of the way.
        const Quaternion aim = Quaternion::FromToRotation({0, -1, 0}, to.Normalized());
        t->SetLocalRotation(Quaternion::Slerp(idle, aim, w));
    }
    float phase = 0;
};

// [SECTION] director

struct Unit {
    // Handles only: the scene owns the objects, and the record can be copied freely. An enemy that
    // dies keeps its record and its object and comes back in them.
    Handle<GameObject> object;
    Handle<MeshRenderer> body;
    // What the hero's weapon controller targets and hits (enemies only).
    Handle<Game::Alive> alive;
    bool hero = false;
    // Height of the body's centre above the object's position (the hero stands on its feet).
    float lift = 0;
    Vector3 target;
    float speed = 2;
    // The health that counts for bars and deaths. The Alive component has one of its own that is
    // refilled at each hit.
    float health = 100;
    float fireTimer = 1;
    float dying = -1;  // seconds into the dissolve, -1 while alive
    Color color;
};

// One slot of the fixed pool. The flying flag marks it as in use and goes together with the object
// being active. The trail handle stays empty when trails are switched off.
struct Bullet {
    Handle<GameObject> object;
    Handle<TrailRenderer> trail;
    Vector3 velocity;
    bool fromHero = false;
    bool flying = false;
};

class DemoDirector final : public Behaviour {
public:
    RoomDef room;
    DemoOptions options;
    // The hero is at 0. The enemies' hit listeners hold indices into this list, so entries may not
    // be removed or reordered.
    std::vector<Unit> units;
    std::vector<Bullet> bullets;
    hud::HealthBars bars;
    hud::HitNumbers numbers;
    Handle<Camera> camera;
    Handle<ParticleSystem> sparks;
    Handle<ui::Text> scoreText;
    Handle<ui::Text> waveText;
    Handle<ui::Image> xpFill;
    Handle<AudioSource> sfx;
    // The room as the hero's weapon controller reads it: the run state with the hero's team
    // and the enemies, beside a bare map (a controller fights only on a map).
    Handle<Game::GameInfo> run;
    DemoSounds sounds;
    Handle<ui::RectTransform> pausePanel;
    // The last hero position that was not blocked, to which KeepHeroInside returns it.
    Vector3 heroFree;
    bool paused = false;
    std::shared_ptr<AudioClip> shotClip, hitClip, boomClip, clickClip;
    std::shared_ptr<Material> heroBulletMat, enemyBulletMat;
    int score = 0;
    int wave = 1;
    size_t nextBullet = 0;
    // Progress to the next wave from 0 up to 1, shown directly as the fill of the bar.
    float xp = 0;

    const char* TypeName() const override { return "DemoDirector"; }

    // Gives a point on the floor with y 0; callers add the height they need. After 64 blocked
    // draws it settles for a fixed point two units in from the low z wall, without testing it, so
    // the search always ends.
    Vector3 RandomFreePoint() {
        for (int tries = 0; tries < 64; ++tries) {
            float x = Random::Range(-room.halfWidth + 1.2f, room.halfWidth - 1.2f);
            float z = Random::Range(-room.halfLength + 1.2f, room.halfLength - 1.2f);
            if (!room.Blocked(x, z, 0.6f)) return {x, 0, z};
        }
        return {0, 0, -room.halfLength + 2};
    }

    // Reached from the button and from Damage when the bar fills. A wave adds no enemies; it makes
    // the present ones 8% faster, up to twice enemySpeedMax. A speed of 2 becomes 2.16, then about
    // 2.33. The button leaves xp as it is.
    void NextWave() {
        ++wave;
        waveText->text = room.wave + " " + std::to_string(wave);
        for (Unit& u : units)
            if (!u.hero) u.speed = std::min(u.speed * 1.08f, room.enemySpeedMax * 2);
        if (sfx && clickClip) sfx->PlayOneShot(clickClip);
    }

    // Searches round the pool from nextBullet for an idle one. With four bullets, nextBullet at 3
    // and bullet 3 in flight, a free bullet 0 is taken and the next search starts at 1. If all are
    // flying the shot is dropped, and an empty pool skips the loop and so its modulo.
    void Fire(const Unit& from, Vector3 dir) {
        for (size_t n = 0; n < bullets.size(); ++n) {
            Bullet& b = bullets[(nextBullet + n) % bullets.size()];
            if (b.flying) continue;
            nextBullet = (nextBullet + n + 1) % bullets.size();
            // Enemy positions are about 1 above the floor and the hero's is at its feet with a
            // lift of 1, so both sides fire from about 2.1 high. The 0.6 along dir starts the
            // bullet in front of the body.
            Vector3 p = from.object->GetTransform().Position() + Vector3{0, 1.1f + from.lift, 0} +
                        dir * 0.6f;
            b.object->GetTransform().SetPosition(p);
            b.velocity = dir * (from.hero ? room.heroBulletSpeed : room.enemyBulletSpeed);
            b.fromHero = from.hero;
            b.object->GetComponent<MeshRenderer>()->SetMaterial(from.hero ? heroBulletMat
                                                                          : enemyBulletMat);
            b.object->SetActive(true);
            if (b.trail) {
                // Cleared after the move, otherwise the trail would stretch from where the bullet
                // last ended to the new start.
                b.trail->Clear();
                b.trail->startColor = from.hero ? room.heroBullet : room.enemyBullet;
                b.trail->endColor = {b.trail->startColor.r, b.trail->startColor.g,
                                     b.trail->startColor.b, 0};
            }
            b.flying = true;
            if (from.hero && sfx && shotClip && !options.keepBulletsFlying)
                sfx->PlayOneShot(shotClip, 0.6f);
            return;
        }
    }

    void ShowPopup(Vector3 at, int amount, Color c) { numbers.Show(at, amount, c); }

    void Hit(Unit& u, Bullet& b) {
        Damage(u, b.fromHero ? room.heroDamage : room.enemyDamage,
               b.object->GetTransform().Position(), b.fromHero);
    }

    // A shot of the hero's weapon controller struck an enemy.
    void HeroHit(size_t index, float dmg) {
        // A unit that is already dissolving takes no more hits, so one death can't score twice.
        if (index >= units.size() || units[index].dying >= 0) return;
        Unit& u = units[index];
        Damage(u, dmg, u.object->GetTransform().Position(), true);
    }

    // Both damage paths meet here. Sparks, number and sound come with each hit; the rest depends
    // on who was struck.
    void Damage(Unit& u, float dmg, Vector3 at, bool fromHero) {
        u.health -= dmg;
        if (sparks) {
            sparks->GetTransform().SetPosition(at);
            sparks->startColor = fromHero ? room.heroBullet : room.enemyBullet;
            sparks->Emit(10);
        }
        // The cast cuts the fraction off, so 12.7 damage shows as 12 while the full 12.7 is taken
        // from the health.
        ShowPopup(at + Vector3{0, 0.6f, 0}, static_cast<int>(dmg),
                  fromHero ? Color{1, 0.95f, 0.6f, 1} : Color{1, 0.45f, 0.8f, 1});
        if (sfx && hitClip && !options.keepBulletsFlying) sfx->PlayOneShot(hitClip, 0.5f);
        if (u.hero) {
            // The hero's health is held at 20 or more, so it cannot die here and dying stays -1
            // for it.
            u.health = std::max(u.health, 20.0f);
        } else if (u.health <= 0 && u.dying < 0) {
            u.dying = 0;
            // Out of the hero's choice while it dissolves.
            if (u.alive) u.alive->SetIsVisible(false);
            score += 10;
            // Six kills fill the bar: 6 x 0.17 is 1.02, the wave starts and the 0.02 left over is
            // carried on.
            xp += 0.17f;
            if (xp >= 1) {
                xp -= 1;
                NextWave();
            }
            scoreText->text = room.score + "  " + std::to_string(score);
            if (sfx && boomClip && !options.keepBulletsFlying) sfx->PlayOneShot(boomClip, 0.7f);
        }
    }

    Unit* NearestEnemy(Vector3 from) {
        Unit* best = nullptr;
        float bestD = 1e9f;
        for (Unit& u : units) {
            if (u.hero || u.dying >= 0) continue;
            float d = (u.object->GetTransform().Position() - from).SqrMagnitude();
            if (d < bestD) bestD = d, best = &u;
        }
        return best;
    }

    // The hero walks through its mover in the physics step; here it is only kept out of the
    // walls, the pillars and the pool.
    void KeepHeroInside(Unit& u) {
        Transform& t = u.object->GetTransform();
        Vector3 pos = t.Position();
        // A blocked step is undone as a whole, not per axis. heroFree is updated only from
        // positions that passed this test, so the place returned to was free.
        if (room.Blocked(pos.x, pos.z, 0.45f))
            t.SetPosition(heroFree);
        else
            heroFree = pos;
    }

    void TogglePause() {
        paused = !paused;
        // Counted, so a window that froze time too keeps it frozen after we let go.
        if (paused)
            Time::PushFreeze();
        else
            Time::PopFreeze();
        if (pausePanel) pausePanel->GetGameObject().SetActive(paused);
    }

    // If the director goes away while paused, its freeze must be given back or the count would
    // stay up and time would stand still. The sounds object is a member of the director, so its
    // registration must end with it.
    void OnDestroy() override {
        if (paused) Time::PopFreeze();
        paused = false;
        if (&Game::ISoundPlayer::Current() == &sounds) Game::ISoundPlayer::SetCurrent(nullptr);
    }

    // Takes one step towards the target. Arriving or meeting an obstacle picks a new target and
    // spends this frame standing.
    void Walk(Unit& u, float dt) {
        Transform& t = u.object->GetTransform();
        Vector3 pos = t.Position();
        Vector3 dir;
        {
            Vector3 to = u.target - pos;
            // Targets lie at y 0 while enemies are at 1 or above. With the height left in, the
            // squared distance could not fall below 1, and no enemy would ever arrive.
            to.y = 0;
            // Squared, so arrival counts from about 0.45 away. Leaving here also avoids
            // normalizing a vector of nearly no length.
            if (to.SqrMagnitude() < 0.2f) {
                u.target = RandomFreePoint();
                return;
            }
            dir = to.Normalized();
        }
        Vector3 next = pos + dir * (u.speed * dt);
        // The next position is tested, not the present one, so a blocked step is not taken at all.
        // The margin is smaller than the 0.6 used for picking points, so an enemy on a picked
        // point is not stuck at once.
        if (room.Blocked(next.x, next.z, 0.45f)) {
            u.target = RandomFreePoint();
            return;
        }
        // A little bob keeps the walk from looking like a slide.
        float bob =
            std::fabs(std::sin(static_cast<float>(Time::GameTime()) * 9.0f + pos.x)) * 0.08f;
        // The height is set outright rather than added to, so the bob cannot build up. It lies
        // between 1 and 1.08, and the x in the sine keeps the enemies out of step with each other.
        t.SetPosition({next.x, 1.0f + bob, next.z});
        Quaternion want = Quaternion::LookRotation(dir);
        // Turns by at most 540 degrees a second, so facing about takes a third of a second.
        t.SetRotation(Quaternion::RotateTowards(t.Rotation(), want, 540.0f * dt));
    }

    void Update() override {
        // Read before the test of dt: the pause freezes time and the rest of Update is then
        // skipped, but Back must still be able to end it.
        if (Input* input = Input::Find(); input && input->BackPressed()) TogglePause();
        float dt = Time::DeltaTime();
        if (dt <= 0) return;
        Unit* hero = units.empty() ? nullptr : &units[0];
        for (Unit& u : units) {
            if (u.dying >= 0) {
                u.dying += dt;
                // The dissolve is complete after 0.9 seconds and the unit returns after 1, so it
                // is fully gone for a moment. At 0.45 seconds the value is 0.5.
                u.body->GetMaterial().SetFloat("_Dissolve", std::min(1.0f, u.dying / 0.9f));
                // The same enemy is used again: health and material are restored and it is moved
                // before the hero's weapon may see it again. Its speed, raised by past waves, is
                // kept.
                if (u.dying > 1.0f) {
                    u.dying = -1;
                    u.health = room.health;
                    u.body->GetMaterial().SetFloat("_Dissolve", 0);
                    Vector3 p = RandomFreePoint();
                    u.object->GetTransform().SetPosition({p.x, 1, p.z});
                    u.target = RandomFreePoint();
                    if (u.alive) u.alive->SetIsVisible(true);
                }
                // A dissolving unit neither walks nor fires, nor does it in the frame in which it
                // returns.
                continue;
            }
            if (u.hero) {
                KeepHeroInside(u);
            } else {
                Walk(u, dt);
            }
            // The hero heals 4 points a second, up to the health it started with.
            if (u.hero) u.health = std::min(room.health, u.health + dt * 4);
            // The hero aims and fires through its weapon controller.
            if (u.hero && !options.keepBulletsFlying) continue;
            u.fireTimer -= dt;
            // With keepBulletsFlying no unit fires by its timer; the loop after this one does all
            // the shooting.
            if (u.fireTimer > 0 || options.keepBulletsFlying) continue;
            Vector3 from = u.object->GetTransform().Position();
            if (hero && !u.hero) {
                // Drawn anew even if the hero turns out to be too far away, so an enemy out of
                // range waits a full interval before it looks again.
                u.fireTimer = Random::Range(room.enemyFireMin, room.enemyFireMax);
                Vector3 d = hero->object->GetTransform().Position() - from;
                d.y = 0;
                // 144 is 12 squared: enemies fire at a hero less than 12 away, measured flat.
                if (d.SqrMagnitude() < 144) Fire(u, d.Normalized());
            }
        }
        // Fires one shot for each bullet found idle, from a random unit in a random flat
        // direction. Fire chooses the bullet itself and it need not be b, so one may stay idle
        // until the next frame.
        if (options.keepBulletsFlying && !units.empty()) {
            for (Bullet& b : bullets) {
                if (b.flying) continue;
                Unit& u =
                    units[static_cast<size_t>(Random::Range(0, static_cast<int>(units.size())))];
                float a = Random::Range(0.0f, 2 * Mathf::PI);
                Fire(u, {std::cos(a), 0, std::sin(a)});
            }
        }
        MoveBullets(dt);
        numbers.Tick(dt);
    }

    // Moves the flying bullets and tests each at the end of its step, first against walls and
    // pillars, then against units. Crates and the pool are not tested, so bullets pass over them.
    void MoveBullets(float dt) {
        for (Bullet& b : bullets) {
            if (!b.flying) continue;
            Transform& t = b.object->GetTransform();
            Vector3 p = t.Position() + b.velocity * dt;
            t.SetPosition(p);
            bool done = false;
            if (std::fabs(p.x) > room.halfWidth - 0.1f || std::fabs(p.z) > room.halfLength - 0.1f)
                done = true;
            // 0.49 is 0.7 squared, the same pillar radius that Blocked uses; the two must be
            // changed together.
            for (auto& pl : room.pillars)
                if ((p.x - pl[0]) * (p.x - pl[0]) + (p.z - pl[1]) * (p.z - pl[1]) < 0.49f)
                    done = true;
            if (!done) {
                for (Unit& u : units) {
                    // Skips the shooter's own side: a hero bullet passes the hero, an enemy bullet
                    // passes the enemies. Dissolving units let bullets through.
                    if (u.hero == b.fromHero || u.dying >= 0) continue;
                    Vector3 d = u.object->GetTransform().Position() - p;
                    // Within 0.6, measured flat. Bullets fly about 1.1 above an enemy's position,
                    // so a distance that included the height would never be this small.
                    if (d.x * d.x + d.z * d.z < 0.36f) {
                        // Hit reads the bullet's position for the sparks, so it comes before the
                        // bullet is put away. The break lets one bullet hurt one unit only.
                        Hit(u, b);
                        done = true;
                        break;
                    }
                }
            } else if (sparks) {
                // Sparks for a wall or a pillar. A struck unit gets its own from Damage, so that
                // branch emits none here.
                sparks->GetTransform().SetPosition(p);
                sparks->startColor = {0.9f, 0.8f, 0.7f, 1};
                sparks->Emit(4);
            }
            if (done) {
                b.flying = false;
                b.object->SetActive(false);
            }
        }
    }

    void LateUpdate() override {
        if (!camera || units.empty()) return;
        // Follow the hero from above and behind, easing so the view never jerks.
        Vector3 hero = units[0].object->GetTransform().Position();
        Transform& ct = camera->GetTransform();
        // The camera follows three fifths of the sideways movement: with the hero at x 5 it stands
        // at 3. Forward it follows fully.
        Vector3 want = Vector3{hero.x * 0.6f, 0, hero.z} + room.cameraOffset;
        // An exponential ease, so two steps of 1/60 second cover as much as one of 1/30. At 1/60
        // the camera covers about 8% of what is left. The lower limit on the time keeps it easing
        // during a pause, when the delta is 0.
        float k = 1.0f - std::exp(-5.0f * std::max(Time::DeltaTime(), 1.0f / 60.0f));
        Vector3 pos = Vector3::Lerp(ct.Position(), want, k);
        ct.SetPosition(pos);
        // The hero's position is in both look and want and cancels out in their difference, which
        // leaves lookAhead minus the camera offset: the same direction in every frame.
        Vector3 look = Vector3{hero.x * 0.6f, 0, hero.z + room.lookAhead};
        // The tilt stays fixed while the position eases, so the horizon never swims.
        ct.SetRotation(Quaternion::LookRotation((look - want).Normalized()));
        // After the camera has moved, since the bars are projected through it and would otherwise
        // lag a frame behind.
        PlaceBars();
        if (xpFill) xpFill->SetFillAmount(xp);
    }

    // Rebuilds the set of bars between Begin and End. Dissolving units are not shown, so their
    // bars go at once.
    void PlaceBars() {
        bars.Begin();
        for (Unit& u : units) {
            if (u.dying >= 0) continue;
            // The lift evens out the two origins, so both kinds of bar sit about 2.45 above the
            // floor.
            Vector3 s = camera->WorldToScreenPoint(u.object->GetTransform().Position() +
                                                   Vector3{0, 1.45f + u.lift, 0});
            // Points behind or right at the camera would project to misleading screen positions.
            if (s.z <= 0.5f) continue;
            bars.Show({s.x, s.y}, u.health / room.health, u.hero ? room.heroBar : room.enemyBar,
                      u.hero ? 130.0f : 104.0f);
        }
        bars.End();
    }
};

// The hero: a PlayerUnit built from the profile's records when a profile is loaded, else from a
// new profile's defaults, walked by its PlayerMover from the move stick (keys, controller or a
// drag). The room's skin stands in for a record without one, and the room's rifle for a weapon
// that has no model yet.
GameObject& MakeHero(const RoomDef& d, Vector3 at, Color color, Handle<Game::MoveInput> stick,
                     DemoDirector& dir) {
    GameObject& g = GameObject::Create("Hero");
    g.GetTransform().SetPosition({at.x, 0, at.z});
    auto& mover = g.AddComponent<Game::PlayerMover>();
    mover.kickSensibility = d.heroKickSensibility;
    // The "inMove" fire mode: aims at the nearest enemy in sight and fires while walking.
    auto& arms = g.AddComponent<Game::WeaponController>();
    arms.shootInMoving = true;
    auto& unit = g.AddComponent<Game::PlayerUnit>();
    Game::UnitInfo info = Game::MakeUnitInfoFromProfile();
    // The record's model is used only if a template of that name exists; otherwise the room's skin
    // takes its place.
    if (info.Skin.Model.empty() || !Templates::Exists(info.Skin.Model)) info.Skin.Model = d.heroSkin;
    // The stick is captured as a handle and asked at each call, so if it is destroyed the hero
    // stands still instead of reading a dead object.
    unit.Init(std::move(info), [stick] { return stick ? stick->Direction3D() : Vector3{}; });
    unit.SetIsActive(true);
    auto* skin = g.GetComponentInChildren<Game::PlayerSkinController>(true);
    if (!skin)
        throw ContentError(std::string(kRoomPath) + ": hero.skin \"" + d.heroSkin +
                           "\" has no PlayerSkinController");
    GameObject& model = skin->GetGameObject();
    model.SetName("Skin");
    if (!skin->WeaponIn("RightHand")) {
        auto preset = std::make_shared<Data::Items::WeaponPreset>();
        preset->BaseObjectTemplate.Template = d.heroWeapon;
        auto weapon = std::make_shared<Data::Items::Weapon>();
        weapon->ItemPreset = preset;
        weapon->Params.Damage = Game::Damage(d.heroDamage);
        weapon->Params.Cooldown = d.heroFire;
        weapon->Params.BulletSpeed = d.heroBulletSpeed;
        weapon->Params.Range = std::sqrt(160.0f);
        // The rifle goes in first, then the profile's other items. Weapon slots are left out so
        // that the record's weapon does not compete with the rifle.
        std::vector<Game::PlayerSkinController::Equipped> wear{{weapon, "RightHand"}};
        for (const auto& slot : unit.UnitInfo().Equipped)
            if (slot.Item && slot.Type != Data::Items::Item::ItemType::Weapon)
                wear.push_back({slot.Item, slot.Name});
        skin->SetEquipment(wear);
        skin->RefreshEquipment(wear);
    }
    // The body in the hero's colour, the head's visor in the visor's.
    auto bodyMat = Mat(color), visorMat = Mat(d.heroVisor, 0.6f);
    // Sets the shadow of all parts to 0; the line after the loop then gives one mesh a shadow for
    // the whole body, so it must stay after it.
    for (MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>(true)) {
        r->SetMaterial(r->GetGameObject().Name() == "Visor" ? visorMat : bodyMat);
        r->shadowRadius = 0;
    }
    if (MeshRenderer* torso = model.GetComponentInChildren<MeshRenderer>()) torso->shadowRadius = 0.55f;
    // The weapon in hand is known now: the controller takes it up, aiming for the room.
    dir.run->Init(&unit);
    arms.Init(unit);
    auto& poser = model.AddComponent<DemoPoser>();
    poser.animator = skin->Animator;
    // Weapons in the hand: the gun's metal over the hero's colour.
    if (Game::WeaponObject* gun = skin->WeaponIn("RightHand"))
        for (MeshRenderer* r : gun->GetGameObject().GetComponentsInChildren<MeshRenderer>(true))
            r->SetMaterial(Mat({0.2f, 0.22f, 0.27f, 1}));
    return g;
}

}  // namespace

// Types are registered and systems installed before the first object is created, because the
// objects below use them. The file is also read before that, so a fault in its fields throws
// before any scene object exists.
void BuildDemoRoom(Engine& engine, const DemoOptions& options) {
    FrameRenderer::Setup();
    FrameRenderer::RegisterTypes();
    ui::RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterPhysicsTypes();
    Game::RegisterCombatTypes();
    Game::RegisterWeaponTypes();
    PhysicsSystem::Install(engine);
    Data::RegisterProgressionTypes();
    Data::RegisterTalentTypes();
    Input::Install(engine);
    ui::EventSystem::Install(engine);
    RoomDef d = LoadRoom();

    GameObject& root = GameObject::Create("DemoRoom");
    // Its Awake makes it the current effects pool, so it is added ahead of the hero, whose skin
    // uses it for step dust.
    root.AddComponent<DemoEffects>();
    auto& dir = root.AddComponent<DemoDirector>();
    dir.room = d;
    dir.options = options;
    // Must be set before the units are made: MakeHero initializes it with the hero, and each enemy
    // is added to it.
    dir.run = &GameObject::Create("GameInfo").AddComponent<Game::GameInfo>();
    GameObject::Create("Map").AddComponent<Game::MapInfo>();

    // Light and camera.
    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(52, -35, 0));
    auto& light = sun.AddComponent<Light>();
    light.intensity = 0.8f;
    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    auto& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = d.fov;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 120;
    // The same place and direction that LateUpdate works out for the hero's starting point, so the
    // first frames show no glide.
    camGo.GetTransform().SetPosition(Vector3{0, 0, -d.halfLength + 3} + d.cameraOffset);
    camGo.GetTransform().LookAt({0, 0, -d.halfLength + 3 + d.lookAhead});
    camGo.AddComponent<AudioListener>();
    dir.camera = Handle<Camera>(&cam);

    // Floor: a checker of slabs, with the pool cut out.
    Transform* level = &GameObject::Create("Level").GetTransform();
    auto floorA = Mat(d.floorA), floorB = Mat(d.floorB);
    // Rounded up so that the floor reaches the far walls, with the last slab cut to fit. A half
    // width of 5 and a tile of 1.5 give 7 columns, the last from 4 to 5.
    int nx = static_cast<int>(std::ceil(d.halfWidth * 2 / d.tile)),
        nz = static_cast<int>(std::ceil(d.halfLength * 2 / d.tile));
    for (int ix = 0; ix < nx; ++ix) {
        for (int iz = 0; iz < nz; ++iz) {
            float x0 = -d.halfWidth + ix * d.tile, z0 = -d.halfLength + iz * d.tile;
            float x1 = std::min(x0 + d.tile, d.halfWidth), z1 = std::min(z0 + d.tile, d.halfLength);
            // Slabs that touch the pool are split so its edge stays straight.
            float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
            // Two opposite corners inside the pool mean the whole slab is inside. They are drawn
            // in by 0.01 so that a slab lying exactly on the pool's edge counts as inside too.
            if (d.InPool(cx, cz, -0.01f) && d.InPool(x0 + 0.01f, z0 + 0.01f, 0) &&
                d.InPool(x1 - 0.01f, z1 - 0.01f, 0))
                continue;
            float px0 = d.poolX, px1 = d.poolX + d.poolW, pz0 = d.poolZ, pz1 = d.poolZ + d.poolL;
            bool overlaps = x1 > px0 && x0 < px1 && z1 > pz0 && z0 < pz1;
            auto& m = ((ix + iz) % 2) ? floorA : floorB;
            // Pieces thinner than 0.01 are dropped, which lets the split below make its four calls
            // without asking which are needed. The slab's top lies at y 0, and 0.06 is taken off
            // its size for the joint.
            auto slab = [&](float a0, float a1, float b0, float b1) {
                if (a1 - a0 < 0.01f || b1 - b0 < 0.01f) return;
                Shape("Floor", PrimitiveType::Box, {(a0 + a1) * 0.5f, -0.15f, (b0 + b1) * 0.5f},
                      {a1 - a0 - 0.06f, 0.3f, b1 - b0 - 0.06f}, m, level);
            };
            if (!overlaps) {
                slab(x0, x1, z0, z1);
            } else {
                // First the strips left and right of the pool over the full depth, then those
                // before and behind it within the pool's width, so no two overlap. A slab from 0
                // to 2 both ways, with the pool starting at 1 and 1 and running past it, keeps 0
                // to 1 over the full depth and 1 to 2 up to z 1; the other two are empty.
                slab(x0, std::max(x0, px0), z0, z1);
                slab(std::min(x1, px1), x1, z0, z1);
                slab(std::max(x0, px0), std::min(x1, px1), z0, std::max(z0, pz0));
                slab(std::max(x0, px0), std::min(x1, px1), std::min(z1, pz1), z1);
            }
        }
    }
    // Grout under the slabs, so the gaps read as joints.
    Shape("Grout", PrimitiveType::Box, {0, -0.32f, 0}, {d.halfWidth * 2, 0.2f, d.halfLength * 2},
          Mat({d.floorB.r * 0.55f, d.floorB.g * 0.55f, d.floorB.b * 0.55f, 1}), level);
    // The pool: a dark bed and a see-through surface.
    Vector3 poolC{d.poolX + d.poolW * 0.5f, 0, d.poolZ + d.poolL * 0.5f};
    // The heights must keep this order: the top of the grout at -0.22, the top of the bed at
    // -0.15, the water at -0.12. A lower bed would sink under the grout, a higher one would cover
    // the water.
    Shape("PoolBed", PrimitiveType::Box, poolC + Vector3{0, -0.2f, 0}, {d.poolW, 0.1f, d.poolL},
          Mat(d.poolBed), level);
    auto water = Mat(d.water, 0.1f);
    water->SetFloat("_Ripple", 0.22f);
    Shape("Water", PrimitiveType::Plane, poolC + Vector3{0, -0.12f, 0},
          {d.poolW / 10, 1, d.poolL / 10}, water, level);
    // Rim stones round the pool.
    auto rim = Mat(d.wallTop);
    // The two stones along x are 0.4 longer than the pool so that they also cover the ends of the
    // 0.2 wide side stones.
    Shape("PoolRim", PrimitiveType::Box, poolC + Vector3{0, 0.04f, -d.poolL * 0.5f - 0.1f},
          {d.poolW + 0.4f, 0.12f, 0.2f}, rim, level);
    Shape("PoolRim", PrimitiveType::Box, poolC + Vector3{0, 0.04f, d.poolL * 0.5f + 0.1f},
          {d.poolW + 0.4f, 0.12f, 0.2f}, rim, level);
    Shape("PoolRim", PrimitiveType::Box, poolC + Vector3{-d.poolW * 0.5f - 0.1f, 0.04f, 0},
          {0.2f, 0.12f, d.poolL}, rim, level);
    Shape("PoolRim", PrimitiveType::Box, poolC + Vector3{d.poolW * 0.5f + 0.1f, 0.04f, 0},
          {0.2f, 0.12f, d.poolL}, rim, level);
    // Walls with a lighter coping on top.
    auto wall = Mat(d.wall), top = Mat(d.wallTop);
    // The inner faces lie exactly on the room's half sizes, with the thickness outside. The end
    // walls are two thicknesses longer to close the corners, and the one at low z has 0.35 of the
    // height.
    float w = d.wallThickness, h = d.wallHeight;
    struct WallDef {
        Vector3 c, s;
    } walls[] = {{{0, h * 0.5f, d.halfLength + w * 0.5f}, {d.halfWidth * 2 + w * 2, h, w}},
                 {{0, h * 0.5f, -d.halfLength - w * 0.5f}, {d.halfWidth * 2 + w * 2, h * 0.35f, w}},
                 {{d.halfWidth + w * 0.5f, h * 0.5f, 0}, {w, h, d.halfLength * 2}},
                 {{-d.halfWidth - w * 0.5f, h * 0.5f, 0}, {w, h, d.halfLength * 2}}};
    for (auto& wd : walls) {
        Vector3 c = wd.c;
        // Works the centre out again from the wall's own height, so the low wall stands on the
        // floor too: with h 2 it is 0.7 high and centred at 0.35, not at the table's 1.
        c.y = wd.s.y * 0.5f;
        Shape("Wall", PrimitiveType::Box, c, wd.s, wall, level);
        // Adding 0.12 minus the height to the height leaves a coping exactly 0.12 thick, and the
        // 0.06 sets it on the wall's top edge.
        Shape("WallTop", PrimitiveType::Box, c + Vector3{0, wd.s.y * 0.5f + 0.06f, 0},
              wd.s + Vector3{0.12f, 0.12f - wd.s.y, 0.12f}, top, level);
    }
    // Pillars.
    auto pillar = Mat(d.pillar), base = Mat(d.pillarBase);
    for (auto& p : d.pillars) {
        // Blocked and MoveBullets use a fixed radius of 0.7 for pillars, so a change of these
        // sizes needs a change there.
        Shape("PillarBase", PrimitiveType::Box, {p[0], 0.2f, p[1]}, {1.3f, 0.4f, 1.3f}, base,
              level);
        Shape("Pillar", PrimitiveType::Cylinder, {p[0], 1.6f, p[1]}, {0.9f, 1.2f, 0.9f}, pillar,
              level);
        Shape("PillarCap", PrimitiveType::Box, {p[0], 2.9f, p[1]}, {1.2f, 0.25f, 1.2f}, base,
              level);
    }
    auto crate = Mat(d.crate);
    for (auto& c : d.crates) {
        GameObject& g = Shape("Crate", PrimitiveType::Box, {c[0], 0.4f, c[1]}, {0.8f, 0.8f, 0.8f},
                              crate, level, 0.7f);
        // The turn is for the eye only: Blocked treats a crate as a circle of 0.55, whichever way
        // it faces.
        g.GetTransform().SetRotation(Quaternion::Euler(0, c[2], 0));
    }
    // Torches: a glowing block and its sparks.
    auto torch = Mat(d.torch, 0.9f, true);
    for (auto& t : d.torches) {
        // Exactly 0 goes to the low x wall. The centre lies 0.05 inside the wall, so 0.075 of the
        // 0.25 wide block shows in the room.
        float x = t[0] > 0 ? d.halfWidth + 0.05f : -d.halfWidth - 0.05f;
        Shape("Torch", PrimitiveType::Box, {x, 1.35f, t[1]}, {0.25f, 0.35f, 0.25f}, torch, level);
        GameObject& fire = GameObject::Create("TorchFire");
        fire.GetTransform().SetPosition({x, 1.6f, t[1]});
        auto& ps = fire.AddComponent<ParticleSystem>();
        ps.looping = true;
        ps.rateOverTime = 14;
        ps.startLifetimeMin = 0.4f;
        ps.startLifetimeMax = 0.8f;
        ps.startSpeedMin = 0.3f;
        ps.startSpeedMax = 0.8f;
        ps.startSize = 0.35f;
        ps.startColor = {1, 0.55f, 0.2f, 0.9f};
        // The upward gravity makes the sparks rise. At 14 a second, living at most 0.8 seconds,
        // about 11 are present at once, well under the limit of 24.
        ps.gravity = {0, 1.2f, 0};
        ps.shapeRadius = 0.1f;
        ps.maxParticles = 24;
    }
    GameObject& sparksGo = GameObject::Create("Sparks");
    auto& sparks = sparksGo.AddComponent<ParticleSystem>();
    // Emits nothing by itself. Damage and MoveBullets move this one system to where it is needed
    // and ask for 10 or 4 particles.
    sparks.looping = false;
    sparks.playOnAwake = false;
    sparks.rateOverTime = 0;
    sparks.startLifetimeMin = 0.2f;
    sparks.startLifetimeMax = 0.45f;
    sparks.startSpeedMin = 2;
    sparks.startSpeedMax = 5;
    sparks.startSize = 0.22f;
    sparks.gravity = {0, -9, 0};
    sparks.maxParticles = 400;
    dir.sparks = Handle<ParticleSystem>(&sparks);

    // Interface: a top bar with the room's name and score, the wave panel with its button.
    GameObject& canvas = ui::CreateCanvas("DemoCanvas", 10);
    auto* cv = canvas.GetComponent<ui::Canvas>();
    cv->referenceResolution = {1080, 1920};
    cv->matchWidthOrHeight = 0.5f;
    GameObject& barsRoot = ui::CreateElement("Bars", canvas);
    ui::RectOf(barsRoot).SetAnchors({0, 0}, {1, 1});
    ui::RectOf(barsRoot).SetSizeDelta({0, 0});
    const Color ink{0.96f, 0.94f, 0.9f, 1}, dim{0.75f, 0.78f, 0.85f, 1};
    ui::Image& topBar = Img(canvas, "TopBar", "Panel", {0.07f, 0.08f, 0.13f, 0.86f}, {0, 1}, {1, 1},
                            {0.5f, 1}, {0, -24}, {-48, 190});
    Label(topBar.GetGameObject(), "Title", d.title, 56, ink, ui::TextAnchor::UpperLeft, {0, 1},
          {0, 1}, {330, -62}, {600, 70});
    Label(topBar.GetGameObject(), "Subtitle", d.subtitle, 32, dim, ui::TextAnchor::UpperLeft,
          {0, 1}, {0, 1}, {330, -122}, {600, 40}, "Regular");
    // Damage writes this text anew with the same two spaces, so the two forms should be kept
    // alike.
    dir.scoreText = Handle<ui::Text>(&Label(topBar.GetGameObject(), "Score", d.score + "  0", 44,
                                            {1, 0.84f, 0.4f, 1}, ui::TextAnchor::UpperRight, {1, 1},
                                            {1, 1}, {-250, -62}, {420, 60}));
    dir.waveText = Handle<ui::Text>(&Label(topBar.GetGameObject(), "Wave", d.wave + " 1", 32, dim,
                                           ui::TextAnchor::UpperRight, {1, 1}, {1, 1}, {-250, -122},
                                           {420, 40}, "Regular"));
    ui::Image& xpBack = Img(canvas, "XpBack", "Bar", {0.05f, 0.06f, 0.1f, 0.9f}, {0.5f, 1},
                            {0.5f, 1}, {0.5f, 1}, {0, -226}, {900, 26});
    ui::Image& xpFill = Img(xpBack.GetGameObject(), "XpFill", "Bar", {1, 0.8f, 0.3f, 1}, {0, 0},
                            {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
    // LateUpdate sets the fill amount from xp, which needs the Filled type. The size of -8 leaves
    // a border of 4 on each side.
    xpFill.type = ui::ImageType::Filled;
    xpFill.fillMethod = ui::FillMethod::Horizontal;
    xpFill.fillOrigin = 0;
    xpFill.SetFillAmount(0);
    dir.xpFill = Handle<ui::Image>(&xpFill);

    ui::Image& panel = Img(canvas, "WavePanel", "Panel", {0.07f, 0.08f, 0.13f, 0.86f}, {0.5f, 0},
                           {0.5f, 0}, {0.5f, 0}, {0, 40}, {1000, 230});
    Label(panel.GetGameObject(), "Hint", d.hint, 30, dim, ui::TextAnchor::MiddleLeft, {0, 0.5f},
          {0, 0.5f}, {290, 0}, {520, 60}, "Regular");
    ui::Image& buttonImg =
        Img(panel.GetGameObject(), "NextWaveButton", "Panel", {0.98f, 0.55f, 0.2f, 1}, {1, 0.5f},
            {1, 0.5f}, {1, 0.5f}, {-36, 0}, {380, 150});
    buttonImg.raycastTarget = true;
    auto& button = buttonImg.GetGameObject().AddComponent<ui::Button>();
    button.targetGraphic = Handle<ui::Graphic>(&buttonImg);
    Label(buttonImg.GetGameObject(), "Label", d.button, 46, {0.12f, 0.07f, 0.04f, 1},
          ui::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 120});
    Handle<DemoDirector> dirHandle(&dir);
    // Holds a handle, not a reference, so a press after the director is gone does nothing.
    button.onClick.AddListener([dirHandle] {
        if (dirHandle) dirHandle->NextWave();
    });

    // The pause panel, shown while Escape holds the game.
    ui::Image& pause = Img(canvas, "PausePanel", "Panel", {0.07f, 0.08f, 0.13f, 0.92f},
                           {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 260});
    Label(pause.GetGameObject(), "Label", d.paused, 72, ink, ui::TextAnchor::MiddleCenter,
          {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    pause.GetGameObject().SetActive(false);
    dir.pausePanel = Handle<ui::RectTransform>(&ui::RectOf(pause.GetGameObject()));

    // The move stick over the whole screen, under the panels so their buttons still take
    // presses.
    GameObject& stickUi = Instantiate(Templates::Get("battle/MoveInput"));
    Handle<Game::MoveInput> stick(stickUi.GetComponent<Game::MoveInput>());

    // Sound.
    if (options.sound) {
        // Without sound the source and the clips stay empty, and the places that play them test
        // for that.
        auto& sfx = root.AddComponent<AudioSource>();
        dir.sfx = Handle<AudioSource>(&sfx);
        dir.sounds.source = dir.sfx;
        Game::ISoundPlayer::SetCurrent(&dir.sounds);
        dir.shotClip = AudioClips::Find("Shot");
        dir.hitClip = AudioClips::Find("Hit");
        dir.boomClip = AudioClips::Find("Explosion");
        dir.clickClip = AudioClips::Find("Click");
        if (auto* audio = AudioSystem::Find()) audio->PlayMusic("Theme");
    }

    // Units: the hero first, then the enemies, each with a bar.
    auto visorEnemy = Mat(d.enemyVisor);
    // Appends one unit to the director. The first call must be the hero's, because Update and
    // LateUpdate take units[0] for it.
    auto makeUnit = [&](bool hero, Color color) {
        Unit u;
        u.hero = hero;
        u.color = color;
        Vector3 p = hero ? Vector3{0, 0, -d.halfLength + 3} : dir.RandomFreePoint();
        if (hero) {
            u.object = Handle<GameObject>(&MakeHero(d, p, color, stick, dir));
            u.body = Handle<MeshRenderer>(
                u.object->GetComponentInChildren<Game::PlayerSkinController>()
                    ->GetGameObject()
                    .GetComponentInChildren<MeshRenderer>());
            u.lift = 1;
            // Set before the first Update, so that KeepHeroInside has a place to return to even if
            // the first step is blocked.
            dir.heroFree = p;
        } else {
            GameObject& g = GameObject::Create("Enemy");
            g.GetTransform().SetPosition({p.x, 1, p.z});
            auto& body = g.AddComponent<MeshRenderer>();
            body.primitive = PrimitiveType::Capsule;
            // A material of its own for each enemy, since the dissolve is written into it; a
            // shared one would make them all fade together. The visor's material is shared because
            // it is not changed.
            body.SetMaterial(Mat(color));
            body.shadowRadius = 0.55f;
            g.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
            Shape("Visor", PrimitiveType::Box, {0, 0.45f, 0.36f}, {0.7f, 0.22f, 0.25f},
                  visorEnemy, &g.GetTransform());
            u.object = Handle<GameObject>(&g);
            u.body = Handle<MeshRenderer>(&body);
            // Seen and struck by the hero's weapon; the room keeps its own health for it.
            g.SetLayer(8);
            g.AddComponent<SphereCollider>().SetRadius(0.6f);
            auto& alive = g.AddComponent<Game::Alive>();
            // Large enough that a weapon's hit does not use it up, and the listener refills it.
            // Whether the enemy dies is decided by the health in its Unit.
            alive.Health.SetMax(1e9f);
            alive.Shield.SetMax(0);
            alive.SetTeam(1);
            alive.Init();
            // Taken before the push_back below, so it is the place this unit is about to get. An
            // index stays right when the vector grows and moves its elements, where a pointer
            // would not.
            const size_t index = dir.units.size();
            Handle<DemoDirector> director(&dir);
            alive.OnHit.AddListener([director, index, &alive](Game::Destroyable::HitInfo& hit) {
                alive.Health.Fill();
                if (DemoDirector* dd = director.Get()) dd->HeroHit(index, hit.Damage);
            });
            u.alive = Handle<Game::Alive>(&alive);
            dir.run->AddEnemy(&alive);
        }
        u.speed = hero ? d.heroSpeed : Random::Range(d.enemySpeedMin, d.enemySpeedMax);
        u.health = d.health;
        u.target = dir.RandomFreePoint();
        // A random first wait keeps the enemies from all firing at the same moment.
        u.fireTimer = Random::Range(0.5f, 2.5f);
        dir.units.push_back(u);
    };
    // One bar per enemy and one for the hero.
    dir.bars.Build(barsRoot, 1 + options.enemies, d.barBack);
    makeUnit(true, d.hero);
    // The colours repeat when there are more enemies than colours: with three colours the fourth
    // enemy gets the first again.
    for (int i = 0; i < options.enemies; ++i)
        makeUnit(false, d.enemies[static_cast<size_t>(i) % d.enemies.size()]);

    // Bullets: a fixed pool, glowing and trailed.
    dir.heroBulletMat = Mat(d.heroBullet, 0.8f, true);
    dir.enemyBulletMat = Mat(d.enemyBullet, 0.8f, true);
    // All bullets start with the hero's material; Fire sets the right one for each shot. The pool
    // does not grow later, so options.bullets is also the most that can fly at once.
    for (int i = 0; i < options.bullets; ++i) {
        GameObject& g = Shape("Bullet", PrimitiveType::Sphere, {0, 1, 0}, {0.26f, 0.26f, 0.26f},
                              dir.heroBulletMat);
        Bullet b;
        b.object = Handle<GameObject>(&g);
        if (options.trails) {
            auto& tr = g.AddComponent<TrailRenderer>();
            tr.time = 0.14f;
            tr.startWidth = 0.2f;
            tr.endWidth = 0.0f;
            tr.minVertexDistance = 0.15f;
            b.trail = Handle<TrailRenderer>(&tr);
        }
        // Inactive to match flying, which starts as false, so Fire finds the bullet free.
        g.SetActive(false);
        dir.bullets.push_back(b);
    }
    // Damage numbers.
    dir.numbers.Build(24, hud::HitNumbersLook{});
}

}  // namespace demo
