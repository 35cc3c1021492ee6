/*
 * Checks hex conversion, AES-256-CBC encryption, key hashing, settings loading and the typed byte
 * form against fixed expected results. Crypto keeps its settings as static state, so the fixture
 * installs a known key and IV before each test and clears them afterwards. Tests of loading first
 * reset that state, then load again, so that what they see comes from the environment or the
 * content settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Resources.h"
#include "profile/Crypto.h"

namespace Tollvane {
namespace {

// 64 hex digits give the 32-byte key AES-256 needs; the 32 digits of the IV give one 16-byte
// block.
constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

class CryptoTest : public ::testing::Test {
protected:
    void SetUp() override { Crypto::UseSettings(TestKey, TestIv); }
    // Environment variables belong to the whole process, so they are removed as well, or a later
    // LoadSettings would still read them.
    void TearDown() override {
        unsetenv("STICKFIRE_SAVE_KEY");
        unsetenv("STICKFIRE_SAVE_IV");
        Crypto::ResetSettings();
    }
};

TEST_F(CryptoTest, HexRoundTripsAndRejectsWhatIsNotLowerCaseHex) {
    // Holds each byte value once, in order, so the round trip below covers every possible digit
    // pair.
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    const std::string hex = Crypto::ConvertToHex(all);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(hex.size() - 4), "feff");
    EXPECT_EQ(Crypto::ConvertFromHex(hex), all);
    EXPECT_TRUE(Crypto::ConvertFromHex("").empty());

    struct Bad {
        std::string text;
        std::string message;
    };
    // The case with a zero byte passes its length explicitly, since a plain C string would end
    // before that byte.
    const Bad bad[] = {
        {"abc", "The binary key cannot have an odd number of digits"},
        {"0g", "hexadecimal text has 'g' at position 1; only 0-9 and a-f are allowed"},
        {"AB", "hexadecimal text has 'A' at position 0; only 0-9 and a-f are allowed"},
        {"00 1", "hexadecimal text has ' ' at position 2; only 0-9 and a-f are allowed"},
        {std::string("0\0", 2), "hexadecimal text has byte 0x00 at position 1"},
        {"0:", "hexadecimal text has ':' at position 1"},  // read as a digit by a naive c - 48
    };
    for (const auto& b : bad) {
        try {
            Crypto::ConvertFromHex(b.text);
            ADD_FAILURE() << "accepted \"" << b.text << "\"";
        } catch (const std::invalid_argument& e) {
            // A search backwards from position 0 can match only there, so this tests for a prefix
            // and the message may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(CryptoTest, CipherMatchesAes256CbcAndLeavesEmptyInputAlone) {
    // The empty string's byte form, encrypted by openssl enc -aes-256-cbc with the test key.
    const Bytes form = Crypto::SerializeToBytes(std::string());
    ASSERT_EQ(form.size(), 24u);
    const Bytes cipher = Crypto::Encrypt(form);
    // Padding fills the 24 bytes up to two 16-byte blocks, hence 64 hex digits.
    EXPECT_EQ(Crypto::ConvertToHex(cipher),
              "6027a97454e3b34e24806563e7becd83308728cfd32fc57376158e93b2f60a96");
    EXPECT_EQ(Crypto::Decrypt(cipher), form);

    EXPECT_TRUE(Crypto::Encrypt(Bytes{}).empty());
    EXPECT_TRUE(Crypto::Decrypt(Bytes{}).empty());
    // The first input has 31 bytes and is no whole number of blocks. The second is a whole block,
    // so a length check alone would not refuse it.
    for (const Bytes& damaged : {Bytes(cipher.begin(), cipher.end() - 1), Bytes(16, 0x55)})
        EXPECT_THROW(Crypto::Decrypt(damaged), CryptoError);
}

TEST_F(CryptoTest, KeyHashIsSha256OfTheByteFormOfKeyPlusIvText) {
    // sha256sum over the hand-written stream of "usersave_main" + the IV text.
    EXPECT_EQ(Crypto::SHA256("usersave_main"),
              "77370af4a555d1d771eba06f579ac50a2842205bb9a0ee0d3d1da67f57d559d2");
    // Same key, other IV: the hash must change, so a name hashed under one IV does not match under
    // another.
    Crypto::UseSettings(TestKey, "ffeeddccbbaa99887766554433221100");
    EXPECT_NE(Crypto::SHA256("usersave_main"),
              "77370af4a555d1d771eba06f579ac50a2842205bb9a0ee0d3d1da67f57d559d2");
}

TEST_F(CryptoTest, EnvironmentOverridesTheContentSettings) {
    // Drops the settings SetUp installed, so that the load takes the content values.
    Crypto::ResetSettings();
    Crypto::LoadSettings();  // the development values of content/
    const Bytes devCipher = Crypto::Encrypt(Crypto::SerializeToBytes(std::string()));

    setenv("STICKFIRE_SAVE_KEY", TestKey, 1);
    setenv("STICKFIRE_SAVE_IV", TestIv, 1);
    Crypto::ResetSettings();
    Crypto::LoadSettings();
    const Bytes cipher = Crypto::Encrypt(Crypto::SerializeToBytes(std::string()));
    EXPECT_EQ(Crypto::ConvertToHex(cipher),
              "6027a97454e3b34e24806563e7becd83308728cfd32fc57376158e93b2f60a96");
    // Shows that the content settings differ from the test ones; otherwise the comparison above
    // would pass without any override.
    EXPECT_NE(cipher, devCipher);
}

TEST_F(CryptoTest, MalformedSettingsFailNamingTheSettingButNeverItsValue) {
    struct Case {
        const char* var;
        std::string value;
        const char* says;
    };
    const std::string upper = "00112233445566778899AABBCCDDEEFF";
    // One variable is malformed per case. The last two have the right length of 32 and fail only
    // on their characters.
    const Case cases[] = {
        {"STICKFIRE_SAVE_KEY", std::string(TestKey).substr(2), "STICKFIRE_SAVE_KEY must be 64"},
        {"STICKFIRE_SAVE_KEY", std::string(TestKey) + "00", "it has 66 characters"},
        {"STICKFIRE_SAVE_KEY", "", "it has 0 characters"},
        {"STICKFIRE_SAVE_IV", upper, "STICKFIRE_SAVE_IV must be 32"},
        {"STICKFIRE_SAVE_IV", "0011223344556677889zaabbccddeeff", "outside 0-9, a-f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        unsetenv("STICKFIRE_SAVE_KEY");
        unsetenv("STICKFIRE_SAVE_IV");
        setenv(c.var, c.value.c_str(), 1);
        Crypto::ResetSettings();
        try {
            Crypto::LoadSettings();
            ADD_FAILURE() << "accepted";
        } catch (const CryptoError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // An empty value has no position 2, and substr would throw. For longer values, 12
            // characters from the middle must not appear in the message.
            if (c.value.size() > 4) {
                EXPECT_EQ(what.find(c.value.substr(2, 12)), std::string::npos);
            }
        }
    }
}

TEST_F(CryptoTest, DeserializeNamesTheKindsWhenTheStreamHoldsAnother) {
    const Bytes s = Crypto::SerializeToBytes(int64_t{42});
    EXPECT_EQ(Crypto::DeserializeFromBytes<int64_t>(s), 42);
    try {
        // 42 would fit an int32, yet the read must fail: the stored kind decides, not the size of
        // the number.
        Crypto::DeserializeFromBytes<int32_t>(s);
        ADD_FAILURE();
    } catch (const CryptoError& e) {
        EXPECT_STREQ(e.what(), "the stored value is int64, expected int32");
    }
}

}  // namespace
}  // namespace Tollvane
