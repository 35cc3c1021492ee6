/*
 * Runs the save tool inside the test process, handing RunSaveTool an argument list and string
 * streams, then checks the exit code, both outputs and the files left in the folder. Saves are
 * made through the same PreferenceStore and SavePrefs classes the tool's checks rely on, then
 * damaged by replacing entries, cutting the store string or editing the file's text. Comparing
 * folder snapshots shows which commands left everything untouched. The current store and the
 * cipher settings are shared by the whole process, so the helpers that write a save detach their
 * store before it closes.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/save_tool/SaveTool.h"
#include "platform/core/Json.h"
#include "platform/prefs/DataFolderLock.h"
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

// A test gets an empty folder named after its process and itself, so parallel runs do not meet.
// Unlike a game start, the helpers expect the folder to exist, so SetUp creates it.
class SaveToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Damaged saves are the point of many tests, so console logging is turned off to keep
        // expected complaints out of the test output. TearDown turns it back on.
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
        // This comes after the variables are unset, so that settings held from this test do not
        // reach a later one in the same process.
        Crypto::ResetSettings();
        fs::remove_all(dir);
        engine::Log::SetConsoleEnabled(true);
    }

    // Writes a save as the game would, then closes it.
    void WriteGameSave() {
        // The store is local, so it is closed when the helper returns and the tool then opens a
        // finished file.
        PreferenceStore store(dir / PreferenceFileName);
        PreferenceStore::SetCurrent(&store);
        Crypto::ResetSettings();
        // SavePrefs works on the current store and keeps state between calls. It is therefore
        // reset after the new store is made current and before Init, or entries of an earlier save
        // could leak into this one.
        SavePrefs::Reset();
        SavePrefs::Init();
        // The last argument asks for encryption: the value is kept as encrypted bytes under the
        // SHA-256 of the key, not under its clear name. The two calls without it below leave both
        // key and value readable.
        SavePrefs::SetString("usersave_main", R"({"level":3})", true);
        SavePrefs::Set<int64_t>("lastEnergyGain", 638000000000000000, true);
        SavePrefs::SetString("firemode", "inMove");
        SavePrefs::SetInt("Tutorial_Talents_State", 2);
        SavePrefs::Save();
        SavePrefs::Reset();
        // The store is about to be destroyed, and the current pointer must not outlive it.
        PreferenceStore::SetCurrent(nullptr);
    }
    // Changes the decoded dictionary directly, going round SavePrefs, so a test can store states
    // the setters would not produce, such as a counter of the wrong kind. The store has to decode
    // first, so this cannot follow CutStore.
    void EditStore(const std::function<void(NrbfDictionary&)>& edit) {
        PreferenceStore store(dir / PreferenceFileName);
        NrbfDictionary d = SavePrefs::Decode(store.GetString("SavePrefsData"));
        edit(d);
        store.SetString("SavePrefsData", SavePrefs::Encode(d));
    }

    Result Run(std::vector<std::string> args, const std::string& input = "") {
        // The arguments are completed before any pointer is taken, because a later insertion could
        // move the strings and leave argv dangling. An empty list still yields the program name
        // and the data folder, which is how the case without a command is made.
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
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed on.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    // Every file of the folder and what it holds (the lock file holds nothing).
    std::map<std::string, std::string> Snapshot() const {
        // A map sorted by name makes two snapshots equal whenever names and bytes agree, whatever
        // order the folder is listed in.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            // import and repair take the lock and may create this file, which would make two
            // snapshots differ although the save did not change.
            if (e.path().filename() == engine::DataFolderLock::FileName) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            // An empty file makes this insertion set the fail bit, but the text simply stays empty
            // and the entry is still recorded.
            ss << in.rdbuf();
            out[e.path().filename().string()] = ss.str();
        }
        return out;
    }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A save with real profile records, saved twice so that a backup exists.
    void WriteProfileSave(int soft = 120) {
        // The first round writes the file and the second replaces it, turning the first into the
        // backup. Both hold the same records, so a restored backup gives the same values as the
        // lost file.
        for (int round = 0; round < 2; ++round) {
            PreferenceStore store(dir / PreferenceFileName);
            PreferenceStore::SetCurrent(&store);
            Crypto::ResetSettings();
            SavePrefs::Reset();
            SavePrefs::Init();
            SavePrefs::SetString("usersave_main",
                                 R"({"Name":"Tester","Rating":0,"Level":4,)"
                                 R"("PremiumExpires":"2026-01-01T00:00:00+00:00",)"
                                 R"("LastActivity":"2026-01-01T00:00:00+00:00","PlayedTime":"00:00:00"})",
                                 true);
            // The parameter becomes the first wallet amount, which lets a test tell one save from
            // another after a repair.
            SavePrefs::SetString("usersave_wallet",
                                 "{\"values\":[" + std::to_string(soft) + ",50,0,20,0,0]}", true);
            SavePrefs::SetString("usersave_stats", R"({"values":[1,0,0,0,0,0,0,0]})", true);
            SavePrefs::SetString("firemode", "inMove");
            SavePrefs::Save();
            SavePrefs::Reset();
            PreferenceStore::SetCurrent(nullptr);
        }
    }
    // Cuts the store string of the preference file, leaving the file sound JSON.
    void CutStore() {
        PreferenceStore store(dir / PreferenceFileName);
        const std::string hex = store.GetString("SavePrefsData");
        // Two hexadecimal digits are one byte, so the string keeps an even length and still reads
        // as hexadecimal. The fault lies in the byte stream inside it, which a check of the JSON
        // alone would miss.
        store.SetString("SavePrefsData", hex.substr(0, hex.size() - 2));
    }

    fs::path dir;
};

TEST_F(SaveToolTest, KeysNameHashedKeysTheGameUsesAndTheirKinds) {
    WriteGameSave();
    const Result r = Run({"keys"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The store holds just the hash of an encrypted key, so the tool has to match hashes against
    // names it knows. The two version counters were not set by the test: SavePrefs adds them
    // itself. The lines follow the order in which the entries were added.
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
    // With --json a string comes out quoted and escaped, and a 64-bit number carries its type. The
    // last two cases look on the wrong side: a clear lookup of a hashed key and a hashed lookup of
    // a clear one both count as missing, which is exit code 1 and not 2.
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
    // The hash of the key name does not depend on the cipher key, so the entry is still found and
    // the failure comes at decryption. That makes it unreadable input, code 2, rather than a
    // missing key.
    const Result r = Run({"get", "usersave_main", "--crypto"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("does not decrypt"), std::string::npos) << r.err;
}

TEST_F(SaveToolTest, DumpAndWriteRoundTripDotNetStreams) {
    // The numbers sit at the ends of their ranges, where a wrong width or rounding would show. The
    // string with embedded nulls checks that nothing on the way stops at the first zero byte.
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
        // For the dictionary, writing has to succeed but its bytes are not compared. The other
        // values must come back byte for byte.
        if (std::string(name).find("dict") == std::string::npos) {
            EXPECT_EQ(written.out, std::string(bytes.begin(), bytes.end()));
        }
    }
}

TEST_F(SaveToolTest, UnreadableInputExitsTwoWithOneLineSayingWhy) {
    // Dropping three bytes ends the stream in the middle of the value, after a sound header.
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
        // An empty text would slip through the next check: find gives npos, and 0 - 1 wraps round
        // to that same value.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // The error points to where the unfinished record starts, just after the format's 17-byte
    // stream header, and not to where the bytes ran out.
    EXPECT_NE(cases[0].err.find("SystemClassWithMembersAndTypes at byte 17"), std::string::npos)
        << cases[0].err;
}

TEST_F(SaveToolTest, VerifyPassesASoundSaveAndListsEachFault) {
    EXPECT_EQ(Run({"verify"}).code, 1);  // no preference file yet
    // verify must report the missing file without creating one, as opening a store for writing
    // might.
    EXPECT_FALSE(fs::exists(dir / PreferenceFileName));

    WriteGameSave();
    Result r = Run({"verify"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("sound"), std::string::npos);

    // Two unrelated faults go in together, so verify has to carry on after the first and count
    // both.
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
        // This is valid hexadecimal for two bytes, but no stream, so the fault appears when the
        // bytes are decoded.
        store.SetString("SavePrefsData", "0011");
    }
    r = Run({"verify"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("problem: the store \"SavePrefsData\" does not read: NRBF"),
              std::string::npos)
        << r.out;
    // The same damage gives two codes: verify did its work and found a problem, which is 1, while
    // keys has nothing it can read, which is 2.
    EXPECT_EQ(Run({"keys"}).code, 2);
}

TEST_F(SaveToolTest, MalformedSettingsStopTheToolWithoutShowingThem) {
    WriteGameSave();
    // The length is right and the digits are hexadecimal, but upper case is refused. SetUp's
    // lower-case value is the accepted form.
    setenv("STICKFIRE_SAVE_IV", "00112233445566778899AABBCCDDEEFF", 1);
    for (const char* cmd : {"keys", "verify"}) {
        const Result r = Run({cmd});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("STICKFIRE_SAVE_IV must be 32 hexadecimal digits"), std::string::npos);
        // Looking for a part of the value also catches a message that quotes it shortened.
        EXPECT_EQ(r.err.find("AABBCCDD"), std::string::npos);
        EXPECT_EQ(r.out.find(TestKey), std::string::npos);
    }
}

// Inspecting never changes the save, even a damaged one: the game still finds it as it was.
TEST_F(SaveToolTest, InspectingADamagedSaveChangesNothingAndPointsToTheBackup) {
    WriteProfileSave();
    CutStore();
    const auto before = Snapshot();
    const Result keys = Run({"keys"});
    EXPECT_EQ(keys.code, 0) << keys.err;
    // The notice goes to the error stream, so a script reading the list of keys from standard
    // output is not disturbed by it.
    EXPECT_NE(keys.err.find("showing the backup"), std::string::npos) << keys.err;
    EXPECT_NE(keys.out.find("usersave_wallet"), std::string::npos);
    EXPECT_EQ(Run({"get", "usersave_wallet", "--crypto"}).out, "{\"values\":[120,50,0,20,0,0]}\n");
    EXPECT_EQ(Run({"export"}).code, 0);
    // The second round must say the same as the first. A verify that moved or mended the damaged
    // file would give itself away here.
    for (int i = 0; i < 2; ++i) {
        const Result v = Run({"verify"});
        EXPECT_EQ(v.code, 1);
        EXPECT_NE(v.out.find("does not read"), std::string::npos) << v.out;
        EXPECT_NE(v.out.find("prefs.json.bak: good"), std::string::npos) << v.out;
        EXPECT_NE(v.out.find("'stickfire-save repair' restores it"), std::string::npos);
    }
    EXPECT_EQ(Snapshot(), before);
    // With the backup damaged too, nothing is shown and still nothing changes.
    {
        PreferenceStore bak(dir / "prefs.json.bak");
        bak.SetString("SavePrefsData", "00");
    }
    // Damaging the backup changed the folder, so the comparison needs a fresh starting point.
    const auto both = Snapshot();
    const Result r = Run({"keys"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("repair"), std::string::npos) << r.err;
    EXPECT_NE(Run({"verify"}).out.find("prefs.json.bak: damaged"), std::string::npos);
    EXPECT_EQ(Snapshot(), both);
}

TEST_F(SaveToolTest, ExportThenImportLeavesTheStoreByteIdentical) {
    WriteProfileSave();
    const auto before = Snapshot();
    const Result exported = Run({"export"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const engine::Json doc = engine::Json::parse(exported.out);
    EXPECT_EQ(doc["stickfire-profile"], 1);
    EXPECT_EQ(doc["records"]["wallet"]["values"][0], 120);
    EXPECT_EQ(doc["records"]["main"]["Name"], "Tester");
    const Result imported = Run({"import"}, exported.out);
    EXPECT_EQ(imported.code, 0) << imported.err;
    // The three records are main, wallet and stats; firemode is a setting and not part of the
    // profile. With nothing changed, import must not write at all, since even an identical save
    // would replace the backup and show in the snapshot.
    EXPECT_EQ(imported.out, "imported 3 records, 0 changed\n");
    EXPECT_EQ(Snapshot(), before);

    // Through a file, with a change: only that record is written, through the safe write.
    const std::string file = (dir / "profile.json").string();
    EXPECT_EQ(Run({"export", file}).code, 0);
    engine::Json edited = engine::Json::parse(Read(file));
    edited["records"]["wallet"]["values"][0] = 4000;
    std::ofstream(file, std::ios::trunc) << edited.dump();
    const Result changed = Run({"import", file});
    EXPECT_EQ(changed.code, 0) << changed.err;
    EXPECT_EQ(changed.out, "imported 3 records, 1 changed\n");
    EXPECT_EQ(Run({"get", "usersave_wallet", "--crypto"}).out, "{\"values\":[4000,50,0,20,0,0]}\n");
    // The backup now holds the file exactly as it was before the import, which shows that the
    // change went through the usual replacement and can be undone.
    EXPECT_EQ(Read(dir / "prefs.json.bak"), before.at("prefs.json"));
    EXPECT_EQ(Run({"verify"}).code, 0);

    // A folder as the target is named as such, and nothing is left beside it.
    fs::create_directories(dir / "out");
    const Result toFolder = Run({"export", (dir / "out").string()});
    EXPECT_EQ(toFolder.code, 1);
    EXPECT_NE(toFolder.err.find("it is a folder"), std::string::npos) << toFolder.err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    // The tool runs in this process, so a temporary file of its own would carry this process id in
    // its name.
    EXPECT_FALSE(fs::exists(dir / ("out.tmp-" + std::to_string(::getpid()))));

    // Nor is the save's own file (or its backup) ever written over by an export.
    const auto kept = Snapshot();
    for (const char* name : {"prefs.json", "prefs.json.bak"}) {
        // The path goes into a folder and out again, so it names the save's file in another
        // spelling. Comparing the path texts would miss it.
        const Result over = Run({"export", (dir / "out" / ".." / name).string()});
        EXPECT_EQ(over.code, 1) << name;
        EXPECT_NE(over.err.find("the save's own file"), std::string::npos) << over.err;
    }
    EXPECT_EQ(Snapshot(), kept);
}

// A document is refused whole when any record would not load; the store stays as it was.
TEST_F(SaveToolTest, ImportChecksEveryRecordBeforeWritingAnything) {
    WriteProfileSave();
    const auto before = Snapshot();
    const std::string good = R"("wallet":{"values":[1,2,3,4,5,6]})";
    // The first three cases join a sound wallet to a faulty record, and that wallet differs from
    // the saved one, so a partial import would show in the snapshot. The 5000000000 is past the
    // 32-bit limit of 2147483647. The long brackets are balanced, so depth is the only thing wrong
    // with them.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"stickfire-profile":1,"records":{)" + good + R"(,"stats":{"values":[5000000000]}}})",
         "record \"stats\" does not read"},
        {R"({"stickfire-profile":1,"records":{)" + good + R"(,"main":{"PlayedTime":"soon"}}})",
         "record \"main\" does not read"},
        {R"({"stickfire-profile":1,"records":{)" + good + R"(,"bank":{}}})",
         "unknown record \"bank\""},
        {R"({"records":{}})", "not a profile export"},
        {R"({"stickfire-profile":1,"records":[]})", "no \"records\" object"},
        {"{cut", "not a JSON object"},
        {R"({"stickfire-profile":1,"records":{"main":{"Name":"x","junk":)" +
             std::string(100000, '[') + std::string(100000, ']') + "}}}",
         "nested deeper than"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const Result r = Run({"import"}, text);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(Snapshot(), before);
    }
    // A damaged store is not imported over: repair comes first.
    CutStore();
    // This document is good, so the code is 1 and not 2: the trouble is in the save and not in the
    // input.
    const Result r = Run({"import"}, R"({"stickfire-profile":1,"records":{)" + good + "}}");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("run 'stickfire-save repair' first"), std::string::npos) << r.err;
}

TEST_F(SaveToolTest, RepairKeepsTheDamageAsideAndSaysWhatItDid) {
    // Damaged file, good backup: the backup comes back.
    WriteProfileSave(120);
    WriteProfileSave(130);  // the backup now holds 130 as well
    // The file is read after the cut, so this holds the very bytes that repair has to keep aside.
    const std::string damaged = [&] {
        CutStore();
        return Read(dir / "prefs.json");
    }();
    Result r = Run({"repair"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("kept the damaged file aside as"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("restored the backup"), std::string::npos) << r.out;
    EXPECT_EQ(Run({"verify"}).code, 0);
    EXPECT_EQ(Run({"get", "usersave_wallet", "--crypto"}).out, "{\"values\":[130,50,0,20,0,0]}\n");
    bool kept = false;
    // The kept file's full name is not fixed, so it is found by its prefix. Name and content must
    // match on the same file.
    for (const auto& [name, text] : Snapshot())
        kept |= name.rfind("prefs.json.damaged-", 0) == 0 && text == damaged;
    EXPECT_TRUE(kept);

    r = Run({"repair"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("nothing to repair"), std::string::npos);

    // No good copy: the records that read are kept, the one that does not is dropped.
    EditStore([](NrbfDictionary& d) { d.Set(Crypto::SHA256("usersave_wallet"), Bytes(32, 7)); });
    // A good copy would be restored before any rebuilding is tried, so the backup goes, and so do
    // the copies set aside below. Snapshot returns its own map, so deleting files while walking it
    // is harmless.
    fs::remove(dir / "prefs.json.bak");
    for (const auto& [name, text] : Snapshot())
        if (name.find(".damaged-") != std::string::npos) fs::remove(dir / name);
    r = Run({"repair"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("dropped: \"usersave_wallet\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("rebuilt"), std::string::npos);
    EXPECT_EQ(Run({"verify"}).code, 0);
    EXPECT_EQ(Run({"get", "usersave_main", "--crypto"}).code, 0);
    // Code 1 means the entry is gone. Had the unreadable bytes stayed, this would be 2, as for any
    // value that does not decrypt.
    EXPECT_EQ(Run({"get", "usersave_wallet", "--crypto"}).code, 1);

    // A counter of the wrong kind is mended in place.
    EditStore([](NrbfDictionary& d) { d.Set("version", int32_t{9}); });
    EXPECT_EQ(Run({"verify"}).code, 1);
    r = Run({"repair"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("mended: the counter \"version\" is int32"), std::string::npos) << r.out;
    EXPECT_EQ(Run({"verify"}).code, 0);
    // Mending changes the kind of the counter and keeps its value, so the 9 survives.
    EXPECT_EQ(Run({"get", "version"}).out, "9\n");

    // A record that does not read is reported, not claimed mended.
    EditStore([](NrbfDictionary& d) {
        // The record is encrypted properly with the right key, so it decrypts and reads as a
        // string. Just the number inside, too large for 32 bits, stops it from loading, and repair
        // has no better copy to offer.
        d.Set(Crypto::SHA256("usersave_stats"),
              Crypto::Encrypt(Crypto::SerializeToBytes(std::string(R"({"values":[5000000000]})"))));
    });
    r = Run({"repair"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("not mended: record \"stats\""), std::string::npos) << r.out;

    // Writes a sound stats record over the faulty one, so the next case has a single fault.
    WriteProfileSave();
    // One value of the file that does not read costs that value, not the profile.
    {
        auto text = Read(dir / "prefs.json");
        // The new entry goes in right after the opening brace of the values. Its closing comma
        // relies on at least one entry following, which the store string provides. The file stays
        // valid JSON, with one number that is out of range.
        text.insert(text.find('{', text.find("\"values\"")) + 1, R"("odd":{"t":"i","v":99999999999},)");
        std::ofstream(dir / "prefs.json", std::ios::trunc) << text;
        for (const auto& [name, kept] : Snapshot())
            if (name != "prefs.json") fs::remove(dir / name);
    }
    r = Run({"repair"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("dropped: value \"odd\""), std::string::npos) << r.out;
    EXPECT_EQ(Run({"verify"}).code, 0);
    EXPECT_EQ(Run({"get", "usersave_main", "--crypto"}).code, 0);

    // A store string that does not read at all goes, rather than staying behind the claim.
    for (const auto& [name, kept] : Snapshot())
        if (name != "prefs.json") fs::remove(dir / name);
    CutStore();
    // CutStore writes the file too, and that write can leave a new backup of the good save.
    // Removing it before the cut would not be enough.
    fs::remove(dir / "prefs.json.bak");
    r = Run({"repair"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("dropped: the whole save"), std::string::npos) << r.out;
    // Dropping the save must still leave a sound preference file, with the store entry absent
    // rather than empty or damaged.
    EXPECT_EQ(PreferenceStore::Inspect(dir / "prefs.json", SavePrefs::StoreCheck()).status,
              PreferenceStore::FileStatus::Ok);
    EXPECT_FALSE(PreferenceStore(dir / "prefs.json").HasKey("SavePrefsData"));

}

TEST_F(SaveToolTest, WritingCommandsRefuseWhileTheGameHoldsTheFolder) {
    WriteProfileSave();
    CutStore();
    engine::DataFolderLock::Failure failure;
    std::string why;
    // The lock is held by this same process and still turns the tool away, so no second process is
    // needed to play the game's part.
    auto game = engine::DataFolderLock::TryAcquire(dir, failure, why);
    ASSERT_TRUE(game) << why;
    const auto held = Snapshot();
    // The store is damaged as well, for which import would give code 1. Getting 3 shows that the
    // lock is tried before the store is judged.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"repair"}, {"import"}}) {
        const Result r = Run(args, R"({"stickfire-profile":1,"records":{}})");
        EXPECT_EQ(r.code, 3);
        EXPECT_NE(r.err.find("the game is running with"), std::string::npos) << r.err;
    }
    // Reading goes on while the game runs.
    EXPECT_EQ(Run({"keys"}).code, 0);
    EXPECT_EQ(Snapshot(), held);
    game.reset();
    EXPECT_EQ(Run({"repair"}).code, 0);
}

TEST_F(SaveToolTest, UsageErrorsPrintOneLineAndTheUsageAndExitTwo) {
    // The case with the bare double dash shows that a word after it is not taken as a command. In
    // the last case a newline is shown as an escape and the escape character as a question mark,
    // so typed input cannot break the single line.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"get"}, "KEY is required"},
        {{"dump-nrbf"}, "FILE is required"},
        {{"keys", "extra"}, "extra"},
        {{"get", "k", "--nope"}, "--nope"},
        {{"--bogus", "keys"}, "--bogus"},
        {{"export", "a", "b"}, "b"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--", "keys"}, "no command given"},
        {{"--content-dir"}, "--content-dir"},
        {{"a\nb\x1b[2J"}, "unknown command \"a\\nb?[2J\""},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const Result r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        const std::string first = r.err.substr(0, r.err.find('\n'));
        EXPECT_EQ(first.rfind("stickfire-save: ", 0), 0u) << r.err;
        EXPECT_NE(first.find(message), std::string::npos) << r.err;
        // The 22 characters are the newline and the 21 of the usage opening, so the usage must
        // start on the second line with nothing between.
        EXPECT_EQ(r.err.compare(first.size(), 22, "\nusage: stickfire-save"), 0) << r.err;
        EXPECT_EQ(r.err.find("A subcommand is required"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / PreferenceFileName));
    EXPECT_EQ(Run({"--help"}).code, 0);
}

// Inputs far larger than any save are refused at once, and a device is never read to its end.
TEST_F(SaveToolTest, OversizedAndEndlessInputsAreRefusedAtOnce) {
    const fs::path big = dir / "big.bin";
    std::ofstream(big).put(0);
    // One byte over the limit: 64 MiB is 67108864, so the file is 67108865 bytes long. Resizing
    // extends it without the test having to write that much.
    fs::resize_file(big, (uintmax_t{64} << 20) + 1);
    const Result cases[] = {
        Run({"dump-nrbf", big.string()}),
        Run({"dump-nrbf", "/dev/zero"}),
        Run({"import", big.string()}),
    };
    for (const auto& r : cases) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_NE(cases[0].err.find("larger than 64 MiB"), std::string::npos) << cases[0].err;
    // The device has no end, so it has to be refused for what its first bytes are and not for its
    // size.
    EXPECT_NE(cases[1].err.find("not a byte-form stream"), std::string::npos) << cases[1].err;
}

}  // namespace
}  // namespace Tollvane
