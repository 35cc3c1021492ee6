#pragma once
// The save store: one dictionary of values kept in the preference store as a single hex string
// under Preferences::StorageKey. Values that matter to the economy go encrypted under hashed
// keys (useCrypto); a few flags stay in the clear. Every Set and DeleteKey counts one change in
// "version". Main thread only.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/NrbfDictionary.h"
#include "profile/Preferences.h"

namespace Tollvane {

// A stored value of another kind than asked for, or one that does not decrypt or read.
class SavePrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SavePrefs {
public:
    // Loads the store once; later calls do nothing. A stored string that cannot be read is kept
    // aside in the data folder (a warning names the copy) and the store starts empty. Malformed
    // cipher or store settings throw: the game must not start with them.
    static void Init();
    static bool Initialized();
    // Writes the whole dictionary to the preference store.
    static void Save();

    static int64_t Version();
    static bool HasKey(const std::string& key, bool useCrypto = false);

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0, bool useCrypto = false);
    static float GetFloat(const std::string& key, float defaultValue = 0, bool useCrypto = false);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "",
                                 bool useCrypto = false);
    static void SetInt(const std::string& key, int32_t value, bool useCrypto = false);
    static void SetFloat(const std::string& key, float value, bool useCrypto = false);
    static void SetString(const std::string& key, const std::string& value, bool useCrypto = false);

    // Any kind the byte form holds (the game uses int64_t); stored as bytes, encrypted with
    // useCrypto.
    template <class T>
    static T Get(const std::string& key, const T& defaultValue, bool useCrypto = false) {
        const Bytes* stored = StoredBytes(key, useCrypto);
        if (!stored) return defaultValue;
        try {
            return Crypto::DeserializeFromBytes<T>(useCrypto ? Crypto::Decrypt(*stored) : *stored);
        } catch (const std::exception& e) {
            throw SavePrefsError("save key \"" + key + "\": " + e.what());
        }
    }
    template <class T>
    static void Set(const std::string& key, const T& value, bool useCrypto = false) {
        Bytes form = Crypto::SerializeToBytes(value);
        Put(key, useCrypto ? Crypto::Encrypt(form) : std::move(form), useCrypto);
    }

    static void DeleteKey(const std::string& key, bool useCrypto = false);
    // Clears the preference store and the dictionary, then adds the two counters at 0.
    static void DeleteAll();
    static void VersionIncr();

    // The dictionary key of a key as the game names it.
    static std::string StoreKey(const std::string& key, bool useCrypto);
    static const NrbfDictionary& Data();
    static const Preferences& Settings();
    // Reads a stored string (hex of the byte form of the dictionary); throws on any fault.
    static NrbfDictionary Decode(const std::string& stored);
    static std::string Encode(const NrbfDictionary& data);

    // Reads every value inside a stored dictionary as the game would (a byte value must decrypt,
    // or be a plain byte form, and read); the first fault, or none.
    static std::optional<std::string> CheckData(const NrbfDictionary& data);
    // The preference store's check of a file, as deep as the game reads it: the store string
    // decodes from hex, reads as a dictionary, and each of its values reads. Loads the store and
    // cipher settings (throws on malformed ones, like Init).
    static engine::PreferenceStore::Check StoreCheck();

    // Forgets everything, as at process start (tests, tools).
    static void Reset();

private:
    static const Bytes* StoredBytes(const std::string& key, bool useCrypto);
    static void Put(const std::string& key, NrbfScalar value, bool useCrypto);
};

}  // namespace Tollvane
