// Localised texts on interface and scene labels, and their case types.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/RecordingSystemLanguage.h"
#include "platform/templates/TemplateContent.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WorldText.h"
#include "presentation/CaseType.h"
#include "presentation/LocalizeText.h"
#include "presentation/LocalizeTextMesh.h"
#include "presentation/PresentationContentCheck.h"
#include "presentation/PresentationTypes.h"
#include "services/Localizator.h"

namespace {

using Tollvane::ApplyCase;
using Tollvane::CaseType;
using Tollvane::Localizator;

// Each row is checked with EXPECT, so one failing row doesn't hide the rest, and the input text is
// printed to tell which row failed.
TEST(CaseTypeTest, LatinAndCyrillicIncludingSingleCharacters) {
    struct Case {
        const char* text;
        CaseType type;
        const char* expected;
    };
    // The letters are picked for what simple case mapping gets wrong: Ё lies outside the
    // contiguous А-Я block, Ł and Ź are beyond Latin-1, and ß has no single-letter capital in that
    // mapping, so it stays as it is. In the last row the \xFE escape ends because "o" is no hex
    // digit; a text starting with a to f there would be swallowed into the escape.
    const Case cases[] = {
        {"level up", CaseType::Uppercase, "LEVEL UP"},
        {"Level Up", CaseType::Lowercase, "level up"},
        {"level up", CaseType::Capitalize, "Level up"},
        {"уровень", CaseType::Uppercase, "УРОВЕНЬ"},
        {"ЁЛКА Щит", CaseType::Lowercase, "ёлка щит"},
        {"ёлка", CaseType::Capitalize, "Ёлка"},
        {"щит", CaseType::Capitalize, "Щит"},
        {"я", CaseType::Capitalize, "Я"},  // one character, two bytes
        {"a", CaseType::Capitalize, "A"},
        {"", CaseType::Capitalize, ""},
        {"straße über", CaseType::Uppercase, "STRAßE ÜBER"},
        {"ŁÓDŹ", CaseType::Lowercase, "łódź"},
        {"αβγ", CaseType::Uppercase, "ΑΒΓ"},
        {"mIxEd", CaseType::Normal, "mIxEd"},
        {"\xFF\xFEok", CaseType::Uppercase, "\xFF\xFEOK"},  // broken bytes pass through
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyCase(c.text, c.type), c.expected) << c.text;
}

// The localisation table is static state shared between tests, so it is loaded for each test and
// reset before the engine goes down. The device language is a member and starts as English again
// in each test.
class LocalizeTextTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device.Install();
        // Columns are split by tabs. The "empty" row exists but has blank cells, which keeps a key
        // without a translation distinct from a key that isn't in the table.
        Localizator::LoadTable("Key\tEnglish\tRussian\nexit\tExit\tВыход\nempty\t\t\n");
    }
    void TearDown() override {
        Localizator::Reset();
        EngineTest::TearDown();
    }
    engine::RecordingSystemLanguage device{engine::SystemLanguage::English};
};

TEST_F(LocalizeTextTest, ShowsTheKeyFollowsTheLanguageAndStopsWhenDestroyed) {
    auto& go = engine::GameObject::Create("label");
    auto& text = go.AddComponent<engine::ui::Text>();
    auto& loc = go.AddComponent<Tollvane::LocalizeText>();
    int localized = 0;
    loc.OnLocalized.AddListener([&] { ++localized; });
    // Set before SetID, because the text is expected right after that call, with no frame run in
    // between.
    loc.letters = CaseType::Uppercase;
    loc.SetID("exit");
    EXPECT_EQ(text.text, "EXIT");
    // Changing the device language alone notifies no one here; the event raised next makes the
    // label read the table again, turning "EXIT" into "ВЫХОД".
    device.language = engine::SystemLanguage::Russian;
    Localizator::OnLanguageChanged.Invoke();
    EXPECT_EQ(text.text, "ВЫХОД");
    loc.SetID("empty");
    EXPECT_EQ(text.text, "UNDEFINED!");
    loc.SetID("missing_key");
    EXPECT_EQ(text.text, "MISSING_KEY");
    // Two SetID fallbacks count like real translations: exit, the language change, empty and
    // missing_key make 4.
    EXPECT_EQ(localized, 4);

    // From here on the test reads just its own counter, as the references to the object and its
    // components may dangle once the frame has run.
    engine::Destroy(go);
    Frames(1);
    Localizator::OnLanguageChanged.Invoke();  // would reach a dead label if still subscribed
    EXPECT_EQ(localized, 4);
}

