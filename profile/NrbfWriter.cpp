/*
 * Builds a binary object stream front to back in one byte buffer: the header, the records of a
 * single root object, then the end marker. The NrbfValue overload sends a dictionary to Dictionary
 * and rewraps anything else as an NrbfScalar for the other overload, which uses TopScalar. Object
 * ids follow writing order, with the root as 1, so moving a write changes the bytes.
 */
#include "profile/NrbfWriter.h"

#include <cstring>
#include <string_view>

namespace Tollvane {
namespace {

constexpr std::string_view Ms4 =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Completes a generic type name with a string key and an object value argument, each qualified by
// its assembly; the prefix must already carry the arity, as in "Dictionary`2".
std::string Generic(std::string_view prefix, std::string_view tail = "") {
    std::string s(prefix);
    s += "[[System.String, ";
    s += Ms4;
    s += "],[System.Object, ";
    s += Ms4;
    s += "]]";
    s += tail;
    return s;
}

class Out {
public:
    void U8(uint8_t b) { bytes.push_back(b); }
    void I32(int32_t v) { Fixed(static_cast<uint32_t>(v), 4); }
    void I64(int64_t v) { Fixed(static_cast<uint64_t>(v), 8); }
    // Copies the bit pattern rather than converting the number, so a value such as -0.0 or a NaN
    // keeps its exact bits.
    void F32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Fixed(bits, 4);
    }
    // The length prefix counts bytes, not characters, and holds 7 bits per byte, lowest first,
    // with the high bit set while more follow: 300 becomes 0xAC 0x02. The loop tests at its end so
    // that an empty string still writes its single 0 byte.
    void Lps(std::string_view s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }

