/*
 * Loads small JSON assets through Assets::Load and checks the objects that come back, or the error
 * logged when none does. The fixture's SetUp points Resources at the test data and empties the
 * caches, so a first load here reads its file afresh. The first test follows one asset through
 * loading, caching, subtype choice and a cleared cache. The second feeds in bad files and compares
 * the captured log with the expected file and field.
 */
#include <gtest/gtest.h>

#include "platform/templates/tests/TestTypes.h"

namespace templates_test {
namespace {

TEST_F(TemplateTest, AssetsLoadOnceThroughTheirFieldsAndAreCached) {
    auto basic = Assets::Load<Preset>("assets/Basic");
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->AssetName(), "Basic");
    EXPECT_EQ(basic->power, 3);
    EXPECT_EQ(basic->label, "basic");
    EXPECT_EQ(basic->spawn, Templates::Get("Shell"));
    EXPECT_EQ(basic->loadedCalls, 1);
    // The same pointer comes back and loadedCalls stays at 1, so the second call neither reads the
    // fields again nor reruns OnLoaded.
    EXPECT_EQ(Assets::Load<Preset>("assets/Basic"), basic);
    EXPECT_EQ(basic->loadedCalls, 1);

    // "$type" picks a registered kind of the wanted type; its base fields are read too.
    auto strong = Assets::Load<Preset>("assets/Strong");
    auto asStrong = std::dynamic_pointer_cast<StrongPreset>(strong);
    ASSERT_TRUE(asStrong);
    EXPECT_EQ(asStrong->power, 5);
    EXPECT_FLOAT_EQ(asStrong->bonus, 1.5f);
    EXPECT_EQ(asStrong->next, basic);
    EXPECT_EQ(Assets::Load<StrongPreset>("assets/Strong"), asStrong);
    // Basic is already cached as a plain Preset. Asking for the derived type must give null and
    // log the mismatch, not hand back a wrongly cast pointer.
    EXPECT_FALSE(Assets::Load<StrongPreset>("assets/Basic"));
    EXPECT_TRUE(
        log->Contains(LogLevel::Error, "assets/Basic.json: asset is a Preset, not a StrongPreset"));

    // An asset naming itself gets itself, not an endless load.
    auto self = Assets::Load<Preset>("assets/Self");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->next, self);
    self->next.reset();  // break the loop so the test does not leak it

    Assets::ClearCache();
    // The local basic still owns the old object, so its address cannot be reused and a different
    // pointer proves a new load.
    EXPECT_NE(Assets::Load<Preset>("assets/Basic"), basic);
}

TEST_F(TemplateTest, BadAssetsAreLoggedWithFileAndFieldAndGiveNone) {
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {
        {"assets/BadField", "assets/BadField.json: field \"power\": expected a whole number"},
        {"assets/Typo", "assets/Typo.json: field \"powr\": Preset has no field \"powr\""},
        {"assets/Negative", "assets/Negative.json: power cannot be negative"},
        {"assets/Ghost", "assets/Ghost.json"},
        {"../secret", "not an allowed content path"},
        {"templates/Broken", "templates/Broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared per case, so a message left by the previous path cannot satisfy this one.
        log->Clear();
        EXPECT_FALSE(Assets::Load<Preset>(c.path));
        EXPECT_TRUE(log->Contains(LogLevel::Error, c.logged));
    }
    // An enumeration takes only its declared values, by number or by name.
    log->Clear();
    auto named = Assets::Load<Preset>("assets/Modes");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->mode, Mode::Flee);
    EXPECT_EQ(named->modes, (std::vector<Mode>{Mode::Hunt, Mode::Idle}));
    for (const char* path :
         {"assets/ModeOutOfRange", "assets/ModeUnknownName", "assets/ModesOutOfRange"}) {
        SCOPED_TRACE(path);
        log->Clear();
        // The numbers 0, 1 and 7 leave a gap, so a check of lowest and highest value would not be
        // enough.
        EXPECT_FALSE(Assets::Load<Preset>(path));
        EXPECT_TRUE(log->Contains(LogLevel::Error, "is not a Mode (0 Idle, 1 Hunt, 7 Flee)"));
    }
    // Every bad field of a file is listed, one line each, not only the first.
    log->Clear();
    EXPECT_FALSE(Assets::Load<Preset>("assets/ThreeFaults"));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "assets/ThreeFaults.json: field \"power\": expected a whole number"));
    EXPECT_TRUE(
        log->Contains(LogLevel::Error, "assets/ThreeFaults.json: field \"mode\": 3 is not a Mode"));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "assets/ThreeFaults.json: field \"lable\": Preset has no field"));
    // The exact count catches both a fault that was skipped and one that was reported twice.
    EXPECT_EQ(log->Count(LogLevel::Error), 3);

    // The path is good for a Preset, so the failure comes from the requested type alone.
    struct NotRegistered : Asset {};
    EXPECT_FALSE(Assets::Load<NotRegistered>("assets/Basic"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "is not a registered asset type"));
}

}  // namespace
}  // namespace templates_test
