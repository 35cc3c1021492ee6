// The translation table: look-ups, languages, and tables that are broken in every way a hand-
// edited file can be.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/RecordingSystemLanguage.h"
#include "services/Localizator.h"
#include "services/SafeFormat.h"

namespace {

using Tollvane::Localizator;
using Tollvane::SafeFormat;
using engine::SystemLanguage;

// Gives each test its own directory, preference store and device language. The table, the current
// store and the language event are static, so whatever a test changes there outlives it unless it
// is undone.
class LocalizatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sf_loc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that stopped early may have left a directory of this name, and its prefs.json
        // could carry a forced language into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<engine::PreferenceStore>(dir / "prefs.json");
        engine::PreferenceStore::SetCurrent(prefs.get());
        device.Install();
    }
    void TearDown() override {
        // The order matters: the table is dropped, the static pointer to the store is cleared
        // before the store dies, and the directory goes last because the store's file lies in it.
        Localizator::Reset();
        engine::PreferenceStore::SetCurrent(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> prefs;
    // German has no column in kTable, so a test that leaves this alone exercises the fallback to
    // the first column.
    engine::RecordingSystemLanguage device{SystemLanguage::German};
};

// The second "exit" row is a deliberate duplicate, and the "quoted" row has several quoted parts
// in one cell, so that removing just the outer quotes would not be enough.
const char* kTable =
    "Key\tEnglish\tRussian\n"
    "exit\tExit\tВыход\n"
    "two\tfirst<br>second\tпервая<br>вторая\n"
    "quoted\t\"Say\" \"hi\"\t\"Привет\"\n"
    "exit\tLater exit\tПозже\n";

// Walks one table through the order of precedence: a language passed to s, then the forced one,
// then the device's. The steps build on each other, so the device stays Russian from the middle of
// the test to its end.
TEST_F(LocalizatorTest, LooksUpByDeviceAndForcedLanguage) {
    Localizator::LoadTable(kTable);
    EXPECT_EQ(Localizator::localized("exit"), "Exit");  // German has no column: the first one
    int changes = 0;
    auto listener = [&] { ++changes; };
    Localizator::OnLanguageChanged.AddListener(listener);
    Localizator::LocalizatorSetRussian();
    // The forced language is stored as the number of its enum value, which is 30 for Russian.
    EXPECT_EQ(prefs->GetInt(Localizator::ForceLangKey), 30);
    EXPECT_EQ(Localizator::localized("exit"), "Выход");
    EXPECT_EQ(Localizator::s("exit", SystemLanguage::English), "Exit");
    Localizator::LocalizatorSetDefault();
    EXPECT_FALSE(prefs->HasKey(Localizator::ForceLangKey));
    device.language = SystemLanguage::Russian;
    EXPECT_EQ(Localizator::localized("exit"), "Выход");
    // Forcing Russian and going back to the default fire the event once each; assigning
    // device.language in between adds nothing.
    EXPECT_EQ(changes, 2);
    // The event is static while the listener refers to the local counter, so it must be detached
    // before this test returns.
    Localizator::OnLanguageChanged.RemoveAllListeners();

    EXPECT_EQ(Localizator::localized("two"), "первая\nвторая");
    EXPECT_EQ(Localizator::localized("quoted"), "Привет");
    EXPECT_EQ(Localizator::s("quoted", SystemLanguage::English), "Say hi");
    EXPECT_EQ(Localizator::localized("exit"), "Выход");  // the first row of a key wins
    EXPECT_EQ(Localizator::localized("nowhere"), "nowhere");
    EXPECT_EQ(Localizator::GetValuesForKey("exit"), (std::vector<std::string>{"Exit", "Выход"}));
    EXPECT_TRUE(Localizator::GetValuesForKey("nowhere").empty());
    EXPECT_EQ(Localizator::GetTranslations()[0].ToString(), "exit: Exit, Выход");
    EXPECT_EQ(Localizator::localized(std::vector<std::string>{"exit", "x"}),
              (std::vector<std::string>{"Выход", "x"}));
    // With 43 names the numbers run from 0 to 42, which is why 43 is among the bad values below.
    EXPECT_EQ(Localizator::GetAllLanguagesNames().size(), 43u);
    EXPECT_EQ(Localizator::GetAllLanguagesNames()[31], "SerboCroatian");

    // A forced value that names no language leaves the device's.
    prefs->SetInt(Localizator::ForceLangKey, 10);
    // 10 is a valid number, so it wins over the Russian device and the first column is read.
    EXPECT_EQ(Localizator::localized("exit"), "Exit");
    // One below the range, one just past its end, and the largest int, which would expose an
    // unchecked index or cast.
    for (int bad : {-1, 43, 2147483647}) {
        prefs->SetInt(Localizator::ForceLangKey, bad);
        EXPECT_EQ(Localizator::localized("exit"), "Выход") << bad;
    }
    // The same 10 stored as a float does not count as a forced language, and neither does a
    // language name stored as a string; the device's Russian is read again.
    prefs->SetFloat(Localizator::ForceLangKey, 10);
    EXPECT_EQ(Localizator::localized("exit"), "Выход");
    prefs->SetString(Localizator::ForceLangKey, "English");
    EXPECT_EQ(Localizator::localized("exit"), "Выход");
}

TEST_F(LocalizatorTest, HeaderCellsNameTheColumns) {
    struct Case {
        const char* header;
        std::vector<SystemLanguage> languages;
    };
    // Names match in any case ("russian"). An unknown first column becomes English, an unknown
    // later one Unknown, and the empty cell after a trailing tab makes no column.
    const Case cases[] = {
        {"Key\tEnglish\tRussian", {SystemLanguage::English, SystemLanguage::Russian}},
        {"Key\tklingon\trussian", {SystemLanguage::English, SystemLanguage::Russian}},
        {"Key\tRussian\tElvish", {SystemLanguage::Russian, SystemLanguage::Unknown}},
        {"Key\tEnglish\tRussian\t", {SystemLanguage::English, SystemLanguage::Russian}},
        {"Key", {}},
    };
    for (const Case& c : cases) {
        // The row stays the same for each header, so under "Key" alone it is wider than the table
        // and must still load.
        Localizator::LoadTable(std::string(c.header) + "\nk\ta\tb\n");
        EXPECT_EQ(Localizator::Languages(), c.languages) << c.header;
    }
    // An unknown first header cell still serves as English.
    Localizator::LoadTable("Key\tMain\tRussian\nk\tone\tодин\n");
    device.language = SystemLanguage::English;
    EXPECT_EQ(Localizator::localized("k"), "one");
    // Indexes count language columns from 0 without the key column, so Russian, the third cell,
    // has index 1.
    EXPECT_EQ(Localizator::GetLangIndex(SystemLanguage::Russian), 1);
    EXPECT_EQ(Localizator::GetLangIndex(SystemLanguage::German), -1);
    // A device with no known language ("C" locale) reads the first column, not an unnamed one.
    Localizator::LoadTable("Key\tEnglish\tElvish\nk\tone\tmin\n");
    device.language = SystemLanguage::Unknown;
    EXPECT_EQ(Localizator::localized("k"), "one");
}

TEST_F(LocalizatorTest, BrokenFilesNeverCrashAndFollowTheRules) {
    device.language = SystemLanguage::Russian;
    // 16384 + 10 bytes, so the line holding it is over the limit whatever else it contains.
    const std::string huge(Localizator::MaxLineBytes + 10, 'x');
    // faults is the number of lines CheckTableText should return when no used keys are given; the
    // empty text adds one more at the comparison.
    struct Case {
        std::string name, text, key, expected;
        size_t faults;
    };
    // A row that lacks a cell reads as an empty text, while a key without a row reads as the key
    // itself. In the last case 102 tabs make 103 cells, over the limit of 64: that is a fault, yet
    // the leading texts still serve.
    const Case cases[] = {
        {"short row", "Key\tEnglish\tRussian\nexit\tExit\n", "exit", "", 1},
        {"trailing tab keeps an empty last cell", "Key\tEnglish\tRussian\nexit\tExit\t\n", "exit",
         "", 0},
        {"leading tab is an empty key", "Key\tEnglish\tRussian\n\texit\tВыход\n", "exit", "exit", 0},
        {"byte order mark", "\xEF\xBB\xBFKey\tEnglish\tRussian\nexit\tExit\tВыход\n", "exit",
         "Выход", 0},
        {"CRLF", "Key\tEnglish\tRussian\r\nexit\tExit\tВыход\r\n", "exit", "Выход", 0},
        {"CRLF with an empty last cell", "Key\tEnglish\tRussian\r\nexit\tExit\t\r\n", "exit", "",
         0},
        {"huge line", "Key\tEnglish\tRussian\nexit\t" + huge + "\tВыход\nok\ta\tб\n", "ok", "б", 1},
        {"key without a text", "Key\tEnglish\tRussian\nexit\nok\ta\tб\n", "exit", "exit", 1},
        {"no header", "", "exit", "exit", 0},
        {"too many cells", "Key\tEnglish\tRussian\nexit\tExit\tВыход" + std::string(100, '\t') + "\n",
         "exit", "Выход", 1},
    };
    for (const Case& c : cases) {
        // Made anew for each case and before the load, so messages of one case are not counted in
        // the next.
        engine::LogCapture log;
        Localizator::LoadTable(c.text);
        EXPECT_EQ(Localizator::localized(c.key), c.expected) << c.name;
        // The second look-up is what tells a message logged once per key from one logged on every
        // call.
        Localizator::localized(c.key);
        EXPECT_EQ(Localizator::CheckTableText(c.text, {}).size(),
                  c.faults + (c.text.empty() ? 1 : 0))
            << c.name;
        // A missing cell is logged once per key, however often it is asked for.
        int missing = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("has no text in column") != std::string::npos) ++missing;
        // Only the short row lacks its cell; a trailing tab supplies an empty one, which is not
        // logged.
        EXPECT_EQ(missing, c.name == "short row" ? 1 : 0) << c.name;
    }
}