    Bytes bytes;

private:
    // Writes the low n bytes, least significant first, whatever the byte order of the host;
    // shifting an unsigned value keeps negative inputs well defined.
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Record codes and primitive type codes are separate sets that overlap (8 is both
// RecPrimitiveTyped and PrimInt32), so the position in the stream decides which is meant.
enum : uint8_t {
    RecClassWithId = 1,
    RecSystemClass = 4,
    RecString = 6,
    RecBinaryArray = 7,
    RecPrimitiveTyped = 8,
    RecReference = 9,
    RecMessageEnd = 11,
    RecArrayPrimitive = 15,
    PrimByte = 2,
    PrimInt32 = 8,
    PrimInt64 = 9,
    PrimSingle = 11,
};

// Names object 1 as the root, which is why whatever follows must give its top object the id 1.
// SavePrefs recognizes an unencrypted stream by these same 17 bytes.
void Header(Out& o) {
    o.U8(0);
    o.I32(1);
    o.I32(-1);
    o.I32(1);
    o.I32(0);
}

// Describes a one-member class and stops before the member's value; the caller must write the raw
// number straight after, in the width that prim announces.
void Boxed(Out& o, const char* type, uint8_t prim) {
    o.U8(RecSystemClass);
    o.I32(1);
    o.Lps(type);
    o.I32(1);
    o.Lps("m_value");
    o.U8(0);
    o.U8(prim);
}

void ByteArray(Out& o, int32_t id, const Bytes& b) {
    o.U8(RecArrayPrimitive);
    o.I32(id);
    o.I32(static_cast<int32_t>(b.size()));
    o.U8(PrimByte);
    o.Raw(b);
}

void TopScalar(Out& o, const NrbfScalar& v) {
    std::visit(
        [&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) {
                o.U8(RecString);
                o.I32(1);
                o.Lps(x);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                Boxed(o, "System.Int32", PrimInt32);
                o.I32(x);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                Boxed(o, "System.Int64", PrimInt64);
                o.I64(x);
            } else if constexpr (std::is_same_v<T, float>) {
                Boxed(o, "System.Single", PrimSingle);
                o.F32(x);
            } else {
                ByteArray(o, 1, x);
            }
        },
        v);
}

// Ids are fixed for the dictionary (1), its comparer (2) and the pair array (3); pairs and their
// contents count on from 4.
void Dictionary(Out& o, const NrbfDictionary& d) {
    const std::string comparer =
        std::string("System.Collections.Generic.GenericEqualityComparer`1[[System.String, ") +
        std::string(Ms4) + "]]";
    const std::string pair = Generic("System.Collections.Generic.KeyValuePair`2");
    // A dictionary that never had buckets stores no pairs at all.
    const bool hasPairs = d.HashSize() != 0;

    o.U8(RecSystemClass);
    o.I32(1);
    o.Lps(Generic("System.Collections.Generic.Dictionary`2"));
    // The count must equal the number of names, kinds and values written below, so each of those
    // steps tests hasPairs again.
    o.I32(hasPairs ? 4 : 3);
    o.Lps("Version");
    o.Lps("Comparer");
    o.Lps("HashSize");
    if (hasPairs) o.Lps("KeyValuePairs");
    // One kind per member, in the order of the names. The details follow in that same order: a
    // type code for a primitive, a class name for a system class.
    o.U8(0);  // Primitive
    o.U8(3);  // SystemClass
    o.U8(0);
    if (hasPairs) o.U8(3);
    o.U8(PrimInt32);
    o.Lps(comparer);
    o.U8(PrimInt32);
    if (hasPairs) o.Lps(pair + "[]");
    // The member values, again in name order. The comparer and the pairs are only references here;
    // their records come next under ids 2 and 3.
    o.I32(d.Version());
    o.U8(RecReference);
    o.I32(2);
    o.I32(d.HashSize());
    if (hasPairs) {
        o.U8(RecReference);
        o.I32(3);
    }

    o.U8(RecSystemClass);
    o.I32(2);
    o.Lps(comparer);
    // The comparer has no members, so neither kinds nor values follow its name.
    o.I32(0);
    if (!hasPairs) return;

    const auto entries = d.Entries();
    o.U8(RecBinaryArray);
    o.I32(3);
    o.U8(0);  // single
    o.I32(1);
    o.I32(static_cast<int32_t>(entries.size()));
    o.U8(3);
    o.Lps(pair);

    // One id counter in writing order; the pairs are value types, so their ids are negative.
    int32_t next = 4;
    int32_t firstPair = 0;
    std::vector<std::pair<int32_t, const Bytes*>> deferred;
    for (const auto& [key, value] : entries) {
        // The sign changes but the counter is shared: with string values the first pair is -4, its
        // key 5, its value 6, and the next pair -7.
        const int32_t id = -(next++);
        // Only the first pair carries the class layout; later ones name its id instead. Zero can
        // mark "none yet" because pair ids start at -4.
        if (firstPair == 0) {
            firstPair = id;
            o.U8(RecSystemClass);
            o.I32(id);
            o.Lps(pair);
            o.I32(2);
            o.Lps("key");
            o.Lps("value");
            o.U8(1);  // String
            o.U8(2);  // Object
        } else {
            o.U8(RecClassWithId);
            o.I32(id);
            o.I32(firstPair);
        }
        o.U8(RecString);
        o.I32(next++);
        o.Lps(key);
        std::visit(
            [&](auto&& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    o.U8(RecString);
                    o.I32(next++);
                    o.Lps(x);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    // An inline number takes no id, so after pair -4 and key 5 the next pair is
                    // -6.
                    o.U8(RecPrimitiveTyped);
                    o.U8(PrimInt32);
                    o.I32(x);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    o.U8(RecPrimitiveTyped);
                    o.U8(PrimInt64);
                    o.I64(x);
                } else if constexpr (std::is_same_v<T, float>) {
                    o.U8(RecPrimitiveTyped);
                    o.U8(PrimSingle);
                    o.F32(x);
                } else {
                    // Arrays are written by reference, after the object that holds them.
                    o.U8(RecReference);
                    // Reserves the id now and remembers the array. The pointer refers to an
                    // element of entries, which must stay unchanged until the deferred loop below
                    // has run.
                    o.I32(next);
                    deferred.emplace_back(next++, &x);
                }
            },
            value);
    }
    // Writes the arrays in the order their ids were reserved, each under the id its pair already
    // refers to.
    for (const auto& [id, bytes] : deferred) ByteArray(o, id, *bytes);
}

}  // namespace

Bytes NrbfWriter::Write(const NrbfScalar& value) {
    Out o;
    Header(o);
    TopScalar(o, value);
    o.U8(RecMessageEnd);
    // A member is not moved implicitly on return; without the move the whole buffer would be
    // copied.
    return std::move(o.bytes);
}

Bytes NrbfWriter::Write(const NrbfValue& value) {
    if (const auto* d = std::get_if<NrbfDictionary>(&value)) {
        Out o;
        Header(o);
        Dictionary(o, *d);
        o.U8(RecMessageEnd);
        return std::move(o.bytes);
    }
    return std::visit(
        [](auto&& x) -> Bytes {
            // This branch never runs, since dictionaries returned above, but std::visit must
            // compile for each alternative and an NrbfScalar cannot be made from a dictionary.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, NrbfDictionary>) {
                return {};
            } else {
                return Write(NrbfScalar(x));
            }
        },
        value);
}

}  // namespace Tollvane
