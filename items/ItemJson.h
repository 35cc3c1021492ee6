#pragma once
// The stored forms of items and bonuses are a file format kept in players' saves: floats are
// written in their shortest form that reads back exactly ("0.8", "300.0"), ints as integers.
// Readers match members by name, leave missing members at their defaults and reject a member
// of the wrong kind with a message naming it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace Data::Items {

// A stored item or bonus text that cannot be read; the message says what and where.
class StoredFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ItemJson {
public:
    // A float as a JSON number that prints as the float's shortest text (not its double
    // widening: 0.8f must not become 0.800000011920929).
    static engine::Json Number(float value);

    static engine::Json Parse(const std::string& text, const char* what);
    static const engine::Json& RequireObject(const engine::Json& j, const char* what);

    // Read members; absent members leave `out` as it is.
    static void ReadFloat(const engine::Json& obj, const char* member, float& out);
    static void ReadInt(const engine::Json& obj, const char* member, int32_t& out);
    // An enumeration stored as its number, accepted only within [0, count).
    static void ReadEnum(const engine::Json& obj, const char* member, int32_t count, int32_t& out);
    static void ReadString(const engine::Json& obj, const char* member, std::string& out);
    // Null reads as an empty list.
    static void ReadStrings(const engine::Json& obj, const char* member,
                            std::vector<std::string>& out);

    // Round to the nearest integer, halves to even; clamped to the int range.
    static int32_t RoundToInt(float value);
};

}  // namespace Data::Items
