/*
 * Loads recorded streams as bytes and builds hand-made ones record by record. StreamBuilder's
 * methods append to one byte vector and return the builder, so a chain of calls reads in stream
 * order. Nothing checks that order or closes the stream: a caller starts with Header, adds records
 * and calls End, or leaves a step out to make a faulty stream.
 */
#pragma once
// The streams .NET wrote (copied into tests/data) and a small builder for hand-made ones.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tollvane::testing {

// Throws when the file can't be opened, so a missing file is not taken for an empty stream.
inline std::vector<uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::string(STICKFIRE_SOURCE_ROOT) + "/profile/tests/data/" + name,
                     std::ios::binary);
    if (!in) throw std::runtime_error("missing test data " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StreamBuilder {
    std::vector<uint8_t> bytes;
    StreamBuilder& U8(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& I32(int32_t v) {
        // Least significant byte first. The cast to unsigned makes the shift of a negative value
        // well defined, so -1 gives four FF bytes.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    StreamBuilder& Lps(const std::string& s) {
        // Writes the length seven bits a byte, low bits first, with 0x80 set while more follow:
        // 146 becomes 92 01. An empty string still writes one zero byte.
        for (size_t n = s.size();; n >>= 7) {
            U8(static_cast<uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            if (n <= 0x7F) break;
        }
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    StreamBuilder& End() { return U8(11); }

    // A Dictionary<string, object> as .NET lays it out, with the value of entry i written by
    // value(builder, i); the next free object id is 100000 + 10 * i.
    template <class Value>
    StreamBuilder& Dictionary(int entries, Value value) {
        const std::string ms4 =
            "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
        const std::string args = "[[System.String, " + ms4 + "],[System.Object, " + ms4 + "]]";
        const std::string cmp =
            "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + ms4 + "]]";
        const std::string kvp = "System.Collections.Generic.KeyValuePair`2" + args;
        U8(4).I32(1).Lps("System.Collections.Generic.Dictionary`2" + args).I32(4);
        Lps("Version").Lps("Comparer").Lps("HashSize").Lps("KeyValuePairs");
        U8(0).U8(3).U8(0).U8(3).U8(8).Lps(cmp).U8(8).Lps(kvp + "[]");
        // The references 2 and 3 point ahead to the comparer and the pair array, written next.
        I32(entries).U8(9).I32(2).I32(entries * 2 + 1).U8(9).I32(3);
        U8(4).I32(2).Lps(cmp).I32(0);
        U8(7).I32(3).U8(0).I32(1).I32(entries).U8(3).Lps(kvp);
        for (int i = 0; i < entries; ++i) {
            if (i == 0) {
                // The first pair defines its class under id -4; later pairs name that id and skip
                // the member list.
                U8(4).I32(-4).Lps(kvp).I32(2).Lps("key").Lps("value").U8(1).U8(2);
            } else {
                U8(1).I32(-(10 + i)).I32(-4);
            }
            U8(6).I32(100000 + 10 * i).Lps("k" + std::to_string(i));
            value(*this, i);
        }
        // The stream stays open, so a caller can append objects that its values refer to before
        // End.
        return *this;
    }
};

}  // namespace Tollvane::testing
