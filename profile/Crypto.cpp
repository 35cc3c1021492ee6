/*
 * Encrypts and decrypts saved bytes, hashes texts and converts bytes to and from hex. Hashing and
 * the cipher share one process-wide set of settings, fetched through Loaded, which reads them on
 * first use from the environment or the content file. New settings enter through Apply, which
 * parses both texts before it replaces the shared state. The hex conversions need no settings.
 */
#include "profile/Crypto.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/crypto/Crypto.h"

namespace Tollvane {
namespace {

constexpr const char* SettingsPath = "Tollvane/Crypto/SecurityKey";

// ivText is kept beside iv because hashing appends the hex digits themselves, not the 16 bytes
// they stand for.
struct Settings {
    bool loaded = false;
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> iv{};
    std::string ivText;  // A_KEY as text: the salt of key hashing
};

Settings& State() {
    static Settings s;
    return s;
}

// Upper-case A-F gives -1 as well, so the settings and ConvertFromHex accept lower-case digits
// alone.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The message names the setting and what is wrong with it, never its value.
template <size_t N>
std::array<uint8_t, N> ParseSetting(const std::string& text, const std::string& what) {
    const std::string form =
        what + " must be " + std::to_string(2 * N) + " hexadecimal digits (0-9, a-f)";
    // The length is checked first so that the loop can read 2 * i + 1 without running past the
    // end.
    if (text.size() != 2 * N)
        throw CryptoError(form + "; it has " + std::to_string(text.size()) + " characters");
    std::array<uint8_t, N> out{};
    for (size_t i = 0; i < N; ++i) {
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) throw CryptoError(form + "; it has a character outside 0-9, a-f");
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return out;
}

void Apply(const std::string& keyText, const std::string& keyWhat, const std::string& ivText,
           const std::string& ivWhat) {
    // Filled aside: if either text is malformed, ParseSetting throws and the previous settings
    // stay whole.
    Settings s;
    s.key = ParseSetting<32>(keyText, keyWhat);
    s.iv = ParseSetting<16>(ivText, ivWhat);
    s.ivText = ivText;
    s.loaded = true;
    State() = std::move(s);
    // Should one ever slip into a message, the log masks it.
    engine::Log::AddSecret(keyText);
    engine::Log::AddSecret(ivText);
}

const Settings& Loaded() {
    Crypto::LoadSettings();
    return State();
}

}  // namespace

void Crypto::LoadSettings() {
    // Settings given through UseSettings count as loaded too, so the environment and the file are
    // ignored until ResetSettings.
    if (State().loaded) return;
    const char* envKey = std::getenv("STICKFIRE_SAVE_KEY");
    const char* envIv = std::getenv("STICKFIRE_SAVE_IV");
    std::optional<engine::Json> file;
    // The file is read only when a variable is unset, and once even if both fields come from it.
    // The sources can mix: a key from the environment with an IV from the file.
    auto fromFile = [&](const char* field) {
        if (!file) file = engine::Resources::LoadJson(SettingsPath);
        if (!file->is_object() || !file->contains(field) || !(*file)[field].is_string())
            throw engine::ContentError(std::string("content file \"") + SettingsPath +
                                       "\": field \"" + field + "\" must be a string");
        return (*file)[field].get<std::string>();
    };
    std::string key, keyWhat, iv, ivWhat;
    if (envKey) {
        key = envKey;
        keyWhat = "the save cipher key STICKFIRE_SAVE_KEY";
    } else {
        key = fromFile("CipherKey");
        keyWhat = std::string("the save cipher key (field \"CipherKey\" of ") + SettingsPath + ")";
    }
    if (envIv) {
        iv = envIv;
        ivWhat = "the save cipher IV STICKFIRE_SAVE_IV";
    } else {
        iv = fromFile("KEY");
        ivWhat = std::string("the save cipher IV (field \"KEY\" of ") + SettingsPath + ")";
    }
    Apply(key, keyWhat, iv, ivWhat);
}

void Crypto::UseSettings(const std::string& cipherKeyHex, const std::string& ivHex) {
    Apply(cipherKeyHex, "the save cipher key", ivHex, "the save cipher IV");
}

void Crypto::ResetSettings() {
    State() = Settings{};
}

std::string Crypto::SHA256(const std::string& text) {
    // The hash covers the serialized string, not its raw characters, so a change to the writer's
    // output or to the IV changes the digest of the same text.
    const Bytes form = SerializeToBytes(text + Loaded().ivText);
    const auto digest = engine::crypto::Sha256(form);
    return ConvertToHex(digest);
}

Bytes Crypto::Encrypt(std::span<const uint8_t> bytes) {
    // Returns before Loaded, so empty input needs no settings. Other input is padded up to the
    // next multiple of 16: 15 bytes become 16, and 16 become 32.
    if (bytes.empty()) return {};
    const Settings& s = Loaded();
    return engine::crypto::Aes256CbcEncrypt(s.key, s.iv, bytes);
}

Bytes Crypto::Decrypt(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return {};
    const Settings& s = Loaded();
    auto plain = engine::crypto::Aes256CbcDecrypt(s.key, s.iv, bytes);
    if (!plain)
        throw CryptoError(
            "the value does not decrypt (it is damaged, or was written under "
            "another key)");
    return std::move(*plain);
}

std::string Crypto::ConvertToHex(std::span<const uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

Bytes Crypto::ConvertFromHex(std::string_view text) {
    if (text.size() % 2 != 0)
        throw std::invalid_argument("The binary key cannot have an odd number of digits");
    Bytes out(text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) {
            static constexpr char digits[] = "0123456789abcdef";
            const auto c = static_cast<unsigned char>(text[i]);
            // Printable ASCII is shown as itself, other bytes by value: a newline reads as byte
            // 0x0a.
            const std::string shown =
                c >= 0x20 && c < 0x7F ? std::string("'") + static_cast<char>(c) + "'"
                                      : std::string("byte 0x") + digits[c >> 4] + digits[c & 15];
            throw std::invalid_argument("hexadecimal text has " + shown + " at position " +
                                        std::to_string(i) + "; only 0-9 and a-f are allowed");
        }
        // An even position sets the high half and the odd one after it adds the low half: "a3"
        // gives 160, then 160 | 3 = 163.
        out[i / 2] = static_cast<uint8_t>(i % 2 ? out[i / 2] | d : d << 4);
    }
    return out;
}

}  // namespace Tollvane
