/*
 * Holds the save as one dictionary in memory, which Init fills from a hex string in the preference
 * store and Save encodes back into it. Access goes through Live, which throws before Init, and
 * StoreKey, which may replace a key by its hash. Plain values sit in the dictionary under their
 * own kind, while encrypted ones are byte arrays that are decrypted and deserialized on reading.
 * Put, DeleteKey and the plain setters also raise the version counter kept in the same dictionary.
 */
#include "profile/SavePrefs.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/DurableFile.h"
#include "platform/prefs/PreferenceStore.h"

namespace Tollvane {
namespace fs = std::filesystem;
namespace {

// The state shared by all of SavePrefs; preferences and data mean something only once initialized
// is true.
struct Store {
    bool initialized = false;
    Preferences preferences;
    NrbfDictionary data;
};

Store& S() {
    static Store s;
    return s;
}

Store& Live() {
    if (!S().initialized) throw std::logic_error("SavePrefs used before SavePrefs::Init");
    return S();
}

// The storage key names the copy, so only plain characters of it reach the file system.
std::string SafeFileStem(const std::string& key) {
    // Replaces characters rather than dropping them, so "a/b.c" gives "a_b_c"; an empty key gets a
    // fixed stem and a long one is cut to 64 characters.
    std::string out;
    for (char c : key)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    return out.empty() ? "SavePrefs" : out.substr(0, 64);
}

// Keeps a damaged store string beside the preference file, so that a tool can still recover
// what it holds after the next Save replaces it.
std::optional<fs::path> KeepAside(const std::string& text, const std::string& storageKey) {
    const fs::path folder = engine::PreferenceStore::Current().File().parent_path();
    return engine::KeepTextAside(folder, SafeFileStem(storageKey), ".txt", text);
}

// Tests for the 17 header bytes that NrbfWriter puts first, which tells a plain stream from an
// encrypted one.
bool LooksLikeStream(const Bytes& b) {
    static const uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    return b.size() >= sizeof header && std::equal(std::begin(header), std::end(header), b.begin());
}

// A counter of another kind (a hand-edited store, say) would make every change throw; it is
// brought to its kind, keeping its number when it has one.
template <class T>
void RepairCounter(NrbfDictionary& data, const std::string& key) {
    const NrbfScalar* v = data.Find(key);
    // A missing counter is left missing: Version reads it as 0 and the next change creates it.
    if (!v || std::holds_alternative<T>(*v)) return;
    T value = 0;
    const char* kept = "reset to 0";
    // Compares in the stored value's own type, before any narrowing. An int64 of 5000000000 does
    // not fit an int32 counter, so that counter is reset to 0; an int64 of 7 stays 7.
    auto fits = [](auto x) {
        return x >= static_cast<decltype(x)>(std::numeric_limits<T>::min()) &&
               x <= static_cast<decltype(x)>(std::numeric_limits<T>::max());
    };
    if (const auto* i = std::get_if<int32_t>(v)) {
        value = static_cast<T>(*i);
        kept = "its value kept";
    } else if (const auto* l = std::get_if<int64_t>(v); l && fits(*l)) {
        value = static_cast<T>(*l);
        kept = "its value kept";
    }
    // Must run before Set, because v points at the entry that Set replaces and the message names
    // its old kind.
    engine::Log::Warning("SavePrefs: the counter \"" + key + "\" holds " + KindName(*v) +
                         "; repaired to " + KindName(NrbfScalar(T{})) + ", " + kept);
    data.Set(key, value);
}

// The number types matter: Version accepts only an int64 under VersionKey, and RepairCounter
// expects an int32 under GlobalVersionKey.
void Fresh(NrbfDictionary& d, const Preferences& p) {
    d = NrbfDictionary();
    d.Set(p.GlobalVersionKey, int32_t{0});
    d.Set(p.VersionKey, int64_t{0});
}

// Demands the exact kind and converts nothing, so an int32 read as an int64 throws. The result
// refers into v and lives no longer than it.
template <class T>
const T& As(const NrbfScalar& v, const std::string& key) {
    if (auto* x = std::get_if<T>(&v)) return *x;
    throw SavePrefsError("save key \"" + key + "\" holds " + KindName(v) + ", expected " +
                         KindName(NrbfScalar(T{})));
}

// The default covers only an absent key. An entry of the wrong kind, or one that fails to decrypt
// or deserialize, throws instead of passing for missing.
template <class T>
T GetTyped(const std::string& key, const T& defaultValue, bool useCrypto) {
    const NrbfScalar* v = Live().data.Find(SavePrefs::StoreKey(key, useCrypto));
    if (!v) return defaultValue;
    if (!useCrypto) return As<T>(*v, key);
    const Bytes& stored = As<Bytes>(*v, key);
    try {
        return Crypto::DeserializeFromBytes<T>(Crypto::Decrypt(stored));
    } catch (const std::exception& e) {
        // Rethrows with the caller's own key, since the entry itself may be stored under a hash.
        throw SavePrefsError("save key \"" + key + "\": " + e.what());
    }
}

// The plain path writes the dictionary directly, so it has to raise the version itself.
template <class T>
void SetTyped(const std::string& key, const T& value, bool useCrypto) {
    if (useCrypto) {
        SavePrefs::Set<T>(key, value, true);
    } else {
        Live().data.Set(SavePrefs::StoreKey(key, false), value);
        SavePrefs::VersionIncr();
    }
}

}  // namespace

void SavePrefs::Init() {
    Store& s = S();
    // Later calls do nothing, so unsaved changes survive them; only Reset makes a new load
    // possible.
    if (s.initialized) return;
    // Preferences come first because they name the stored entry to look for.
    s.preferences = Preferences::Load();
    Crypto::LoadSettings();

    const auto& values = engine::PreferenceStore::Current().Values();
    std::optional<NrbfDictionary> loaded;
    if (auto it = values.find(s.preferences.StorageKey); it != values.end()) {
        std::string text;
        try {
            const auto* str = std::get_if<std::string>(&it->second);
            if (!str) throw std::invalid_argument("the stored value is not text");
            // Copied before decoding so that the handler below still has the raw text to keep
            // aside when Decode throws.
            text = *str;
            loaded = Decode(text);
        } catch (const std::exception& e) {
            // The text is empty here when the stored value was not a string; a number is then kept
            // in its decimal form.
            if (text.empty()) {
                text = std::visit(
                    [](auto&& v) -> std::string {
                        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                            return v;
                        else
                            return std::to_string(v);
                    },
                    it->second);
            }
            const std::string head = "SavePrefs: the stored save \"" + s.preferences.StorageKey +
                                     "\" cannot be read (" + e.what() + ")";
            // A damaged save does not stop the start. The log level tells the outcomes apart: a
            // warning when a copy exists, an error when the old content could not be preserved.
            if (auto copy = KeepAside(text, s.preferences.StorageKey)) {
                engine::Log::Warning(head + "; kept it aside as " + copy->string() +
                                     "; starting with an empty profile");
            } else {
                engine::Log::Error(
                    head + "; could not keep a copy of it in " +
                    engine::PreferenceStore::Current().File().parent_path().string() +
                    "; starting with an empty profile");
            }
        }
    }
    // Only a loaded dictionary needs its counters repaired, and that must happen before use, since
    // Version would throw on a counter of another kind.
    if (loaded) {
        s.data = std::move(*loaded);
        RepairCounter<int64_t>(s.data, s.preferences.VersionKey);
        RepairCounter<int32_t>(s.data, s.preferences.GlobalVersionKey);
    } else {
        Fresh(s.data, s.preferences);
    }
    // Set last: if an earlier step throws, the store stays uninitialized and Init can be called
    // again. The helpers above take the dictionary as an argument because Live would still refuse
    // it.
    s.initialized = true;
}

bool SavePrefs::Initialized() {
    return S().initialized;
}

// Changes stay in memory until this call, which encodes the whole dictionary and replaces the
// previous string.
void SavePrefs::Save() {
    Store& s = Live();
    engine::PreferenceStore::Current().SetString(s.preferences.StorageKey, Encode(s.data));
}

// Undoes Encode: hex to bytes, bytes to a value, which must be a dictionary. It uses no shared
// state, so it also works before Init.
NrbfDictionary SavePrefs::Decode(const std::string& stored) {
    NrbfValue v = NrbfReader::Read(Crypto::ConvertFromHex(stored));
    if (auto* d = std::get_if<NrbfDictionary>(&v)) return std::move(*d);
    throw SavePrefsError(std::string("the store holds ") + KindName(v) + ", not a dictionary");
}

// Tries to read each non-empty byte array, decrypting it first unless it already starts with the
// stream header. Other kinds are skipped, and the first failure is returned as text; no value
// means that nothing failed.
std::optional<std::string> SavePrefs::CheckData(const NrbfDictionary& data) {
    for (const auto& [key, value] : data.Entries()) {
        const auto* b = std::get_if<Bytes>(&value);
        if (!b || b->empty()) continue;
        try {
            (void)NrbfReader::Read(LooksLikeStream(*b) ? *b : Crypto::Decrypt(*b));
        } catch (const std::exception& e) {
            // The key may be a hash; it names the entry without revealing anything.
            return "the value under \"" + key + "\" does not read (" + e.what() + ")";
        }
    }
    return std::nullopt;
}

// Loads the settings itself, so Init need not have run. The returned check captures only the
// storage key; it accepts a store without a save and reports other problems as text rather than
// throwing.
engine::PreferenceStore::Check SavePrefs::StoreCheck() {
    const Preferences prefs = Preferences::Load();
    Crypto::LoadSettings();
    return [storageKey = prefs.StorageKey](
               const engine::PreferenceStore::ValueMap& values) -> std::optional<std::string> {
        auto it = values.find(storageKey);
        if (it == values.end()) return std::nullopt;
        const auto* text = std::get_if<std::string>(&it->second);
        if (!text) return "the save \"" + storageKey + "\" is not text";
        try {
            return CheckData(Decode(*text));
        } catch (const std::exception& e) {
            return "the save \"" + storageKey + "\" does not read (" + e.what() + ")";
        }
    };
}

std::string SavePrefs::Encode(const NrbfDictionary& data) {
    return Crypto::ConvertToHex(NrbfWriter::Write(NrbfValue(data)));
}

int64_t SavePrefs::Version() {
    Store& s = Live();
    const NrbfScalar* v = s.data.Find(s.preferences.VersionKey);
    return v ? As<int64_t>(*v, s.preferences.VersionKey) : 0;
}

void SavePrefs::VersionIncr() {
    Store& s = Live();
    // A loaded store may lack the counter; it then starts again from 0.
    s.data.Set(s.preferences.VersionKey, Version() + 1);
}

// Hashes only when both the call and the settings ask for it. With hashing on, a key written with
// useCrypto is not found when read without it, so both sides must pass the same flag.
std::string SavePrefs::StoreKey(const std::string& key, bool useCrypto) {
    return useCrypto && Live().preferences.UseCryptoToKeys ? Crypto::SHA256(key) : key;
}

bool SavePrefs::HasKey(const std::string& key, bool useCrypto) {
    return Live().data.Contains(StoreKey(key, useCrypto));
}

int32_t SavePrefs::GetInt(const std::string& key, int32_t defaultValue, bool useCrypto) {
    return GetTyped<int32_t>(key, defaultValue, useCrypto);
}
float SavePrefs::GetFloat(const std::string& key, float defaultValue, bool useCrypto) {
    return GetTyped<float>(key, defaultValue, useCrypto);
}
std::string SavePrefs::GetString(const std::string& key, const std::string& defaultValue,
                                 bool useCrypto) {
    return GetTyped<std::string>(key, defaultValue, useCrypto);
}
void SavePrefs::SetInt(const std::string& key, int32_t value, bool useCrypto) {
    SetTyped<int32_t>(key, value, useCrypto);
}
void SavePrefs::SetFloat(const std::string& key, float value, bool useCrypto) {
    SetTyped<float>(key, value, useCrypto);
}
void SavePrefs::SetString(const std::string& key, const std::string& value, bool useCrypto) {
    SetTyped<std::string>(key, value, useCrypto);
}

// Returns null for an absent key but throws when the entry is not a byte array. The pointer leads
// into the live dictionary, so do not hold it across a change.
const Bytes* SavePrefs::StoredBytes(const std::string& key, bool useCrypto) {
    const NrbfScalar* v = Live().data.Find(StoreKey(key, useCrypto));
    return v ? &As<Bytes>(*v, key) : nullptr;
}

// Stores the value exactly as given; useCrypto affects only the key here, so encrypted content
// must be prepared by the caller.
void SavePrefs::Put(const std::string& key, NrbfScalar value, bool useCrypto) {
    Live().data.Set(StoreKey(key, useCrypto), std::move(value));
    VersionIncr();
}

// The version rises even when the key was not there.
void SavePrefs::DeleteKey(const std::string& key, bool useCrypto) {
    Live().data.Remove(StoreKey(key, useCrypto));
    VersionIncr();
}

// Clears the entire preference store, not only this save's entry. Live comes first, so a call
// before Init throws without deleting anything; both counters then restart at 0 in memory, and the
// save entry returns with the next Save.
void SavePrefs::DeleteAll() {
    Store& s = Live();
    engine::PreferenceStore::Current().DeleteAll();
    s.data.Clear();
    s.data.Set(s.preferences.VersionKey, int64_t{0});
    s.data.Set(s.preferences.GlobalVersionKey, int32_t{0});
}

const NrbfDictionary& SavePrefs::Data() {
    return Live().data;
}
const Preferences& SavePrefs::Settings() {
    return Live().preferences;
}

// Drops unsaved changes and returns to the state before Init. The store object is reassigned, not
// replaced, so references from Data and Settings still refer to it but now see empty data and
// default settings.
void SavePrefs::Reset() {
    S() = Store{};
}

}  // namespace Tollvane
