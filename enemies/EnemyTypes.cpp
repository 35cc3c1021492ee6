/*
 * Makes the enemy components known to the content registry, then tests the content that uses them.
 * RegisterEnemyTypes gives the registry the type names, bases and fields; CheckEnemyContent runs
 * it first, hands each prototype it can get to CheckTemplate, and ends with the enemy catalogue.
 * Faults are gathered as text in one list instead of being thrown, so one bad number does not hide
 * the next. The small helpers between them name the place of a component in its file and reject
 * NaN and infinity along with numbers out of range.
 */
#include "enemies/EnemyTypes.h"

#include <cmath>
#include <exception>

#include "combat/CombatTypes.h"
#include "enemies/BaseEnemy.h"
#include "enemies/Enemies.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyHider.h"
#include "enemies/EnemySeporator.h"
#include "enemies/DioganalRoomMover.h"
#include "enemies/FollowMover.h"
#include "enemies/JumpMover.h"
#include "enemies/MeleeSelfDestruction.h"
#include "enemies/MeleeWeapon.h"
#include "enemies/MoveController.h"
#include "enemies/RandomMover.h"
#include "enemies/RicochetMover.h"
#include "enemies/RicochetStepMover.h"
#include "enemies/StepMover.h"
#include "enemies/ZoneWeapon.h"
#include "items/Talents.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "weapons/FirePathZone.h"
#include "weapons/GrenadeDropLight.h"
#include "weapons/WeaponObject.h"
#include "weapons/WeaponTypes.h"

