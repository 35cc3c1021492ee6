#pragma once
// The save store's cipher, key hashing and byte forms.
//
// The cipher key (B_KEY, 64 hex digits) and the IV (A_KEY, 32 hex digits, also the salt of key
// hashing) are build settings: the content file "Tollvane/Crypto/SecurityKey" (fields "CipherKey"
// and "KEY") holds the development values, and STICKFIRE_SAVE_KEY / STICKFIRE_SAVE_IV override
// them. Neither value is ever logged, printed or put into an error message.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "profile/NrbfReader.h"
#include "profile/NrbfValue.h"
#include "profile/NrbfWriter.h"

namespace Tollvane {

// Malformed cipher settings, a value that does not decrypt, a stream of another kind.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Crypto {
public:
    // Reads the settings once (later calls do nothing). Throws CryptoError naming the setting
    // that is malformed, or ContentError when the settings file is missing or unreadable.
    static void LoadSettings();
    // Replaces the settings (tests, tools). Same checks as LoadSettings.
    static void UseSettings(const std::string& cipherKeyHex, const std::string& ivHex);
    static void ResetSettings();

    // Hex of SHA-256 over the byte form of the string text + A_KEY.
    static std::string SHA256(const std::string& text);
    // AES-256-CBC with PKCS#7 padding under B_KEY and A_KEY; empty input comes back unchanged.
    // Decrypt throws CryptoError when the data does not decrypt (damaged, or another key).
    static Bytes Encrypt(std::span<const uint8_t> bytes);
    static Bytes Decrypt(std::span<const uint8_t> bytes);

    // Two lower-case digits per byte, high nibble first.
    static std::string ConvertToHex(std::span<const uint8_t> bytes);
    // Throws std::invalid_argument on odd length or a character outside 0-9 and a-f.
    static Bytes ConvertFromHex(std::string_view text);

    template <class T>
    static Bytes SerializeToBytes(const T& value) {
        return NrbfWriter::Write(NrbfValue(value));
    }
    // Throws NrbfError on a bad stream and CryptoError when it holds another kind than T.
    template <class T>
    static T DeserializeFromBytes(std::span<const uint8_t> bytes) {
        NrbfValue v = NrbfReader::Read(bytes);
        if (auto* x = std::get_if<T>(&v)) return std::move(*x);
        throw CryptoError(std::string("the stored value is ") + KindName(v) + ", expected " +
                          KindName(NrbfValue(T{})));
    }
};

}  // namespace Tollvane
