#pragma once
// Reads one entry of authored item content and names the file, the entry and the field in
// every complaint, so a bad catalogue is fixed from the message alone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace Data::Items {

class ContentFields {
public:
    ContentFields(std::string file, std::string entry, const engine::Json& json);

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    const engine::Json& Json() const { return json_; }
    bool Has(const char* field) const;

    // Each throws engine::ContentError when the field is missing (unless a fallback is given)
    // or of the wrong kind.
    float Float(const char* field) const;
    float Float(const char* field, float fallback) const;
    int32_t Int(const char* field) const;
    int32_t Int(const char* field, int32_t fallback) const;
    bool Bool(const char* field, bool fallback) const;
    std::string String(const char* field) const;
    std::string String(const char* field, const std::string& fallback) const;
    // An enumeration given by its number or by its name (names[i] is value i).
    int32_t Enum(const char* field, const std::vector<const char*>& names) const;
    int32_t Enum(const char* field, const std::vector<const char*>& names, int32_t fallback) const;
    engine::Vector3 Vector(const char* field, engine::Vector3 fallback) const;
    std::vector<std::string> Strings(const char* field) const;
    // A nested object or array entry, named "<field>" or "<field>[i]" in messages.
    ContentFields Child(const char* field) const;
    std::vector<ContentFields> Children(const char* field) const;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

private:
    const engine::Json& Get(const char* field) const;

    std::string file_;
    std::string entry_;
    std::string prefix_;
    engine::Json json_;
};

}  // namespace Data::Items
