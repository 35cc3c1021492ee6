#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/save_tool/SaveTool.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/SavePrefs.h"
#include "profile/tests/NrbfTestData.h"

namespace Tollvane {
namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

constexpr const char* TestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
constexpr const char* TestIv = "00112233445566778899aabbccddeeff";

struct Result {
    int code;
    std::string out, err;
};

class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        setenv("STICKFIRE_SAVE_KEY", TestKey, 1);
        setenv("STICKFIRE_SAVE_IV", TestIv, 1);
        dir = fs::path(::testing::TempDir()) /
              ("savetool-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        unsetenv("STICKFIRE_SAVE_KEY");
        unsetenv("STICKFIRE_SAVE_IV");
        Crypto::ResetSettings();
        fs::remove_all(dir);
        engine::Log::SetConsoleEnabled(true);
    }

    // Writes a save as the game would, then closes it.
    void WriteGameSave() {
        PreferenceStore store(dir / PreferenceFileName);
        PreferenceStore::SetCurrent(&store);
        Crypto::ResetSettings();
        SavePrefs::Reset();
        SavePrefs::Init();
        SavePrefs::SetString("usersave_main", R"({"level":3})", true);
        SavePrefs::Set<int64_t>("lastEnergyGain", 638000000000000000, true);
        SavePrefs::SetString("firemode", "inMove");
        SavePrefs::SetInt("Tutorial_Talents_State", 2);
        SavePrefs::Save();
        SavePrefs::Reset();
        PreferenceStore::SetCurrent(nullptr);
    }
    void EditStore(const std::function<void(NrbfDictionary&)>& edit) {
        PreferenceStore store(dir / PreferenceFileName);
        NrbfDictionary d = SavePrefs::Decode(store.GetString("SavePrefsData"));
        edit(d);
        store.SetString("SavePrefsData", SavePrefs::Encode(d));
    }

    Result Run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"stickfire-save", "--data-dir", dir.string()});
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = RunSaveTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
        return {code, out.str(), err.str()};
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    fs::path dir;
};

TEST_F(SaveToolTest, KeysNameHashedKeysTheGameUsesAndTheirKinds) {
    WriteGameSave();
    const Result r = Run({"keys"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "globalversion\tint32\n"
              "version\tint64\n"
              "usersave_main\tbytes (encrypted string)\n"
              "lastEnergyGain\tbytes (encrypted int64)\n"
              "firemode\tstring\n"
              "Tutorial_Talents_State\tint32\n");
}

TEST_F(SaveToolTest, GetDecodesClearAndEncryptedValues) {
    WriteGameSave();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
    };
    const Case cases[] = {
        {{"get", "usersave_main", "--crypto"}, 0, "{\"level\":3}\n"},
        {{"get", "usersave_main", "--crypto", "--json"}, 0, "\"{\\\"level\\\":3}\"\n"},
        {{"get", "lastEnergyGain", "--crypto"}, 0, "638000000000000000\n"},
        {{"get", "lastEnergyGain", "--crypto", "--json"}, 0, "{\"int64\":638000000000000000}\n"},
        {{"get", "firemode"}, 0, "inMove\n"},
        {{"get", "version"}, 0, "4\n"},
        {{"get", "usersave_main"}, 1, ""},  // the clear key is not the hashed one
        {{"get", "firemode", "--crypto"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // Under another cipher key the value no longer decrypts.
    setenv("STICKFIRE_SAVE_KEY", "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
           1);
    const Result r = Run({"get", "usersave_main", "--crypto"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("does not decrypt"), std::string::npos) << r.err;
}

TEST_F(SaveToolTest, DumpAndWriteRoundTripDotNetStreams) {
    const std::pair<const char*, const char*> files[] = {
        {"rt_int32_min.bin", R"({"int32":-2147483648})"},
        {"rt_int64_max.bin", R"({"int64":9223372036854775807})"},
        {"rt_single_max.bin", R"({"float":3.4028234663852886e+38})"},
        {"rt_string_nihao.bin", "\"\xe4\xbd\xa0\xe5\xa5\xbd\""},
        {"rt_string_nulchars.bin", R"("some\u0000data\u0000with\u0000null\u0000chars")"},
        {"settings_bytes_4040.bin", R"({"bytes":"4040"})"},
        {"rt_dict_string_string_a1_b2.bin", R"({"dictionary":[["a","1"],["b","2"]]})"},
    };
    for (const auto& [name, json] : files) {
        SCOPED_TRACE(name);
        const auto bytes = testing::ReadData(name);
        const Result dumped = Run({"dump-nrbf", WriteFile(name, bytes)});
        EXPECT_EQ(dumped.code, 0) << dumped.err;
        EXPECT_EQ(dumped.out, std::string(json) + "\n");
        const Result written = Run({"write-nrbf"}, dumped.out);
        EXPECT_EQ(written.code, 0) << written.err;
        if (std::string(name).find("dict") == std::string::npos) {
            EXPECT_EQ(written.out, std::string(bytes.begin(), bytes.end()));
        }
    }
}

TEST_F(SaveToolTest, UnreadableInputExitsTwoWithOneLineSayingWhy) {
    auto cut = testing::ReadData("rt_single_min.bin");
    cut.resize(cut.size() - 3);
    const Result cases[] = {
        Run({"dump-nrbf", WriteFile("cut.bin", cut)}),
        Run({"dump-nrbf", WriteFile("list.bin", testing::ReadData("rt_arraylist_5_7_9.bin"))}),
        Run({"dump-nrbf", (dir / "absent.bin").string()}),
        Run({"write-nrbf"}, R"({"int32": "seven"})"),
        Run({"write-nrbf"}, "{not json"),
    };
    for (const auto& r : cases) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_NE(cases[0].err.find("SystemClassWithMembersAndTypes at byte 17"), std::string::npos)
        << cases[0].err;
}

TEST_F(SaveToolTest, VerifyPassesASoundSaveAndListsEachFault) {
    EXPECT_EQ(Run({"verify"}).code, 1);  // no preference file yet
    EXPECT_FALSE(fs::exists(dir / PreferenceFileName));

    WriteGameSave();
    Result r = Run({"verify"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("sound"), std::string::npos);

    EditStore([](NrbfDictionary& d) {
        d.Set(Crypto::SHA256("usersave_main"), Bytes(32, 7));
        d.Remove("version");
    });
    r = Run({"verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("problem: key \"usersave_main\": the value does not decrypt"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("problem: the counter \"version\" is missing"), std::string::npos);
    EXPECT_NE(r.out.find("2 problems"), std::string::npos);

    {
        PreferenceStore store(dir / PreferenceFileName);
        store.SetString("SavePrefsData", "0011");
    }
    r = Run({"verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("problem: the store \"SavePrefsData\" does not read: NRBF"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(Run({"keys"}).code, 2);
}

TEST_F(SaveToolTest, MalformedSettingsStopTheToolWithoutShowingThem) {
    WriteGameSave();
    setenv("STICKFIRE_SAVE_IV", "00112233445566778899AABBCCDDEEFF", 1);
    for (const char* cmd : {"keys", "verify"}) {
        const Result r = Run({cmd});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("STICKFIRE_SAVE_IV must be 32 hexadecimal digits"), std::string::npos);
        EXPECT_EQ(r.err.find("AABBCCDD"), std::string::npos);
        EXPECT_EQ(r.out.find(TestKey), std::string::npos);
    }
}

}  // namespace
}  // namespace Tollvane
