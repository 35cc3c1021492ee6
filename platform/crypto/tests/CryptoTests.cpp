/*
 * Checks the cipher and the hash against published vectors, then the padding rules, damaged input
 * and wrong sizes. The vectors use the detail function with padding off, because they contain bare
 * blocks; most other tests go through the public functions. Key, IV and messages are fixed, so
 * each run sees the same bytes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoDetail.h"

namespace engine::crypto {
namespace {

// Reads two digits per byte, so "0a10" gives 0x0a and 0x10; a single digit left at the end is
// dropped.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, so 0xa5 becomes "a5". Comparing text also makes a failed check
        // readable.
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt) and F.2.6 (CBC-AES256.Decrypt).
const Bytes kKey = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = Hex("000102030405060708090a0b0c0d0e0f");
// Four blocks of 16 bytes, and the cipher text below has the same length because the vectors carry
// no padding.
const Bytes kPlain =
    Hex("6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher =
    Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"
        "9cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461"
        "b2eb05e2c39be9fcda6c19078c6a9d1b");

TEST(Aes256Cbc, NistVectorsWithoutPadding) {
    auto enc = detail::Aes256Cbc(true, false, kKey, kIv, kPlain);
    ASSERT_TRUE(enc);
    EXPECT_EQ(ToHex(*enc), ToHex(kCipher));
    auto dec = detail::Aes256Cbc(false, false, kKey, kIv, kCipher);
    ASSERT_TRUE(dec);
    EXPECT_EQ(ToHex(*dec), ToHex(kPlain));
}

TEST(Aes256Cbc, PaddedFormAddsOneBlockAfterTheNistBlocks) {
    Bytes enc = Aes256CbcEncrypt(kKey, kIv, kPlain);
    // The input of 64 bytes already ends on a block boundary, so the padding takes a whole block
    // and the result has 80 bytes.
    ASSERT_EQ(enc.size(), kPlain.size() + 16);
    // In CBC a block depends on those before it and not on those after, so the extra padding block
    // leaves the first 64 bytes equal to the vector.
    EXPECT_EQ(ToHex(std::span(enc).first(64)), ToHex(kCipher));
    auto dec = Aes256CbcDecrypt(kKey, kIv, enc);
    ASSERT_TRUE(dec);
    EXPECT_EQ(*dec, kPlain);
}

TEST(Aes256Cbc, RoundTripsEveryLengthAroundTheBlockSize) {
    // Lengths 0 to 33 reach both sides of the block boundaries at 16 and 32.
    for (size_t n = 0; n <= 33; ++n) {
        Bytes plain(kPlain.begin(), kPlain.begin() + static_cast<long>(std::min(n, kPlain.size())));
        plain.resize(n, 0x10);  // bytes that look like padding must survive too
        Bytes enc = Aes256CbcEncrypt(kKey, kIv, plain);
        // 15 bytes give 16, 16 bytes give 32 and 33 bytes give 48.
        EXPECT_EQ(enc.size(), (n / 16 + 1) * 16) << n;
        auto dec = Aes256CbcDecrypt(kKey, kIv, enc);
        ASSERT_TRUE(dec) << n;
        EXPECT_EQ(*dec, plain) << n;
    }
}

TEST(Aes256Cbc, EmptyInputEncryptsToOnePaddingBlock) {
    Bytes enc = Aes256CbcEncrypt(kKey, kIv, {});
    ASSERT_EQ(enc.size(), 16u);
    // With padding off the padding bytes stay in the output: sixteen bytes, each holding the count
    // 0x10.
    auto raw = detail::Aes256Cbc(false, false, kKey, kIv, enc);
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, Bytes(16, 0x10));
    auto dec = Aes256CbcDecrypt(kKey, kIv, enc);
    ASSERT_TRUE(dec);
    // An empty text comes back as an empty value, which differs from the nullopt of a failure.
    EXPECT_TRUE(dec->empty());
}

TEST(Aes256Cbc, DamagedCipherTextOrWrongKeyGivesNone) {
    // Nine bytes, so seven bytes of padding fill the single block.
    const Bytes plain = {'s', 'a', 'v', 'e', ' ', 'd', 'a', 't', 'a'};
    const Bytes good = Aes256CbcEncrypt(kKey, kIv, plain);  // one block
    const Bytes twoBlocks = Aes256CbcEncrypt(kKey, kIv, kPlain);

    Bytes wrongKey = kKey;
    wrongKey[0] ^= 0x01;
    // Flipping a byte of the block before the last flips the same byte of the padding.
    Bytes flipped = twoBlocks;
    // The text has 80 bytes, so this is byte 63, the last of the fourth block. It turns the last
    // padding byte from 0x10 into 0x11, more than a block can hold.
    flipped[flipped.size() - 17] ^= 0x01;
    // 15 bytes here and 17 in the next case: both fail the whole-block test before any decryption.
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes extended = good;
    extended.push_back(0);

    struct Case {
        const char* name;
        Bytes key;
        Bytes cipher;
    } cases[] = {
        {"wrong key", wrongKey, good},
        {"padding byte flipped", kKey, flipped},
        {"truncated", kKey, truncated},
        {"one byte too many", kKey, extended},
        {"empty", kKey, {}},
        {"padding block alone", kKey, Bytes(16, 0)},
    };
    // The name is printed with a failure, as all cases share this line.
    for (const auto& c : cases) EXPECT_FALSE(Aes256CbcDecrypt(c.key, kIv, c.cipher)) << c.name;
    // The same inputs keep working afterwards: no OpenSSL error state leaks between calls.
    EXPECT_TRUE(Aes256CbcDecrypt(kKey, kIv, good));
}

TEST(Aes256Cbc, WrongKeyOrIvSizeThrows) {
    // One byte short each; the IV of 17 bytes below covers the other side.
    const Bytes shortKey(31, 0), shortIv(15, 0);
    EXPECT_THROW(Aes256CbcEncrypt(shortKey, kIv, kPlain), std::invalid_argument);
    EXPECT_THROW(Aes256CbcEncrypt(kKey, shortIv, kPlain), std::invalid_argument);
    // The cipher text has whole blocks, so the key size alone is at fault. A wrong size is a
    // caller's mistake and throws, unlike damaged data, which gives nullopt.
    EXPECT_THROW(Aes256CbcDecrypt(shortKey, kIv, kCipher), std::invalid_argument);
    EXPECT_THROW(Aes256CbcDecrypt(kKey, Bytes(17, 0), kCipher), std::invalid_argument);
}

TEST(Sha256, FipsVectors) {
    struct Case {
        std::string message, digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToHex(Sha256(c.message)), c.digest) << '"' << c.message << '"';
        // Runs the same message through the span overload too; the empty message also covers
        // hashing a view of length zero.
        const Bytes bytes(c.message.begin(), c.message.end());
        EXPECT_EQ(ToHex(Sha256(std::span<const uint8_t>(bytes))), c.digest);
    }
}

}  // namespace
}  // namespace engine::crypto
