/*
 * Walks each JSON template from its root object down through the children and appends a readable
 * line to a shared list for every weapon value out of range. CheckWeaponContent loads the files
 * and owns the list, CheckWeaponTemplate starts the walk on one loaded document, and CheckNode
 * recurses, building the object path as it descends. Absent or mistyped values are passed over,
 * not reported.
 */
#include "weapons/WeaponContentCheck.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Resources.h"
#include "weapons/WeaponObject.h"

namespace Game {

namespace {

// A count of 0 fires nothing; a huge one would launch a pool's worth of bullets in one frame.
void CheckWeaponParams(const engine::Json& fields, const std::string& file,
                       const std::string& path, const std::string& kind,
                       std::vector<std::string>& faults) {
    auto params = fields.find("weaponParams");
    if (params == fields.end() || !params->is_object()) return;
    const struct {
        const char* name;
        int most;
    } counts[] = {{"BurstVolume", WeaponObject::MaxBurstVolume},
                  {"Bullets", WeaponObject::MaxBullets}};
    for (const auto& count : counts) {
        auto v = params->find(count.name);
        if (v == params->end() || !v->is_number_integer()) continue;
        // Read as long long so that a number too big for int is still seen as out of range instead
        // of being narrowed first.
        const long long n = v->get<long long>();
        if (n < 1 || n > count.most)
            faults.push_back(file + ": object \"" + path + "\", component " + kind +
                             ", field \"weaponParams." + count.name + "\": must be 1 to " +
                             std::to_string(count.most) + ", got " + v->dump());
    }
}

void CheckNode(const engine::Json& node, const std::string& file, const std::string& path,
               std::vector<std::string>& faults) {
    if (!node.is_object()) return;
    auto components = node.find("components");
    if (components != node.end() && components->is_array()) {
        for (const engine::Json& c : *components) {
            if (!c.is_object()) continue;
            auto type = c.find("type");
            auto fields = c.find("fields");
            if (type == c.end() || !type->is_string() || fields == c.end() || !fields->is_object())
                continue;
            const std::string kind = type->get<std::string>();
            // The match is on the exact type name, so a kind derived from WeaponObject has to be
            // named here to have its counts checked.
            if (kind == "WeaponObject" || kind == "WeaponMultiply") {
                CheckWeaponParams(*fields, file, path, kind, faults);
                continue;
            }
            if (kind != "WeaponCharge") continue;
            auto speed = fields->find("chargeSpeed");
            // A missing value keeps the default; a mistyped one is the field reader's to report.
            if (speed == fields->end() || !speed->is_number()) continue;
            const double v = speed->get<double>();
            // The negated comparison also catches NaN, and isfinite catches infinity, which would
            // pass as above 0.
            if (!(v > 0) || !std::isfinite(v))
                faults.push_back(file + ": object \"" + path +
                                 "\", component WeaponCharge, field \"chargeSpeed\": must be above 0, got " +
                                 speed->dump());
        }
    }
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const engine::Json& child : *children) {
        // An unnamed child shows up in the path under this name.
        std::string name = "GameObject";
        if (auto n = child.find("name"); n != child.end() && n->is_string())
            name = n->get<std::string>();
        // A child Gun of the root with a child Muzzle gives the path "./Gun/Muzzle".
        CheckNode(child, file, path + "/" + name, faults);
    }
}

}  // namespace

void CheckWeaponTemplate(const engine::Json& root, const std::string& file,
                         std::vector<std::string>& faults) {
    // The root is written as "." whatever its own name, so paths are relative to the template.
    std::string name = ".";
    CheckNode(root, file, name, faults);
}

std::vector<std::string> CheckWeaponContent() {
    std::vector<std::string> faults;
    for (const std::string& file : engine::Resources::List("templates", ".json")) {
        // The try is inside the loop so that one unreadable file does not end the check of the
        // others.
        try {
            CheckWeaponTemplate(engine::Resources::LoadJson(file), file, faults);
        } catch (const std::exception&) {
            // A file that does not parse is reported by the template check.
        }
    }
    return faults;
}

}  // namespace Game
