/*
 * Converts single values between C++ and the JSON of stored items. Stored text goes through Parse
 * and RequireObject, and the Read functions then take members out of the object one by one; Number
 * serves the way back. Failures detected here are thrown as StoredFormError, so a caller has one
 * exception type to handle for unreadable text.
 */
#include "items/ItemJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Resources.h"
#include "platform/core/JsonDepth.h"

namespace Data::Items {

// 0.8f becomes the text "0.8" and then the double 0.8, where a plain cast would store
// 0.800000011920929.
engine::Json ItemJson::Number(float value) {
    if (!std::isfinite(value)) {
        // JSON has no such numbers; a value like this only comes from broken content.
        throw StoredFormError("cannot store a non-finite number");
    }
    char buf[32];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs. The
    // shortest text of a float fits the buffer easily.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
    *end = '\0';
    // strtod of the float's shortest text is the double nearest to it, which the writer's
    // shortest double form prints back as the same digits.
    return engine::Json(std::strtod(buf, nullptr));
}

engine::Json ItemJson::Parse(const std::string& text, const char* what) {
    // The depth is checked before the text reaches the parser.
    if (!engine::JsonDepthWithin(text))
        throw StoredFormError(std::string(what) + ": nested too deep");
    try {
        return engine::Resources::ParseJson(text, "JSON");
    } catch (const engine::ContentError& e) {
        throw StoredFormError(std::string(what) + ": not valid JSON (" + e.what() + ")");
    }
}

// Returns its argument by reference for use inside an expression; the object passed in must
// outlive that reference.
const engine::Json& ItemJson::RequireObject(const engine::Json& j, const char* what) {
    if (!j.is_object()) throw StoredFormError(std::string(what) + ": expected a JSON object");
    return j;
}

namespace {
[[noreturn]] void Wrong(const char* member, const char* expected) {
    throw StoredFormError(std::string("member \"") + member + "\": expected " + expected);
}

// The pointer leads into obj and holds only while obj lives unchanged. Null means absent, which is
// different from a member stored as JSON null.
const engine::Json* Member(const engine::Json& obj, const char* member) {
    auto it = obj.find(member);
    return it == obj.end() ? nullptr : &*it;
}

// Returns false for anything that is not a whole number, so the caller can name the member in its
// message.
bool AsInt(const engine::Json& v, int64_t& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            // A larger unsigned value would turn negative in the cast.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
            out = static_cast<int64_t>(u);
        } else {
            out = v.get<int64_t>();
        }
        return true;
    }
    if (v.is_number_float()) {
        // Other writers may put 3.0 for an integer.
        double d = v.get<double>();
        // 3.0 passes and 3.5 does not. The bound lies below 2^53, up to which a double holds every
        // integer exactly; it also turns away infinity, while NaN fails the floor comparison.
        if (std::floor(d) != d || std::abs(d) > 9.0e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}
}  // namespace

void ItemJson::ReadFloat(const engine::Json& obj, const char* member, float& out) {
    const engine::Json* v = Member(obj, member);
    if (!v) return;
    if (!v->is_number()) Wrong(member, "a number");
    double d = v->get<double>();
    // Up to half a float step beyond the largest float still rounds to it.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) * (1.0 + 0x1p-25);
    if (!std::isfinite(d) || std::abs(d) >= limit) Wrong(member, "a number within the float range");
    // The largest float is written as 3.4028235e+38, which as a double lies slightly above that
    // float. It passes the limit, and the clamp brings it back to exactly the largest float before
    // the cast.
    out = static_cast<float>(std::clamp(d, -static_cast<double>(std::numeric_limits<float>::max()),
                                        static_cast<double>(std::numeric_limits<float>::max())));
}

void ItemJson::ReadInt(const engine::Json& obj, const char* member, int32_t& out) {
    const engine::Json* v = Member(obj, member);
    if (!v) return;
    int64_t i = 0;
    // The range is checked in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative number.
    if (!AsInt(*v, i) || i < std::numeric_limits<int32_t>::min() ||
        i > std::numeric_limits<int32_t>::max())
        Wrong(member, "a 32-bit integer");
    out = static_cast<int32_t>(i);
}

// Starts from the caller's value, so an absent member has its default range-checked as well. With
// count 5, 4 is accepted and 5 is refused, and `out` changes only on success.
void ItemJson::ReadEnum(const engine::Json& obj, const char* member, int32_t count, int32_t& out) {
    int32_t value = out;
    ReadInt(obj, member, value);
    if (value < 0 || value >= count)
        throw StoredFormError(std::string("member \"") + member + "\": " + std::to_string(value) +
                              " is not a known value (0.." + std::to_string(count - 1) + ")");
    out = value;
}

void ItemJson::ReadString(const engine::Json& obj, const char* member, std::string& out) {
    const engine::Json* v = Member(obj, member);
    if (!v) return;
    // A stored null means an empty string, while an absent member keeps the default.
    if (v->is_null()) {
        out.clear();
        return;
    }
    if (!v->is_string()) Wrong(member, "a string");
    out = v->get<std::string>();
}

void ItemJson::ReadStrings(const engine::Json& obj, const char* member,
                           std::vector<std::string>& out) {
    const engine::Json* v = Member(obj, member);
    if (!v) return;
    // Cleared before the elements are checked, so after a throw `out` may hold only the first few
    // strings.
    out.clear();
    if (v->is_null()) return;
    if (!v->is_array()) Wrong(member, "an array of strings");
    for (const auto& e : *v) {
        if (!e.is_string()) Wrong(member, "an array of strings");
        out.push_back(e.get<std::string>());
    }
}

// 2.5 gives 2 and 3.5 gives 4; NaN gives 0.
int32_t ItemJson::RoundToInt(float value) {
    if (value != value) return 0;
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    float r = std::nearbyint(value);
    // 2147483520 is the largest float below 2^31. The next one is 2147483648, which int32_t cannot
    // hold, so the cast below is reached only by values that fit.
    if (r >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

}  // namespace Data::Items
