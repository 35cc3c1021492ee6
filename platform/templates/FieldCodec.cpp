/*
 * Turns JSON values into typed field values, checking form and range on the way. Each reader gets
 * a ReadContext, whose Fail throws a TemplateError naming the file, object and field, so a reader
 * returns only when its value is good. Object references are not looked up here but queued in the
 * context with all that is needed to resolve and report them later. Nested structs go back through
 * the registry, which holds their field tables.
 */
#include "platform/templates/FieldCodec.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/templates/Registry.h"
#include "platform/templates/Template.h"
#include "platform/templates/TemplateError.h"
#include "platform/templates/Templates.h"

namespace engine::detail {

// Joins the path with dots, except before an index: "items", "[2]", "id" gives "items[2].id".
std::string ReadContext::Field() const {
    std::string out;
    for (const std::string& s : fieldPath) {
        if (!out.empty() && (s.empty() || s.front() != '[')) out += '.';
        out += s;
    }
    return out;
}

// Always throws, so the readers carry on after a check as if the value had passed it.
void ReadContext::Fail(const std::string& what) const {
    throw TemplateError(file, objectPath, Field(), what);
}

std::string Describe(const Json& j) {
    // The replace handler matters: with the default one, dump throws on invalid UTF-8 and would
    // hide the fault being reported.
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // 37 bytes and three dots keep a long value at 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string DisplayName(const std::type_info& type) {
    if (const TypeInfo* info = Registry::Find(std::type_index(type))) return info->name;
    return Demangle(type.name());
}

std::string Demangle(const char* cppName) {
    if (!cppName) return "?";
    int status = 0;
    char* plain = abi::__cxa_demangle(cppName, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : cppName;
    // __cxa_demangle returns malloc'd memory that the caller must free; on failure it returns
    // null, which free accepts.
    std::free(plain);
    return out;
}

bool IsInstance(const TypeInfo* type, const Component& c) {
    return type && type->isInstance && type->isInstance(c);
}

bool ReadBool(const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, got " + Describe(j));
    return j.get<bool>();
}

// Accepts a listed name or number. An enum that is not registered has no names to check against,
// so any integer within lo..hi passes.
int64_t ReadEnum(const Json& j, std::type_index type, int64_t lo, int64_t hi, ReadContext& ctx) {
    const EnumInfo* info = FindEnum(type);
    if (!info) return ReadInteger(j, lo, hi, ctx);
    std::string known;
    // Built up front for both error messages, as in "0 Red, 1 Green".
    for (const auto& [name, value] : info->values)
        known += (known.empty() ? "" : ", ") + std::to_string(value) + " " + name;
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (const auto& [name, value] : info->values)
            if (s == name) return value;
        ctx.Fail("\"" + s + "\" is not a " + info->name + " (" + known + ")");
    }
    // Being within range is not enough: with values 0, 1 and 5 registered, 3 passes here and fails
    // in the search below.
    int64_t v = ReadInteger(j, lo, hi, ctx);
    for (const auto& [name, value] : info->values)
        if (v == value) return v;
    ctx.Fail(std::to_string(v) + " is not a " + info->name + " (" + known + ")");
}

int64_t ReadInteger(const Json& j, int64_t lo, int64_t hi, ReadContext& ctx) {
    int64_t v = 0;
    if (j.is_number_integer()) {
        // The JSON library also counts unsigned numbers as integers; one above INT64_MAX would
        // turn negative in the conversion below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            ctx.Fail("number " + Describe(j) + " is too large");
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // 3.0 is a fine integer; 2.5 is a mistake worth reporting.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e18)
            ctx.Fail("expected a whole number, got " + Describe(j));
        v = static_cast<int64_t>(d);
    } else {
        ctx.Fail("expected a whole number, got " + Describe(j));
    }
    if (v < lo || v > hi)
        ctx.Fail("number " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi));
    return v;
}

double ReadNumber(const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + Describe(j));
    return j.get<double>();
}

// Joins the captured errors as ": first; second", ready to append to a message; with no errors it
// is empty and adds nothing.
std::string Reasons(const LogCapture& capture) {
    std::string out;
    for (const auto& line : capture.Lines())
        if (line.level == LogLevel::Error) out += (out.empty() ? ": " : "; ") + line.text;
    return out;
}

float ReadFloat(const Json& j, ReadContext& ctx) {
    const double d = ReadNumber(j, ctx);
    // Written as a negated <= so that NaN fails as well. 1e39 fits a double but not a float, whose
    // limit is about 3.4e38, and is refused.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        ctx.Fail("number " + Describe(j) + " is too large");
    return static_cast<float>(d);
}

std::string ReadString(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a text, got " + Describe(j));
    return j.get<std::string>();
}

namespace {
// Needs room for n floats in out. The length must match exactly; on a bad element the earlier ones
// are already written, but the throw keeps callers from using them.
void ReadFloats(const Json& j, float* out, size_t n, const char* what, ReadContext& ctx) {
    if (!j.is_array() || j.size() != n)
        ctx.Fail(std::string("expected ") + what + ", got " + Describe(j));
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what + ", got " + Describe(j));
        out[i] = ReadFloat(j[i], ctx);
    }
}
}  // namespace

