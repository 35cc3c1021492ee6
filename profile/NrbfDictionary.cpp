/*
 * Mimics how .NET's generic dictionary counts mutations, grows its bucket count and reuses slots,
 * without keeping real buckets. Entries live in slots_, index_ maps a key to its slot, and
 * freeSlots_ lists the emptied slots, so these three must change together. Adds and overwrites all
 * pass through Insert, while Remove leaves a hole that a later Insert fills.
 */
#include "profile/NrbfDictionary.h"

#include <stdexcept>

namespace Tollvane {
namespace {

// .NET's table of bucket counts; sizes past it are found the same way .NET finds them.
constexpr int32_t Primes[] = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
constexpr int32_t HashPrime = 101;
constexpr int32_t MaxPrimeArrayLength = 0x7FEFFFFD;

bool IsPrime(int64_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

// Takes the smallest listed prime not below min, so 0 gives 3 and 6 gives 7. Past 7199369 it walks
// the odd numbers from min, passing over primes p where p - 1 is a multiple of 101.
int32_t GetPrime(int64_t min) {
    for (int32_t p : Primes)
        if (p >= min) return p;
    for (int64_t i = min | 1; i < INT32_MAX; i += 2)
        if (IsPrime(i) && (i - 1) % HashPrime != 0) return static_cast<int32_t>(i);
    return static_cast<int32_t>(min);
}

int32_t Bump(int32_t v) {
    // .NET's counter is unchecked: it wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
}

}  // namespace

int32_t NextHashSize(int32_t count) {
    // Widened to 64 bits because doubling a large int32 count would overflow. A full table of 3
    // asks for 6 and gets 7.
    const int64_t doubled = 2 * static_cast<int64_t>(count);
    if (doubled > MaxPrimeArrayLength && count < MaxPrimeArrayLength) return MaxPrimeArrayLength;
    return GetPrime(doubled);
}

NrbfDictionary NrbfDictionary::FromStored(int32_t version, int32_t hashSize,
                                          std::vector<Entry> entries) {
    if (hashSize < 0) throw std::invalid_argument("negative HashSize " + std::to_string(hashSize));
    if (hashSize == 0 && !entries.empty())
        throw std::invalid_argument("HashSize 0 with " + std::to_string(entries.size()) +
                                    " entries");
    NrbfDictionary d;
    d.hashSize_ = hashSize;
    for (auto& [key, value] : entries) {
        if (d.index_.count(key)) throw std::invalid_argument("duplicate key \"" + key + "\"");
        d.Insert(key, std::move(value));
    }
    // Set last, because the Insert calls above bump version_.
    d.version_ = version;
    return d;
}

// The pointer leads into slots_, so it dangles once an append reallocates the vector, the key is
// removed or the dictionary is cleared.
const NrbfScalar* NrbfDictionary::Find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &slots_[it->second]->second;
}

void NrbfDictionary::Set(const std::string& key, NrbfScalar value) {
    Insert(key, std::move(value));
}

void NrbfDictionary::Add(const std::string& key, NrbfScalar value) {
    if (index_.count(key)) throw std::invalid_argument("duplicate key \"" + key + "\"");
    Insert(key, std::move(value));
}

void NrbfDictionary::Insert(const std::string& key, NrbfScalar value) {
    // The first insertion picks the starting bucket count, GetPrime(0), which is 3.
    if (hashSize_ == 0) hashSize_ = GetPrime(0);
    if (auto it = index_.find(key); it != index_.end()) {
        slots_[it->second]->second = std::move(value);
        version_ = Bump(version_);
        return;
    }
    size_t slot;
    // Filling a hole leaves slots_.size() unchanged, so this path needs no growth check.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[slot].emplace(key, std::move(value));
    } else {
        // No holes are left here, so slots_.size() equals the live count. With 3 buckets, the
        // fourth entry raises hashSize_ to 7.
        if (static_cast<int64_t>(slots_.size()) >= hashSize_)
            hashSize_ = NextHashSize(static_cast<int32_t>(slots_.size()));
        slot = slots_.size();
        slots_.emplace_back(std::in_place, key, std::move(value));
    }
    index_.emplace(key, slot);
    version_ = Bump(version_);
}

bool NrbfDictionary::Remove(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    slots_[it->second].reset();
    freeSlots_.push_back(it->second);
    index_.erase(it);
    version_ = Bump(version_);
    return true;
}

void NrbfDictionary::Clear() {
    // .NET tests its slot high-water mark here, not the live count.
    if (slots_.empty()) return;
    // hashSize_ is kept, so a cleared dictionary does not shrink. Removing all entries one by one
    // leaves holes in slots_, so clearing after that still counts as a mutation.
    slots_.clear();
    freeSlots_.clear();
    index_.clear();
    version_ = Bump(version_);
}

std::vector<NrbfDictionary::Entry> NrbfDictionary::Entries() const {
    std::vector<Entry> out;
    out.reserve(index_.size());
    for (const auto& s : slots_)
        if (s) out.push_back(*s);
    return out;
}

// Compares the live entries in slot order; holes left by Remove play no part.
bool NrbfDictionary::operator==(const NrbfDictionary& other) const {
    return version_ == other.version_ && hashSize_ == other.hashSize_ &&
           Entries() == other.Entries();
}

}  // namespace Tollvane
