#include "items/ContentFields.h"

#include <cmath>
#include <limits>

#include "platform/core/Resources.h"

namespace Data::Items {

ContentFields::ContentFields(std::string file, std::string entry, const engine::Json& json)
    : file_(std::move(file)), entry_(std::move(entry)), json_(json) {}

bool ContentFields::Has(const char* field) const {
    return json_.is_object() && json_.contains(field) && !json_.at(field).is_null();
}

void ContentFields::Fail(const std::string& field, const std::string& problem) const {
    throw engine::ContentError(file_ + ": entry \"" + entry_ + "\": field \"" + prefix_ + field +
                               "\": " + problem);
}

const engine::Json& ContentFields::Get(const char* field) const {
    if (!json_.is_object()) Fail(field, "the entry is not a JSON object");
    auto it = json_.find(field);
    if (it == json_.end() || it->is_null()) Fail(field, "missing");
    return *it;
}

float ContentFields::Float(const char* field) const {
    const auto& v = Get(field);
    if (!v.is_number()) Fail(field, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        Fail(field, "number out of range");
    return static_cast<float>(d);
}

float ContentFields::Float(const char* field, float fallback) const {
    return Has(field) ? Float(field) : fallback;
}

int32_t ContentFields::Int(const char* field) const {
    const auto& v = Get(field);
    if (!v.is_number_integer()) Fail(field, "expected an integer");
    int64_t i = v.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), uint64_t(1) << 40))
                    : v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        Fail(field, "integer out of range");
    return static_cast<int32_t>(i);
}

int32_t ContentFields::Int(const char* field, int32_t fallback) const {
    return Has(field) ? Int(field) : fallback;
}

bool ContentFields::Bool(const char* field, bool fallback) const {
    if (!Has(field)) return fallback;
    const auto& v = Get(field);
    if (!v.is_boolean()) Fail(field, "expected true or false");
    return v.get<bool>();
}

std::string ContentFields::String(const char* field) const {
    const auto& v = Get(field);
    if (!v.is_string()) Fail(field, "expected a string");
    return v.get<std::string>();
}

std::string ContentFields::String(const char* field, const std::string& fallback) const {
    return Has(field) ? String(field) : fallback;
}

int32_t ContentFields::Enum(const char* field, const std::vector<const char*>& names) const {
    const auto& v = Get(field);
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (s == names[i]) return static_cast<int32_t>(i);
        std::string known;
        for (const char* n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        Fail(field, "\"" + s + "\" is not one of " + known);
    }
    int32_t i = Int(field);
    if (i < 0 || i >= static_cast<int32_t>(names.size()))
        Fail(field, std::to_string(i) + " is not a known value (0.." +
                        std::to_string(names.size() - 1) + ")");
    return i;
}

int32_t ContentFields::Enum(const char* field, const std::vector<const char*>& names,
                            int32_t fallback) const {
    return Has(field) ? Enum(field, names) : fallback;
}

engine::Vector3 ContentFields::Vector(const char* field, engine::Vector3 fallback) const {
    if (!Has(field)) return fallback;
    const auto& v = Get(field);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        Fail(field, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::vector<std::string> ContentFields::Strings(const char* field) const {
    std::vector<std::string> out;
    if (!Has(field)) return out;
    const auto& v = Get(field);
    if (!v.is_array()) Fail(field, "expected an array of strings");
    for (const auto& e : v) {
        if (!e.is_string()) Fail(field, "expected an array of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

ContentFields ContentFields::Child(const char* field) const {
    const auto& v = Get(field);
    if (!v.is_object()) Fail(field, "expected an object");
    ContentFields c(file_, entry_, v);
    c.prefix_ = prefix_ + field + ".";
    return c;
}

std::vector<ContentFields> ContentFields::Children(const char* field) const {
    std::vector<ContentFields> out;
    if (!Has(field)) return out;
    const auto& v = Get(field);
    if (!v.is_array()) Fail(field, "expected an array");
    for (size_t i = 0; i < v.size(); ++i) {
        std::string name = prefix_ + field + "[" + std::to_string(i) + "]";
        if (!v[i].is_object())
            Fail(std::string(field) + "[" + std::to_string(i) + "]", "expected an object");
        ContentFields c(file_, entry_, v[i]);
        c.prefix_ = name + ".";
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace Data::Items