Vector2 ReadVector2(const Json& j, ReadContext& ctx) {
    float f[2];
    ReadFloats(j, f, 2, "[x, y]", ctx);
    return {f[0], f[1]};
}

Vector3 ReadVector3(const Json& j, ReadContext& ctx) {
    float f[3];
    ReadFloats(j, f, 3, "[x, y, z]", ctx);
    return {f[0], f[1], f[2]};
}

Quaternion ReadRotation(const Json& j, ReadContext& ctx) {
    float f[3];
    ReadFloats(j, f, 3, "Euler degrees [x, y, z]", ctx);
    return Quaternion::Euler(f[0], f[1], f[2]);
}

Color ReadColor(const Json& j, ReadContext& ctx) {
    // Shared by all three checks, so a wrong colour gets the same list of accepted forms wherever
    // it fails.
    static const char* form = "a colour \"#RRGGBB\", \"#RRGGBBAA\", [r, g, b] or [r, g, b, a]";
    Color c;
    if (j.is_string()) {
        if (!Color::TryParseHtml(j.get<std::string>().c_str(), c))
            ctx.Fail(std::string("expected ") + form + ", got " + Describe(j));
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail(std::string("expected ") + form + ", got " + Describe(j));
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red; only a fourth element replaces it.
    float f[4] = {1, 1, 1, 1};
    // The size is known to be 3 or 4 here, so it cannot overrun f.
    ReadFloats(j, f, j.size(), form, ctx);
    return {f[0], f[1], f[2], f[3]};
}

// The value pointer must refer to an object of exactly this type, since the registry writes its
// fields through an untyped pointer.
void ReadStruct(const Json& j, void* value, std::type_index type, ReadContext& ctx) {
    const TypeInfo* info = Registry::Find(type);
    if (!info) ctx.Fail("the field's type " + std::string(type.name()) + " is not registered");
    Registry::ReadFields(*info, j, value, ctx);
}

void CopyStruct(const void* src, void* dst, std::type_index type, CopyContext& ctx) {
    // An unregistered struct cannot be read from content either; nothing to copy then.
    if (const TypeInfo* info = Registry::Find(type)) Registry::CopyFields(*info, src, dst, ctx);
}

void QueueRef(const Json& j, void* target, ResolveFn resolve, const std::type_info& cppType,
              bool allowComponent, ReadContext& ctx) {
    // Null queues nothing and leaves the target as it is.
    if (j.is_null()) return;
    if (!ctx.allowObjectRefs)
        ctx.Fail("object references are only allowed in templates and scenes");
    std::string path;
    const TypeInfo* component = nullptr;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object()) {
        // Unknown keys are faults, so a misspelt one is reported instead of ignored. Where
        // components are not allowed, "component" counts as unknown too.
        for (const auto& [key, value] : j.items()) {
            if (key == "object") {
                path = ReadString(value, ctx);
            } else if (key == "component" && allowComponent) {
                std::string name = ReadString(value, ctx);
                component = Registry::Find(name);
                if (!component || component->category != TypeInfo::Category::Component)
                    ctx.Fail("\"" + name + "\" is not a registered component type");
            } else {
                ctx.Fail("unexpected \"" + key + "\" in an object reference");
            }
        }
        if (!j.contains("object")) ctx.Fail("an object reference needs \"object\"");
    } else {
        ctx.Fail(std::string("expected an object path") +
                 (allowComponent ? " or {\"object\": path, \"component\": type}" : "") + ", got " +
                 Describe(j));
    }
    // The object and field paths are stored now, because the context moves on to other fields
    // before the reference is resolved. Keeping the address of cppType is fine, as type_info
    // objects last as long as the program. The target must stay in place until then.
    ctx.refs.push_back({target, resolve, path, component, &cppType, ctx.objectPath, ctx.Field()});
}

TemplateRef ReadTemplateRef(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return {};
    std::string name = ReadString(j, ctx);
    // Asked first, so that a missing template and a broken one give different messages.
    if (!Templates::Exists(name)) ctx.Fail("no template named \"" + name + "\"");
    try {
        return Templates::Get(name);
    } catch (const ContentError& e) {
        // Rethrown through Fail, so the error names the field that refers to the template and
        // still carries the template's own fault.
        ctx.Fail("template \"" + name + "\" is broken: " + e.what());
    }
}

// Null gives an empty path, which stands for no asset; that is why an empty string in the content
// is refused. Whether the file exists is not checked here.
std::string ReadAssetPath(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return {};
    std::string path = ReadString(j, ctx);
    if (path.empty()) ctx.Fail("an asset path cannot be empty (use null for none)");
    return path;
}

// The caller has already looked for the component and passes the answer as hasIt; this only turns
// a miss into a fault.
void CheckTemplateRoot(const TemplateRef& ref, const std::type_info& type, bool hasIt,
                       ReadContext& ctx) {
    if (!hasIt)
        ctx.Fail("template \"" + ref.Name() + "\" has no " + DisplayName(type) + " on its root");
}

}  // namespace engine::detail
