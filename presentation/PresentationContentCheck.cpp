/*
 * Searches the JSON files under templates and scenes for component entries, meaning objects with a
 * string type and an object of fields. Equal mask sizes are returned as faults, while blur sizes
 * that would be clamped only reach the log. The fallbacks given for absent fields must match the
 * defaults in the component classes, or an omitted field would be judged by the wrong value.
 */
#include "presentation/PresentationContentCheck.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/JsonDepth.h"

namespace Tollvane {

namespace {

// A value that is not a number counts as absent, so a quoted "2" gives the fallback.
float Number(const engine::Json& fields, const char* name, float fallback) {
    auto it = fields.find(name);
    return it != fields.end() && it->is_number() ? it->get<float>() : fallback;
}

// The path grows by each named object, so a fault in Button inside Popup reads Popup/Button; an
// unnamed object passes its parent's path on.
void Walk(const engine::Json& j, const std::string& file, const std::string& path,
          std::vector<std::string>& faults, int depth = 0) {
    // Templates are a few levels deep; a hostile one must not exhaust the stack.
    if (depth > engine::MaxJsonDepth) return;
    if (j.is_array()) {
        for (const auto& v : j) Walk(v, file, path, faults, depth + 1);
        return;
    }
    if (!j.is_object()) return;
    std::string here = path;
    if (auto name = j.find("name"); name != j.end() && name->is_string())
        here = path.empty() ? name->get<std::string>() : path + "/" + name->get<std::string>();
    auto type = j.find("type");
    auto fields = j.find("fields");
    if (type != j.end() && type->is_string() && fields != j.end() && fields->is_object()) {
        // With only showSize 1 authored, hideSize falls back to 1 and the pair is reported.
        if (*type == "ShowFromMask" &&
            Number(*fields, "showSize", 0) == Number(*fields, "hideSize", 1))
            faults.push_back(file + ": " + here +
                             ": ShowFromMask showSize equals hideSize, so the mask cannot move");
        if (*type == "MobileBlurMask") {
            if (Number(*fields, "FilterHeight", 1) < 1 || Number(*fields, "FilterWidth", 1) < 1)
                engine::Log::Warning(file + ": " + here +
                                     ": MobileBlurMask filter sizes below 1 blur at one pixel");
            if (Number(*fields, "KernelSize", 2) < 2)
                engine::Log::Warning(file + ": " + here +
                                     ": MobileBlurMask KernelSize below 2 uses pass 0");
        }
    }
    for (const auto& [k, v] : j.items())
        if (k != "fields") Walk(v, file, here, faults, depth + 1);
}

}  // namespace

std::vector<std::string> CheckPresentationContent() {
    std::vector<std::string> faults;
    for (const char* folder : {"templates", "scenes"})
        for (const std::string& file : engine::Resources::List(folder, ".json")) {
            // The try sits inside the loop so that one unreadable file does not end the search.
            try {
                Walk(engine::Resources::LoadJson(file), file, "", faults);
            } catch (const std::exception&) {
                // Named by the template check.
            }
        }
    return faults;
}

}  // namespace Tollvane