namespace Game {

// The quoted field names come back in the fault texts of CheckTemplate, so a renamed field has to
// change in both places. State that belongs to a running battle, such as the jumper's currentTime
// and targetPosition, is left out.
void RegisterEnemyTypes() {
    using engine::Registry;
    // JumpMover and BaseEnemy below name UnitMover and BaseUnit as their bases, and neither is
    // registered in this function's own list.
    RegisterCombatTypes();
    Data::RegisterTalentTypes();  // ParamValue, for the difficulty rows
    // The list carries no numbers, so the names stand in the order of the enum's values: Down is
    // 0, Shader is 1.
    Registry::Enum<HideType>("HideType", {"Down", "Shader"});
    RegisterWeaponTypes();  // landing weapons, drop markers and fire-path zones
    Registry::Type<MoveController>("MoveController");
    // Bases stand above the types built on them: MoveController, then this one, then the diagonal,
    // random and follow movers, which add just their own fields.
    Registry::Type<StepMover>("StepMover")
        .Base<MoveController>()
        .Field("stepTime", &StepMover::stepTime)
        .Field("stepInterval", &StepMover::stepInterval);
    Registry::Type<DioganalRoomMover>("DioganalRoomMover")
        .Base<StepMover>()
        .Field("borderOffset", &DioganalRoomMover::borderOffset)
        .Field("distance", &DioganalRoomMover::distance);
    Registry::Type<RandomMover>("RandomMover")
        .Base<StepMover>()
        .Field("stepMin", &RandomMover::stepMin)
        .Field("stepMax", &RandomMover::stepMax);
    Registry::Type<FollowMover>("FollowMover").Base<StepMover>();
    Registry::Type<RicochetMover>("RicochetMover")
        .Base<MoveController>()
        .Field("RandomStartDirection", &RicochetMover::RandomStartDirection)
        .Field("StartDirection", &RicochetMover::StartDirection);
    // Has stepTime and stepInterval of its own, because it descends from RicochetMover and not
    // from StepMover. That is why CheckTemplate tests the pair in a second loop.
    Registry::Type<RicochetStepMover>("RicochetStepMover")
        .Base<RicochetMover>()
        .Field("stepTime", &RicochetStepMover::stepTime)
        .Field("stepInterval", &RicochetStepMover::stepInterval)
        .Field("randomDirectionAfterStep", &RicochetStepMover::randomDirectionAfterStep);
    // Built on UnitMover, not MoveController: it moves the body itself and asks a controller only
    // for a direction or a point.
    Registry::Type<JumpMover>("JumpMover")
        .Base<UnitMover>()
        .Field("jumpHeight", &JumpMover::jumpHeight)
        .Field("maxDistance", &JumpMover::maxDistance)
        .Field("shootOnLanding", &JumpMover::shootOnLanding);
    Registry::Type<Enemies::MeleeWeapon>("MeleeWeapon")
        .Field("damage", &Enemies::MeleeWeapon::damage)
        .Field("damageElement", &Enemies::MeleeWeapon::damageElement)
        .Field("cooldown", &Enemies::MeleeWeapon::cooldown)
        .Field("inActiveDelay", &Enemies::MeleeWeapon::inActiveDelay)
        .Field("backForce", &Enemies::MeleeWeapon::backForce)
        .Field("attackEffect", &Enemies::MeleeWeapon::attackEffect)
        .Field("attackAnimation", &Enemies::MeleeWeapon::attackAnimation);
    // The inherited inActiveDelay doubles as the fuse here: Attack copies it into explodeIn, and
    // the blast follows when that has run down.
    Registry::Type<Enemies::MeleeSelfDestruction>("MeleeSelfDestruction")
        .Base<Enemies::MeleeWeapon>()
        .Field("explosionRadius", &Enemies::MeleeSelfDestruction::explosionRadius)
        .Field("dropLight", &Enemies::MeleeSelfDestruction::dropLight);
    Registry::Type<ZoneWeapon>("ZoneWeapon")
        .Field("damage", &ZoneWeapon::damage)
        .Field("zoneTime", &ZoneWeapon::zoneTime)
        .Field("affectorTime", &ZoneWeapon::affectorTime)
        .Field("zone", &ZoneWeapon::zone);
    Registry::Type<EnemyHider>("EnemyHider")
        .Field("hideType", &EnemyHider::hideType)
        .Field("hideMaterial", &EnemyHider::hideMaterial)
        .Field("hideDelay", &EnemyHider::hideDelay)
        .Field("hideTime", &EnemyHider::hideTime)
        .Field("exceptionRenderers", &EnemyHider::exceptionRenderers)
        .Field("downHeight", &EnemyHider::downHeight);
    Registry::Type<BaseEnemy>("BaseEnemy")
        .Base<BaseUnit>()
        .Field("Experience", &BaseEnemy::Experience)
        .Field("isBoss", &BaseEnemy::isBoss)
        .Field("healSphereChance", &BaseEnemy::healSphereChance)
        .Field("difficulty", &BaseEnemy::difficulty)
        .Field("dropMoney", &BaseEnemy::dropMoney);
    Registry::Type<EnemySeporator>("EnemySeporator")
        .Field("count", &EnemySeporator::count)
        .Field("enemyPrefab", &EnemySeporator::enemyPrefab)
        .Field("kickForce", &EnemySeporator::kickForce);
    Registry::Type<EnemiesController>("EnemiesController");
    Registry::Type<PreloadEnemy>("PreloadEnemy")
        .Field("Enemy", &PreloadEnemy::Enemy)
        .Field("Count", &PreloadEnemy::Count);
    Registry::Type<Data::EnemyInfo>("EnemyInfo")
        .Field("Name", &Data::EnemyInfo::Name)
        .Field("Object", &Data::EnemyInfo::Object)
        .Field("Damage", &Data::EnemyInfo::Damage)
        .Field("Speed", &Data::EnemyInfo::Speed)
        .Field("Health", &Data::EnemyInfo::Health);
    // Data::Enemies is the catalogue of EnemyInfo rows; the Enemies:: prefix further up is the
    // namespace of the melee weapons.
    Registry::Type<Data::Enemies>("Enemies").Field("enemies", &Data::Enemies::enemies);
}

namespace {

// More would be a typing slip, not a design: each sphere is a pick-up on the floor.
constexpr float kMaxHealSpheres = 16;
// Bounds the count of one separator; how deep the pieces go on splitting is not limited here, only
// kept from looping.
constexpr int kMaxPieces = 16;

// Infinity has to be ruled out by name, since it would pass v >= 0. Zero passes, so fields that
// need more than zero are tested separately.
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0;
}

// Builds the object path without the root's name: an Arm under Body under the root gives
// "Body/Arm". A component on the root itself is shown as ".".
std::string Where(const std::string& name, const engine::Component& c) {
    std::string path = c.GetGameObject().Name();
    for (const engine::Transform* t = c.GetTransform().Parent(); t && t->Parent(); t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return engine::Templates::ContentPath(name) +
           ".json: " + (c.GetTransform().Parent() ? path : std::string(".")) + ": " + c.TypeName();
}

// Appends to faults and never clears it, so the caller can pass the same list for template after
// template.
void CheckTemplate(const std::string& name, const engine::GameObject& root,
                   std::vector<std::string>& faults) {
    auto field = [&](const engine::Component& c, const char* f, const std::string& what) {
        faults.push_back(Where(name, c) + ": field \"" + f + "\": " + what);
    };
    for (const BaseEnemy* e : root.GetComponentsInChildren<BaseEnemy>(true)) {
        if (!NonNegative(e->Experience)) field(*e, "Experience", "must be a number of 0 or more");
        if (!NonNegative(e->dropMoney)) field(*e, "dropMoney", "must be a number of 0 or more");
        // The first half also catches NaN, which the comparison with the limit would let through.
        // Exactly 16 is still accepted.
        if (!NonNegative(e->healSphereChance) || e->healSphereChance > kMaxHealSpheres)
            field(*e, "healSphereChance", "must lie between 0 and 16");
        // Negative values are allowed here. Each bad entry adds its own line, so the same text can
        // appear more than once for one enemy.
        for (const auto& p : e->difficulty)
            if (!std::isfinite(p.Value)) field(*e, "difficulty", "holds a value that is no number");
    }
    for (const EnemyHider* h : root.GetComponentsInChildren<EnemyHider>(true)) {
        if (!NonNegative(h->hideDelay)) field(*h, "hideDelay", "must be a number of 0 or more");
        if (!NonNegative(h->hideTime)) field(*h, "hideTime", "must be a number of 0 or more");
        // Only has to be finite: the sign is left to the content.
        if (!std::isfinite(h->downHeight)) field(*h, "downHeight", "must be a number");
    }
    auto nonNegative = [&](const engine::Component& c, const char* f, float v) {
        if (!NonNegative(v)) field(c, f, "must be a number of 0 or more");
    };
    for (const StepMover* m : root.GetComponentsInChildren<StepMover>(true)) {
        nonNegative(*m, "stepTime", m->stepTime);
        nonNegative(*m, "stepInterval", m->stepInterval);
    }
    for (const DioganalRoomMover* m : root.GetComponentsInChildren<DioganalRoomMover>(true)) {
        nonNegative(*m, "borderOffset", m->borderOffset);
        // Written as a negated "is good" test, so that NaN fails it too.
        if (!(std::isfinite(m->distance) && m->distance > 0))
            field(*m, "distance", "must be a number above 0");
    }
    for (const RandomMover* m : root.GetComponentsInChildren<RandomMover>(true)) {
        nonNegative(*m, "stepMin", m->stepMin);
        // Equal bounds are fine and give a range of one value. If stepMin is NaN the comparison is
        // false, but the line above has already reported it.
        if (!std::isfinite(m->stepMax) || m->stepMax < m->stepMin)
            field(*m, "stepMax", "must be a number of stepMin or more");
    }
    for (const RicochetStepMover* m : root.GetComponentsInChildren<RicochetStepMover>(true)) {
        nonNegative(*m, "stepTime", m->stepTime);
        nonNegative(*m, "stepInterval", m->stepInterval);
    }
    // StartDirection matters only when the start is not random. Height is ignored, so (0, 5, 0)
    // fails although it is not zero; on the ground the vector must be longer than 0.001, whose
    // square is the 1e-6 compared here.
    for (const RicochetMover* m : root.GetComponentsInChildren<RicochetMover>(true))
        if (!m->RandomStartDirection &&
            !(std::isfinite(m->StartDirection.x) && std::isfinite(m->StartDirection.z) &&
              m->StartDirection.x * m->StartDirection.x + m->StartDirection.z * m->StartDirection.z >
                  1e-6f))
            field(*m, "StartDirection", "must point somewhere on the ground");
    // A jumpHeight of 0 is valid and gives a flat slide. A maxDistance of 0 is not: JumpMover
    // scales its direction by it, so the goal would be the spot the enemy already stands on.
    for (const JumpMover* m : root.GetComponentsInChildren<JumpMover>(true)) {
        nonNegative(*m, "jumpHeight", m->jumpHeight);
        if (!(std::isfinite(m->maxDistance) && m->maxDistance > 0))
            field(*m, "maxDistance", "must be a number above 0");
    }
    for (const Enemies::MeleeWeapon* w : root.GetComponentsInChildren<Enemies::MeleeWeapon>(true)) {
        nonNegative(*w, "damage", w->damage);
        nonNegative(*w, "cooldown", w->cooldown);
        nonNegative(*w, "inActiveDelay", w->inActiveDelay);
        // Either sign is accepted, unlike the three numbers above.
        if (!std::isfinite(w->backForce)) field(*w, "backForce", "must be a number");
    }
    for (const auto* w : root.GetComponentsInChildren<Enemies::MeleeSelfDestruction>(true))
        nonNegative(*w, "explosionRadius", w->explosionRadius);
    for (const ZoneWeapon* w : root.GetComponentsInChildren<ZoneWeapon>(true)) {
        nonNegative(*w, "zoneTime", w->zoneTime);
        nonNegative(*w, "affectorTime", w->affectorTime);
        if (!NonNegative(w->damage.Value)) field(*w, "damage", "must be a number of 0 or more");
        if (!w->zone) field(*w, "zone", "names no fire-path zone, so it lays nothing");
    }
    for (const EnemySeporator* s : root.GetComponentsInChildren<EnemySeporator>(true)) {
        if (s->count < 0 || s->count > kMaxPieces) field(*s, "count", "must lie between 0 and 16");
        if (!std::isfinite(s->kickForce)) field(*s, "kickForce", "must be a number");
        // Looks on the separator's own object, not among its parents or children. This fault
        // concerns the component as a whole, so it is pushed without a field name.
        if (!s->GetGameObject().GetComponent<BaseEnemy>())
            faults.push_back(Where(name, *s) + ": sits on no BaseEnemy, so it never splits");
        // Follow the pieces' pieces: reaching a template already on the way is a split that
        // never ends, and ClearTeams could never empty the teams.
        std::vector<std::string> names{name};
        const EnemySeporator* at = s;
        // Walks one split further per pass. The chain ends in good order at a separator with no
        // prefab or a count of 0, or at a piece without a separator. Each pass adds a name not yet
        // in the list or stops, so the walk itself cannot run forever.
        while (at && at->enemyPrefab && at->count > 0) {
            const engine::TemplateRef& next = at->enemyPrefab;
            bool loops = false;
            for (const auto& n : names) loops = loops || n == next.Name();
            // With A splitting into B and B into A, names holds A and B when A comes up again, and
            // the text reads "A -> B -> A". A template that merely leads into such a ring is
            // reported as well, on its own separator.
            if (loops) {
                std::string way;
                for (const auto& n : names) way += n + " -> ";
                field(*s, "enemyPrefab",
                      "the pieces split back into themselves (" + way + next.Name() + ")");
                break;
            }
            names.push_back(next.Name());
            // Without a prototype there is nothing to look into, and asking for one below would be
            // wrong.
            if (!next.HasPrototype()) break;
            at = next.Prototype().GetComponent<EnemySeporator>();
        }
    }
}

}  // namespace

// Loads every listed template, so it belongs in a content check and not in a battle.
std::vector<std::string> CheckEnemyContent() {
    RegisterEnemyTypes();
    std::vector<std::string> faults;
    for (const std::string& file : engine::Resources::List("templates", ".json")) {
        // Turns a file path into a template name: "templates/enemies/Bat.json" loses its folder
        // prefix, then the 5 characters of ".json", and becomes "enemies/Bat".
        std::string name = file.substr(std::string("templates/").size());
        name = name.substr(0, name.size() - 5);
        engine::TemplateRef t;
        try {
            t = engine::Templates::Get(name);
        } catch (const std::exception&) {
            continue;  // the template check lists it
        }
        if (t.HasPrototype()) CheckTemplate(name, t.Prototype(), faults);
    }
    {
        // Records what the load logs, because a null result alone does not tell the reason. The
        // inner block ends the capture before the function returns.
        engine::LogCapture capture;
        // Loaded afresh, not through the singleton: the check reads the files as they are now.
        if (!engine::Assets::Load<Data::Enemies>(Data::Enemies::AssetPath())) {
            bool any = false;
            // Keeps only errors that mention the catalogue's path; the flag notes whether one was
            // found.
            for (const auto& line : capture.Lines())
                if (line.level == engine::LogLevel::Error &&
                    line.text.find(Data::Enemies::AssetPath()) != std::string::npos) {
                    faults.push_back(line.text);
                    any = true;
                }
            // Guarantees at least one fault for a failed load, even when no logged error named the
            // file.
            if (!any) faults.push_back(Data::Enemies::AssetPath() + ".json: cannot be loaded");
        }
    }
    return faults;
}

}  // namespace Game
