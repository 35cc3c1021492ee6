/*
 * Tests the reading of locale names, the choice between environment variables, and the swapping of
 * the language service. The environment and the installed service are shared by the whole process,
 * so each test that changes them relies on a destructor to put the earlier state back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/services/DesktopSystemLanguage.h"
#include "platform/services/RecordingSystemLanguage.h"

namespace {

using engine::DesktopSystemLanguage;
using engine::SystemLanguage;

// Covers each separator used by these names ("_", ".", "@"), upper-case input, the three Chinese
// answers, and names that are no known language.
TEST(SystemLanguageTest, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"en_US.UTF-8", SystemLanguage::English},
        {"de_DE@euro", SystemLanguage::German},
        {"pt_BR", SystemLanguage::Portuguese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"sr@latin", SystemLanguage::SerboCroatian},
        {"nb_NO", SystemLanguage::Norwegian},
        {"RU", SystemLanguage::Russian},
        {"C", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopSystemLanguage::FromLocale(c.locale), c.expected) << c.locale;
}

// Saves and restores one environment variable.
class EnvVar {
public:
    // Copies the text, because the pointer from getenv may stop being valid once the variable is
    // changed. An empty optional means the variable was not set, which differs from set but empty.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, while "" leaves it set and empty; the cases below need both.
    void Set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLanguageTest, DesktopReadsTheFirstSetVariableInPosixOrder) {
    // All three are saved before any is changed and restored when the test ends, so values from
    // the surrounding shell neither sway the cases nor get lost.
    EnvVar all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    struct Case {
        const char *all, *messages, *lang;
        SystemLanguage expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", SystemLanguage::Russian},
        {nullptr, "fr_FR", "ru_RU.UTF-8", SystemLanguage::French},
        {"de_DE", "fr_FR", "ru_RU.UTF-8", SystemLanguage::German},
        {"", "", "es_ES", SystemLanguage::Spanish},  // empty counts as unset
        {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
    };
    DesktopSystemLanguage desktop;
    // Each case sets or clears all three variables, so nothing carries over from the case before.
    // The same service object is reused, which also checks that it reads the environment anew on
    // each call.
    for (const Case& c : cases) {
        all.Set(c.all);
        messages.Set(c.messages);
        lang.Set(c.lang);
        EXPECT_EQ(desktop.Get(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST(SystemLanguageTest, RecordingServiceAnswersWhileInstalled) {
    {
        // The inner scope ends the recorder's life, and its destructor clears the installed
        // service; the check after the scope then finds the desktop one.
        engine::RecordingSystemLanguage recording(SystemLanguage::German);
        recording.Install();
        EXPECT_EQ(engine::ISystemLanguage::Current().Get(), SystemLanguage::German);
        EXPECT_EQ(recording.queries, 1);
    }
    EXPECT_NE(dynamic_cast<DesktopSystemLanguage*>(&engine::ISystemLanguage::Current()), nullptr);
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    // 99 lies beyond the table of names and must come back as "Unknown" instead of indexing past
    // its end.
    EXPECT_EQ(engine::SystemLanguageName(static_cast<SystemLanguage>(99)), "Unknown");
}

}  // namespace
