#pragma once
// AES-256-CBC with PKCS#7 padding and SHA-256, over OpenSSL 3's EVP interface.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<uint8_t>;

// key: 32 bytes, iv: 16 bytes; both functions throw std::invalid_argument on other sizes.
Bytes Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<const uint8_t> plain);
// None when the cipher text has a bad length or bad padding (a wrong key, damaged data).
std::optional<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> cipher);

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> data);
inline std::array<uint8_t, 32> Sha256(const std::string& text) {
    return Sha256(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine::crypto