TEST_F(LocalizatorTest, CheckNamesShortRowsAndUntranslatedKeys) {
    const std::string text =
        "Key\tEnglish\tRussian\n"
        "exit\tExit\tВыход\n"
        "\n"
        "dodge\tDodge\n"
        "stage\tStage\t\n";
    // "dodge" is reported although it is not in the used keys, because its row is short. "stage"
    // has its cell, so its empty text counts only because the key is used.
    const auto faults = Localizator::CheckTableText(text, {"exit", "stage", "levelUp"});
    // Has to be an ASSERT: the lines below index the vector and would read past its end if it were
    // shorter.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "translations.txt line 4: key \"dodge\" lacks column 3 (Russian)");
    EXPECT_EQ(faults[1],
              "translations.txt line 5: key \"stage\" is used but has no Russian text (column 3)");
    EXPECT_EQ(faults[2], "translations.txt: key \"levelUp\" is used but has no row");

    // Bytes that are no text are named, and a fault line shows them escaped, on one line.
    const auto odd = Localizator::CheckTableText(
        "Key\tEnglish\tRussian\n"
        "bad\tA\xff\tБ\n"
        "long\tA\xc0\x80\tБ\n"
        "\x1b[2J\xfe\n",
        {});
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[0], "translations.txt line 2: key \"bad\" column 2 is not valid UTF-8");
    // C0 80 is an overlong encoding of the zero byte, which UTF-8 forbids although it has the
    // shape of a two-byte sequence.
    EXPECT_EQ(odd[1], "translations.txt line 3: key \"long\" column 2 is not valid UTF-8");
    // The doubled backslashes expect the visible characters \x1b, not the escape byte, which a
    // terminal would act on when the fault is printed.
    EXPECT_EQ(odd[2],
              "translations.txt line 4: key \"\\x1b[2J\\xfe\" has no text (no tab after it)");
}

