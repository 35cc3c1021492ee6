/*
 * Maps a POSIX-style locale name to a SystemLanguage. Get picks the environment variable and hands
 * its text to FromLocale, which cuts off the language part, lowercases it and looks it up in a
 * constant table. Chinese is handled before the table because its answer also depends on the
 * territory or script that follows the language.
 */
#include "platform/services/DesktopSystemLanguage.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
// One table row; the codes are in lower case, as the lookup compares them with a lowercased
// language exactly.
struct Code {
    std::string_view code;
    SystemLanguage language;
};

// ISO 639 codes (and the old ones some systems still report).
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},     {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Touches ASCII letters only, so the result does not depend on the C locale in force.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

SystemLanguage DesktopSystemLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of("_.@-");
    // With no separator, end is npos and substr takes the whole text, so "RU" becomes "ru".
    std::string lang(locale.substr(0, end));
    for (char& c : lang) c = Lower(c);
    if (lang == "zh") {
        // Keeps the separator in front: "zh_TW.UTF-8" gives "_tw.utf-8". The guard is needed
        // because substr(npos) would throw for a bare "zh".
        std::string rest(end == std::string_view::npos ? "" : locale.substr(end));
        for (char& c : rest) c = Lower(c);
        // rfind with position 0 is a prefix test, so a codeset or modifier after the territory
        // does not matter.
        if (rest.rfind("_tw", 0) == 0 || rest.rfind("_hk", 0) == 0 || rest.rfind("_mo", 0) == 0 ||
            rest.rfind("-hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        if (rest.rfind("_cn", 0) == 0 || rest.rfind("_sg", 0) == 0 || rest.rfind("-hans", 0) == 0)
            return SystemLanguage::ChineseSimplified;
        // Reached by a plain "zh" or by a territory or script not listed above.
        return SystemLanguage::Chinese;
    }
    for (const Code& c : kCodes)
        if (c.code == lang) return c.language;
    return SystemLanguage::Unknown;
}

SystemLanguage DesktopSystemLanguage::Get() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides even if its language is unknown: LC_ALL=C gives
        // Unknown and LANG is not looked at.
        if (value && *value) return FromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
