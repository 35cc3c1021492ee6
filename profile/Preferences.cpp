/*
 * Starts from the struct's defaults and overlays the fields of one JSON object, stopping with a
 * ContentError at the first problem. Absent fields keep their defaults; unknown ones are rejected.
 */
#include "profile/Preferences.h"

#include "platform/core/Resources.h"

namespace Tollvane {
namespace {
constexpr const char* Path = "Tollvane/SavePreferences";

// An empty field name leaves the field part out of the message, for errors about the record as a
// whole.
[[noreturn]] void Bad(const std::string& field, const std::string& what) {
    throw engine::ContentError(std::string("content file \"") + Path + "\", entry \"Preferences\"" +
                               (field.empty() ? "" : ", field \"" + field + "\"") + ": " + what);
}
}  // namespace

Preferences Preferences::Load() {
    Preferences p;
    if (!engine::Resources::Exists(Path)) return p;
    const engine::Json file = engine::Resources::LoadJson(Path);
    if (!file.is_object() || !file.contains("Preferences") || !file["Preferences"].is_object())
        Bad("", "missing, or not an object");
    const engine::Json& r = file["Preferences"];
    for (const auto& [name, value] : r.items()) {
        if (name == "UseCryptoToKeys") {
            if (!value.is_boolean()) Bad(name, "must be true or false");
            p.UseCryptoToKeys = value.get<bool>();
            continue;
        }
        std::string* target = name == "StorageKey"         ? &p.StorageKey
                              : name == "VersionKey"       ? &p.VersionKey
                              : name == "GlobalVersionKey" ? &p.GlobalVersionKey
                                                           : nullptr;
        if (!target) Bad(name, "unknown field");
        if (!value.is_string() || value.get<std::string>().empty())
            Bad(name, "must be a non-empty string");
        *target = value.get<std::string>();
    }
    // Checked after the overlay so that a clash with a default is caught too: a file that only
    // sets VersionKey to "globalversion" fails. Both counters live in one dictionary with
    // different number types, so a shared key would let one overwrite the other.
    if (p.VersionKey == p.GlobalVersionKey) Bad("GlobalVersionKey", "must differ from VersionKey");
    return p;
}

}  // namespace Tollvane