// Id is assigned directly and no language event is raised, so the Russian text can come only from
// the object being enabled again.
TEST_F(LocalizeTextTest, SceneLabelUpdatesWhenEnabled) {
    auto& go = engine::GameObject::Create("sign");
    auto& label = go.AddComponent<engine::ui::WorldText>();
    auto& loc = go.AddComponent<Tollvane::LocalizeTextMesh>();
    loc.Id = "exit";
    go.SetActive(false);
    device.language = engine::SystemLanguage::Russian;
    go.SetActive(true);
    EXPECT_EQ(label.text, "Выход");
}

TEST_F(LocalizeTextTest, StartScreenSpeaksTheDeviceLanguage) {
    engine::ui::RegisterUiTypes();
    Tollvane::RegisterPresentationTypes();
    engine::InstallTemplateSceneLoader();
    Localizator::Reset();  // the shipped table
    device.language = engine::SystemLanguage::Russian;
    auto load = engine->Scenes().LoadSceneAsync("Start");
    // The frame cap keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && !load->isDone; ++i) Frames(1);
    ASSERT_FALSE(load->failed);
    auto labels = engine::FindObjectsOfType<Tollvane::LocalizeText>();
    // Without labels the loops below would pass without checking anything, and labels[0] would be
    // out of range.
    ASSERT_FALSE(labels.empty());
    for (auto* label : labels)
        EXPECT_EQ(label->Text->text,
                  ApplyCase(Localizator::s(label->Id, engine::SystemLanguage::Russian), label->letters));
    // Cyrillic letters are encoded in bytes above the ASCII range, so a byte search for Latin
    // capitals can't match inside them.
    EXPECT_EQ(labels[0]->Text->text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);
    device.language = engine::SystemLanguage::English;
    Localizator::OnLanguageChanged.Invoke();
    for (auto* label : labels)
        EXPECT_EQ(label->Text->text,
                  ApplyCase(Localizator::s(label->Id, engine::SystemLanguage::English), label->letters));
}

}  // namespace

namespace {

// The content walkers read every template; one nested far past any real template must not
// exhaust the stack, and the others are still read.
TEST(ContentWalkTest, ATemplateNestedPastAnyRealOneIsWalkedSafely) {
    const auto previous = engine::Resources::Root();
    const auto root = std::filesystem::temp_directory_path() /
                      ("sf_walk_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "templates");
    // The brackets balance, so the text is well-formed JSON and its depth of 200000 is the sole
    // difficulty. The temporary stream closes at the end of the statement, so the file is complete
    // before the walkers read it.
    std::ofstream(root / "templates" / "Deep.json")
        << R"({"name":"x","components":)" << std::string(200000, '[') << std::string(200000, ']')
        << "}";
    // One template serves both walkers: "hello" is the key to be found, and equal mask sizes are
    // the single fault to be reported.
    std::ofstream(root / "templates" / "Label.json")
        << R"({"name":"y","components":[{"type":"LocalizeText","fields":{"Id":"hello"}},)"
        << R"({"type":"ShowFromMask","fields":{"showSize":1,"hideSize":1}}]})";
    engine::Resources::SetRoot(root);
    const auto keys = Tollvane::Localizator::UsedKeys();
    const auto faults = Tollvane::CheckPresentationContent();
    // The root is restored before the checks, since a failing ASSERT leaves the test at once and
    // later tests would look in a deleted folder.
    engine::Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "hello"), keys.end());
    // Exactly one fault also means that the deep template adds none of its own.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("showSize equals hideSize"), std::string::npos) << faults[0];
}

}  // namespace
