/*
 * Encrypts and decrypts with AES-256-CBC and hashes with SHA-256 through OpenSSL. Both public
 * cipher functions go through detail::Aes256Cbc, which checks the sizes, sets up a context, feeds
 * the input in pieces and finishes the last block. Wrong key or IV sizes and a failed setup throw,
 * while input that the cipher rejects gives nullopt.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/crypto/CryptoDetail.h"

namespace engine::crypto {
namespace {

constexpr size_t KeySize = 32;
constexpr size_t BlockSize = 16;
// EVP takes int lengths; larger inputs go through in pieces.
constexpr size_t MaxChunk = size_t{1} << 30;

// Lets unique_ptr free the context on every return and throw.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter span has to be
// stopped before the cipher is set up.
void CheckSizes(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != KeySize)
        throw std::invalid_argument("AES-256-CBC key must be 32 bytes, got " +
                                    std::to_string(key.size()));
    if (iv.size() != BlockSize)
        throw std::invalid_argument("AES-256-CBC IV must be 16 bytes, got " +
                                    std::to_string(iv.size()));
}

}  // namespace

namespace detail {

std::optional<Bytes> Aes256Cbc(bool encrypt, bool padding, std::span<const uint8_t> key,
                               std::span<const uint8_t> iv, std::span<const uint8_t> input) {
    CheckSizes(key, iv);
    // Without padding, or when decrypting, only whole blocks are valid; decided here so a
    // damaged length never reaches the cipher.
    if ((!encrypt || !padding) && input.size() % BlockSize != 0) return std::nullopt;
    // Zero passes the whole-block test above, but padded cipher text has at least one block: even
    // empty input encrypts to 16 bytes.
    if (!encrypt && padding && input.empty()) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("AES-256-CBC: cannot create a cipher context");
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt ? 1 : 0,
                           nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) != 1) {
        ERR_clear_error();
        throw std::runtime_error("AES-256-CBC: cannot initialise the cipher");
    }

    // Padding adds at most one block: 16 bytes of input give 32 bytes of output.
    Bytes out(input.size() + BlockSize);
    size_t written = 0;
    // An input of 2.5 GiB takes three calls, of 1, 1 and 0.5 GiB.
    for (size_t at = 0; at < input.size(); at += MaxChunk) {
        const size_t n = std::min(MaxChunk, input.size() - at);
        int len = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &len, input.data() + at,
                             static_cast<int>(n)) != 1) {
            ERR_clear_error();
            return std::nullopt;
        }
        // Output is counted apart from input because the cipher may hold a block back; when
        // decrypting with padding, it keeps the last one for the final call.
        written += static_cast<size_t>(len);
    }
    // With padding, this step writes the last block when encrypting, and checks and strips the
    // padding when decrypting.
    int len = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &len) != 1) {
        // A bad padding lands here; the error queue is per thread and must not leak into
        // unrelated OpenSSL calls later.
        ERR_clear_error();
        return std::nullopt;
    }
    written += static_cast<size_t>(len);
    // Nine bytes of plain text get a 25-byte buffer, of which 16 are used.
    out.resize(written);
    return out;
}

}  // namespace detail

Bytes Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<const uint8_t> plain) {
    auto out = detail::Aes256Cbc(true, true, key, iv, plain);
    // Every input length is valid with padding on, so nullopt here means that OpenSSL itself
    // failed.
    if (!out) throw std::runtime_error("AES-256-CBC: encryption failed");
    return std::move(*out);
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> cipher) {
    return detail::Aes256Cbc(false, true, key, iv, cipher);
}

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> data) {
    std::array<uint8_t, 32> digest{};
    // An empty span may hold a null pointer; this gives the digest a real address to go with the
    // length of zero.
    static const uint8_t empty = 0;
    unsigned int len = 0;
    if (EVP_Digest(data.empty() ? &empty : data.data(), data.size(), digest.data(), &len,
                   EVP_sha256(), nullptr) != 1 ||
        len != digest.size()) {
        ERR_clear_error();
        throw std::runtime_error("SHA-256: digest failed");
    }
    return digest;
}

}  // namespace engine::crypto