TEST(LocalizatorContentTest, ShippedTableHasEveryUsedKeyInBothLanguages) {
    // Drops a table left by an earlier test, so that the check reads the shipped resource.
    Localizator::Reset();
    for (const auto& f : Localizator::CheckTable()) ADD_FAILURE() << f;
    const auto used = Localizator::UsedKeys();
    // Guards the check itself: if UsedKeys came back empty, the loop above could pass without
    // having looked for any used key.
    EXPECT_NE(std::find(used.begin(), used.end(), "levelUp"), used.end());
}

TEST(SafeFormatTest, PatternsAndArgumentCounts) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Patterns that must stay as written expect themselves. "{{0}}" gives "{0}" because each
    // doubled brace shrinks to one and the 0 between them is plain text.
    const Case cases[] = {
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{1}", {"a"}, "{1}"},
        {"{0}", {}, "{0}"},
        {"{", {"a"}, "{"},
        {"}", {"a"}, "}"},
        {"a } b { c", {"x"}, "a } b { c"},
        {"{{0}}", {"a"}, "{0}"},
        {"{{{0}}}", {"a"}, "{a}"},
        {"{0:P0}", {"12%"}, "12%"},
        {"{0:F1} s", {"1.5"}, "1.5 s"},
        {"{0:0.#}", {"2"}, "2"},
        {"{0:zz}", {"a"}, "{0:zz}"},
        {"{0:}", {"a"}, "{0:}"},
        {"{0,5}", {"a"}, "{0,5}"},
        {"{x}", {"a"}, "{x}"},
        {"{-1}", {"a"}, "{-1}"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
        {"{0", {"a"}, "{0"},
        {"{0:F1", {"a"}, "{0:F1"},
        {"Урон {0}", {"5"}, "Урон 5"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_NO_THROW(out = SafeFormat::Format(c.pattern, c.args)) << c.pattern;
        EXPECT_EQ(out, c.expected) << c.pattern;
    }
}

// Random bytes drawn from the characters that matter to the parser and the formatter.
TEST(LocalizatorFuzzTest, RandomTablesAndPatternsNeverThrow) {
    // The fixed seed repeats the same sequence on every run, so a failing round can be reproduced.
    std::mt19937 rng(7);
    // The literal is split before "ab" because a and b are hex digits and would otherwise be read
    // as part of the \xAF escape. Bytes are picked singly, so multi-byte characters mostly come
    // out broken.
    const char alphabet[] = "\t\n\r \"{}:0123<br>\xEF\xBB\xBF\xD0\xAF" "ab";
    // sizeof counts the closing zero, so the last index to pick is sizeof - 2, the final b.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    std::uniform_int_distribution<int> len(0, 400);
    const std::vector<std::string> args = {"x", "y"};
    for (int round = 0; round < 300; ++round) {
        // Odd rounds begin with a good header so that the noise reaches the row parsing; in even
        // rounds the header is noise too.
        std::string text = round % 2 ? "Key\tEnglish\tRussian\n" : "";
        for (int n = len(rng); n > 0; --n) text += alphabet[pick(rng)];
        EXPECT_NO_THROW({
            Localizator::LoadTable(text);
            for (const Tollvane::Trans& row : Localizator::GetTranslations()) {
                Localizator::s(row.code, SystemLanguage::Russian);
                // With two arguments and the digits 0 to 3 in the alphabet, placeholders can fall
                // both inside and past the arguments.
                for (const std::string& v : row.val) SafeFormat::Format(v, args);
            }
            Localizator::CheckTableText(text, {"a", "b"});
            SafeFormat::Format(text, args);
        });
    }
    // There is no fixture here to clean up, so without this the last random table would remain in
    // use for later tests.
    Localizator::Reset();
}

}  // namespace
