#pragma once
// A dictionary from string to object that keeps the bookkeeping .NET's generic dictionary
// keeps: the mutation count (Version), the bucket count (HashSize) and the slot order, where a
// removed slot is reused by the next add. Stored saves carry both numbers, so a store read and
// written back unchanged must give the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Tollvane {

using Bytes = std::vector<uint8_t>;
using NrbfScalar = std::variant<std::string, int32_t, int64_t, float, Bytes>;

class NrbfDictionary {
public:
    using Entry = std::pair<std::string, NrbfScalar>;

    NrbfDictionary() = default;
    // As a deserialized dictionary: buckets of hashSize (0: never added to), the entries
    // added in order, then the stored version. Throws std::invalid_argument on a duplicate key
    // or a negative size.
    static NrbfDictionary FromStored(int32_t version, int32_t hashSize, std::vector<Entry> entries);

    const NrbfScalar* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    // The indexer: adds or overwrites; both count as a mutation.
    void Set(const std::string& key, NrbfScalar value);
    // Throws std::invalid_argument when the key is already there.
    void Add(const std::string& key, NrbfScalar value);
    bool Remove(const std::string& key);
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(index_.size()); }
    int32_t Version() const { return version_; }
    int32_t HashSize() const { return hashSize_; }
    // Live entries in slot order (the order the dictionary enumerates and serializes).
    std::vector<Entry> Entries() const;

    bool operator==(const NrbfDictionary& other) const;

private:
    // .NET's Insert: overwrite in place, else the most recently freed slot, else a new one.
    void Insert(const std::string& key, NrbfScalar value);

    std::vector<std::optional<Entry>> slots_;
    std::vector<size_t> freeSlots_;  // most recently freed last: reused first
    std::unordered_map<std::string, size_t> index_;
    int32_t version_ = 0;
    int32_t hashSize_ = 0;
};

// The bucket count .NET picks when a full table of `count` entries grows.
int32_t NextHashSize(int32_t count);

}  // namespace Tollvane
