#pragma once
// Lower-level cipher access for tests of this folder: the padding can be switched off so the
// published block vectors can be checked as they stand.

#include <optional>
#include <span>

#include "platform/crypto/Crypto.h"

namespace engine::crypto::detail {

// None when the cipher rejects the input (bad length, bad padding).
std::optional<Bytes> Aes256Cbc(bool encrypt, bool padding, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv, std::span<const uint8_t> input);

}  // namespace engine::crypto::detail
