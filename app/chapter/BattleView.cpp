/*
 * Loads and checks the battle's looks, then builds the camera, light, bars, numbers and labels
 * once and refreshes them every frame. BattleLook::Load reads each value through a Reader that
 * throws on a bad field, and Build turns the result into scene objects kept as handles. Update
 * handles only the pause key. LateUpdate moves the camera first, then runs each unit through
 * Track, which compares its health with a remembered slot and places its bar, and last rewrites
 * labels whose value changed. The slots in seen carry health from one frame to the next.
 */
#include "app/chapter/BattleView.h"

#include <algorithm>
#include <cmath>

#include "app/chapter/ChapterBattle.h"
#include "app/hud/HealthBars.h"
#include "app/hud/HitNumbers.h"
#include "app/hud/Widgets.h"
#include "combat/Alive.h"
#include "combat/PlayerUnit.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"
#include "run_map/MapStart.h"
#include "services/SafeFormat.h"

namespace app {

using namespace engine;

// [SECTION] looks

namespace {
constexpr Color kLabelColour{0.96f, 0.94f, 0.9f, 1};

// Typed access to one JSON object plus the dotted path that led to it. It holds a reference, so
// the document given to the root Reader must outlive every Reader made from it.
struct Reader {
    const Json& j;
    std::string where;
    // The path grows with each Sub, so a missing lookAhead under camera reads "chapter/view.json:
    // file.camera.lookAhead is missing".
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ContentError(std::string(BattleLook::Path) + ": " + where + "." + field + " " + what);
    }
    // The object test comes before contains and the index, so a wrong document type ends in the
    // same ContentError as a missing field.
    const Json& At(const char* field) const {
        if (!j.is_object() || !j.contains(field)) Fail(field, "is missing");
        return j[field];
    }
    Reader Sub(const char* field) const {
        const Json& v = At(field);
        if (!v.is_object()) Fail(field, "must be an object");
        return {v, where + "." + field};
    }
    // The default minimum of 0 refuses negative values; callers pass a higher one where zero would
    // break later arithmetic.
    float Num(const char* field, float min = 0) const {
        const Json& v = At(field);
        if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < min)
            Fail(field, "must be a number of at least " + std::to_string(min));
        return v.get<float>();
    }
    // The range is checked on the 64-bit value before narrowing to int, so 4294967297 is refused
    // instead of wrapping to 1.
    int Count(const char* field, int min, int max) const {
        const Json& v = At(field);
        if (!v.is_number_integer() || v.get<int64_t>() < min || v.get<int64_t>() > max)
            Fail(field, "must be a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max));
        return v.get<int>();
    }
    Color Col(const char* field) const {
        const Json& v = At(field);
        Color c;
        if (!v.is_string() || !Color::TryParseHtml(v.get<std::string>().c_str(), c))
            Fail(field, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return c;
    }
    std::string Str(const char* field) const {
        const Json& v = At(field);
        if (!v.is_string()) Fail(field, "must be a text");
        return v.get<std::string>();
    }
    // Unlike Num this sets no minimum, because an offset may point either way along an axis.
    Vector3 Vec(const char* field) const {
        const Json& v = At(field);
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            Fail(field, "must be three numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
};

}  // namespace

BattleLook BattleLook::Load() {
    const Json json = Resources::LoadJson(Path);
    Reader root{json, "file"};
    BattleLook l;
    Reader cam = root.Sub("camera");
    l.cameraOffset = cam.Vec("offset");
    l.lookAhead = cam.Num("lookAhead");
    l.fieldOfView = cam.Num("fieldOfView", 10);
    // Follow uses this as an exponential rate: at 0 its blend factor would be 0 and the camera
    // would never ease towards the hero.
    l.follow = cam.Num("follow", 0.1f);
    Reader b = root.Sub("bars");
    // Sizes both the bar pool and the list of remembered units in Build, hence at least 1.
    l.bars = b.Count("count", 1, 512);
    l.barHeight = b.Num("height");
    l.heroBarWidth = b.Num("heroWidth", 1);
    l.enemyBarWidth = b.Num("enemyWidth", 1);
    l.heroBar = b.Col("hero");
    l.enemyBar = b.Col("enemy");
    l.barBack = b.Col("back");
    Reader n = root.Sub("numbers");
    l.numbers = n.Count("count", 1, 512);
    l.numberLook.fontSize = n.Count("fontSize", 4, 200);
    l.numberLook.rise = n.Num("rise");
    l.numberLook.life = n.Num("life", 0.05f);
    // Derived rather than read, so the fade is always shorter than the life: a life of 1 gives a
    // fade of 0.45. The minimum life of 0.05 keeps it above zero.
    l.numberLook.fade = l.numberLook.life * 0.45f;
    l.onHero = n.Col("onHero");
    l.onEnemy = n.Col("onEnemy");
    l.heal = n.Col("heal");
    Reader t = root.Sub("texts");
    l.roomText = t.Str("room");
    l.moneyText = t.Str("money");
    l.hintText = t.Str("hint");
    l.pausedText = t.Str("paused");
    l.finishedText = t.Str("finished");
    l.lostText = t.Str("lost");
    return l;
}

// [SECTION] building

BattleView& BattleView::Build(ChapterBattle& battle) {
    // Loaded before any object is created, so a ContentError from bad looks leaves no half-built
    // view in the scene.
    BattleLook look = BattleLook::Load();
    GameObject& root = GameObject::Create("BattleView");
    auto& view = root.AddComponent<BattleView>();
    view.look = look;
    view.battle = Handle<ChapterBattle>(&battle);

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetRotation(Quaternion::Euler(52, -35, 0));
    sun.AddComponent<Light>().intensity = 0.8f;
    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    auto& cam = camGo.AddComponent<Camera>();
    cam.fieldOfView = look.fieldOfView;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 150;
    view.camera = Handle<Camera>(&cam);

    GameObject& canvas = ui::CreateCanvas("BattleCanvas", 10);
    auto* cv = canvas.GetComponent<ui::Canvas>();
    cv->referenceResolution = {1080, 1920};
    cv->matchWidthOrHeight = 0.5f;
    GameObject& barsRoot = ui::CreateElement("Bars", canvas);
    ui::RectOf(barsRoot).SetAnchors({0, 0}, {1, 1});
    ui::RectOf(barsRoot).SetSizeDelta({0, 0});
    view.bars.Build(barsRoot, look.bars, look.barBack);
    // One slot per bar. The vector is not resized afterwards, so Track may hold a pointer into it
    // while it works.
    view.seen.resize(static_cast<size_t>(look.bars));
    view.numbers.Build(look.numbers, look.numberLook, &root.GetTransform());

    ui::Image& top = hud::Img(canvas, "TopBar", "Panel", {0.07f, 0.08f, 0.13f, 0.86f}, {0, 1},
                              {1, 1}, {0.5f, 1}, {0, -24}, {-48, 150});
    // Labels start empty; LateUpdate fills them on its first pass because shownRoom and shownMoney
    // start at -1. They are kept as handles and tested before each use.
    view.roomLabel = Handle<ui::Text>(&hud::Label(top.GetGameObject(), "Room", "", 56, kLabelColour,
                                                  ui::TextAnchor::UpperLeft, {0, 1}, {0, 1},
                                                  {330, -50}, {600, 70}));
    view.moneyLabel = Handle<ui::Text>(&hud::Label(top.GetGameObject(), "Money", "", 44,
                                                   {1, 0.84f, 0.4f, 1}, ui::TextAnchor::UpperRight,
                                                   {1, 1}, {1, 1}, {-250, -50}, {420, 60}));
    hud::Label(top.GetGameObject(), "Hint", look.hintText, 28, {0.75f, 0.78f, 0.85f, 1},
               ui::TextAnchor::UpperLeft, {0, 1}, {0, 1}, {480, -110}, {900, 40});
    view.banner = Handle<ui::Text>(&hud::Label(canvas, "Banner", "", 72, {1, 0.84f, 0.4f, 1},
                                               ui::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                               {0.5f, 0.5f}, {0, 360}, {1000, 120}));
    ui::Image& pause = hud::Img(canvas, "PausePanel", "Panel", {0.07f, 0.08f, 0.13f, 0.92f},
                                {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 260});
    hud::Label(pause.GetGameObject(), "Label", look.pausedText, 72, kLabelColour,
               ui::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    // Hidden to match paused, which starts false; from here on TogglePause changes both together.
    pause.GetGameObject().SetActive(false);
    view.pausePanel = Handle<ui::RectTransform>(&ui::RectOf(pause.GetGameObject()));
    return view;
}

// [SECTION] frame

void BattleView::TogglePause() {
    // The flag flips first, so each push made here is matched by one pop, either on the next
    // toggle or in OnDestroy.
    paused = !paused;
    // Counted: a window that froze time as well keeps it frozen after the pause lets go.
    if (paused)
        Time::PushFreeze();
    else
        Time::PopFreeze();
    if (ui::RectTransform* p = pausePanel.Get()) p->GetGameObject().SetActive(paused);
}

void BattleView::OnDestroy() {
    // A view destroyed during a pause gives back its own freeze; otherwise the count would stay
    // raised and game time would stand still with no view left to release it.
    if (paused) Time::PopFreeze();
    paused = false;
}

void BattleView::Update() {
    if (Input* input = Input::Find(); input && input->BackPressed()) TogglePause();
}

void BattleView::Follow(Vector3 hero) {
    Camera* cam = camera.Get();
    if (!cam) return;
    Transform& ct = cam->GetTransform();
    // The hero's height is ignored, so the camera's height comes from the offset alone.
    const Vector3 want = Vector3{hero.x, 0, hero.z} + look.cameraOffset;
    // A teleport into another room jumps; a walk eases, so the view never jerks.
    if (snapCamera || (ct.Position() - want).SqrMagnitude() > 400) {
        ct.SetPosition(want);
        snapCamera = false;
    } else {
        // Exponential easing gives the same motion at any frame rate: with follow 5 and a 1/60 s
        // frame, k is about 0.08, so the camera covers 8% of the remaining way. Unscaled time lets
        // it go on easing while game time is frozen, and the floor of 1e-3 keeps k above zero on
        // an empty frame.
        const float k = 1.0f - std::exp(-look.follow * std::max(Time::UnscaledDeltaTime(), 1e-3f));
        ct.SetPosition(Vector3::Lerp(ct.Position(), want, k));
    }
    // The ground point is worked back from the camera's own position, not the hero's, so the
    // viewing angle stays the same while the camera lags behind.
    const Vector3 at = ct.Position() - look.cameraOffset;
    ct.SetRotation(Quaternion::LookRotation(
        (Vector3{at.x, 0, at.z + look.lookAhead} - ct.Position()).Normalized()));
}

// Finds or claims the unit's slot, shows a number for the health change since the last frame, then
// draws its bar. With no free slot the unit still gets a bar but no numbers.
void BattleView::Track(Game::Alive& unit, bool hero) {
    Seen* slot = nullptr;
    for (Seen& s : seen)
        if (s.unit.Get() == &unit) {
            slot = &s;
            break;
        }
    // Runs only after the whole list was searched for the unit, so one unit cannot hold two slots.
    // The slot starts at the current health, so a unit's first frame shows no number.
    if (!slot)
        for (Seen& s : seen)
            if (!s.unit) {
                slot = &s;
                s.unit = Handle<Game::Alive>(&unit);
                s.health = unit.Health.Value;
                break;
            }
    const Vector3 p = unit.GetTransform().Position();
    if (slot) {
        slot->used = true;
        const float change = unit.Health.Value - slot->health;
        // Half a point is the smallest change that rounds to 1, so a number never reads 0. A drop
        // from 100 to 87.6 shows 12.
        if (std::fabs(change) >= 0.5f)
            numbers.Show(p + Vector3{0, look.barHeight - 0.4f, 0},
                         static_cast<int>(std::lround(std::fabs(change))),
                         change > 0 ? look.heal : (hero ? look.onHero : look.onEnemy));
        slot->health = unit.Health.Value;
    }
    Camera* cam = camera.Get();
    // Stands after the health comparison, so the killing blow still shows its number although a
    // dead unit gets no bar.
    if (!cam || !unit.IsAlive()) return;
    const Vector3 s = cam->WorldToScreenPoint(p + Vector3{0, look.barHeight, 0});
    // The limit equals the near clip plane set in Build: a unit behind the camera or closer than
    // that gets no bar.
    if (s.z > 0.5f)
        bars.Show({s.x, s.y}, unit.Health.Amount(), hero ? look.heroBar : look.enemyBar,
                  hero ? look.heroBarWidth : look.enemyBarWidth);
}

// Runs after the frame's Update calls, so positions and health are those the frame ends with.
// Track must be called between bars.Begin and bars.End, and the used marks must be cleared before
// it and swept after it.
void BattleView::LateUpdate() {
    for (Seen& s : seen) s.used = false;
    bars.Begin();
    Game::GameInfo* run = Game::GameInfo::IsInstanced() ? Game::GameInfo::Instance() : nullptr;
    Game::PlayerUnit* hero = run ? run->PlayerUnit() : nullptr;
    if (hero) {
        // The camera moves before any Track call, because bars are placed by projecting through
        // it; the other order would leave them one frame behind.
        Follow(hero->GetTransform().Position());
        Track(*hero, true);
    }
    // The cast drops empty targets and those that are not Alive, and inactive objects are passed
    // over, so their slots are freed in the sweep below.
    if (run)
        for (const auto& target : run->PlayerTargets)
            if (auto* unit = dynamic_cast<Game::Alive*>(target.Get());
                unit && unit->GetGameObject().ActiveInHierarchy())
                Track(*unit, false);
    bars.End();
    // Units that left the battle free their place.
    for (Seen& s : seen)
        if (!s.used) s.unit = {};
    // Numbers age in game time, unlike the camera's easing, so they stand still during a pause.
    numbers.Tick(Time::DeltaTime());

    const Game::MapInfo* map =
        Game::MapStart::Current() ? Game::MapStart::Current()->Map() : nullptr;
    // The text is formatted only when the room changes, not every frame; with no map the last room
    // stays on display.
    if (map && map->RoomNum() != shownRoom) {
        shownRoom = map->RoomNum();
        if (ui::Text* t = roomLabel.Get())
            t->text = Tollvane::SafeFormat::Format(look.roomText, {std::to_string(shownRoom)});
    }
    // Without a run the label shows 0 rather than keeping the last amount.
    const int money = run ? run->Money() : 0;
    if (money != shownMoney) {
        shownMoney = money;
        if (ui::Text* t = moneyLabel.Get())
            t->text = Tollvane::SafeFormat::Format(look.moneyText, {std::to_string(money)});
    }
    if (ui::Text* t = banner.Get()) {
        const ChapterBattle* b = battle.Get();
        // The finished text needs exit code 0, so a run ended by failures shows no banner. Every
        // branch is a stored string, the member empty included, so the reference binds without
        // copying a string each frame.
        const std::string& want = b && b->Done() && b->ExitCode() == 0 ? look.finishedText
                                  : b && b->Restarting()               ? look.lostText
                                                                       : empty;
        if (t->text != want) t->text = want;
    }
}

}  // namespace app
