/*
 * Converts stored values to typed JSON and back, tagging numbers and byte arrays with their kind
 * so that the exact stored type survives. A dictionary becomes an array of pairs, because a JSON
 * object need not keep the slot order. Reading checks shape, kind and range, and reports faults
 * through Bad with the place where they were found.
 */
#include "profile/NrbfJson.h"

#include <cmath>
#include <limits>

#include "profile/Crypto.h"

namespace Tollvane {
namespace {

using engine::Json;

// Widening a float to double is exact, so casting the number back gives the same float.
Json FloatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

// Accepts a bare string or an object with one member whose key names the kind. A nested dictionary
// ends up at the unknown kind error, since values inside a dictionary must be scalars.
NrbfScalar ScalarFrom(const Json& j, const std::string& where) {
    if (j.is_string()) return j.get<std::string>();
    if (!j.is_object() || j.size() != 1)
        Bad(where, "expected a string or an object with one of int32, int64, float, bytes");
    const std::string kind = j.begin().key();
    const Json& v = j.begin().value();
    if (kind == "int32" || kind == "int64") {
        if (!v.is_number_integer()) Bad(where, kind + " needs an integer");
        if (kind == "int64") {
            // The unsigned form is tested first, because reading a value above INT64_MAX as
            // int64_t would turn it negative before the check.
            if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
                Bad(where, "int64 out of range");
            return v.get<int64_t>();
        }
        if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                                   : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX))
            Bad(where, "int32 out of range");
        return static_cast<int32_t>(v.get<int64_t>());
    }
    if (kind == "float") {
        if (v.is_string()) {
            const auto s = v.get<std::string>();
            if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
            if (s == "Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        }
        // A string other than the three special names also lands here and is refused. Whole
        // numbers are accepted as floats.
        if (!v.is_number()) Bad(where, "float needs a number");
        const double d = v.get<double>();
        // A finite double too large for a float, such as 1e39, is refused instead of being cast.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            Bad(where, "float out of range");
        return static_cast<float>(d);
    }
    if (kind == "bytes") {
        if (!v.is_string()) Bad(where, "bytes needs a hex string");
        try {
            return Crypto::ConvertFromHex(v.get<std::string>());
        } catch (const std::exception& e) {
            // Rethrown through Bad so that a hex error also names the entry it came from.
            Bad(where, e.what());
        }
    }
    Bad(where, "unknown kind \"" + kind + "\"");
}

}  // namespace

Json NrbfJson::ToJson(const NrbfScalar& value) {
    return std::visit(
        [](auto&& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, int32_t>)
                return Json{{"int32", x}};
            else if constexpr (std::is_same_v<T, int64_t>)
                return Json{{"int64", x}};
            else if constexpr (std::is_same_v<T, float>)
                return Json{{"float", FloatJson(x)}};
            else
                return Json{{"bytes", Crypto::ConvertToHex(x)}};
        },
        value);
}

Json NrbfJson::ToJson(const NrbfValue& value) {
    if (const auto* d = std::get_if<NrbfDictionary>(&value)) {
        Json pairs = Json::array();
        for (const auto& [k, v] : d->Entries()) pairs.push_back(Json::array({k, ToJson(v)}));
        return Json{{"dictionary", pairs}};
    }
    return std::visit(
        [](auto&& x) -> Json {
            // Dictionaries were handled above; this branch exists so that the visitor compiles for
            // that alternative. The explicit NrbfScalar selects the scalar overload.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, NrbfDictionary>)
                return {};
            else
                return ToJson(NrbfScalar(x));
        },
        value);
}

NrbfValue NrbfJson::FromJson(const Json& json) {
    if (json.is_object() && json.size() == 1 && json.contains("dictionary")) {
        const Json& pairs = json["dictionary"];
        if (!pairs.is_array()) Bad("dictionary", "expected an array of [key, value] pairs");
        // The JSON carries neither Version nor HashSize, so both come out as plain adds leave
        // them: four pairs give Version 4 and HashSize 7.
        NrbfDictionary d;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string where = "dictionary entry " + std::to_string(i);
            const Json& p = pairs[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string())
                Bad(where, "expected [\"key\", value]");
            const std::string key = p[0].get<std::string>();
            // Checked before Add so that the message names the entry's position.
            if (d.Contains(key)) Bad(where, "duplicate key \"" + key + "\"");
            d.Add(key, ScalarFrom(p[1], where + " (\"" + key + "\")"));
        }
        return d;
    }
    return std::visit([](auto&& x) -> NrbfValue { return x; }, ScalarFrom(json, "value"));
}

}  // namespace Tollvane
