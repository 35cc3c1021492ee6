/*
 * Converts language values to names and integers to language values, and keeps track of which
 * language service is in use. Both conversions treat out-of-range numbers as Unknown. Current
 * falls back to a desktop service while none is installed.
 */
#include "platform/services/SystemLanguage.h"

#include "platform/services/DesktopSystemLanguage.h"
#include "platform/services/ISystemLanguage.h"

namespace engine {

const std::array<std::string_view, SystemLanguageCount>& SystemLanguageNames() {
    // Indexed by the enum's numeric value, so the order here must follow the enum's order.
    static constexpr std::array<std::string_view, SystemLanguageCount> names = {
        "Afrikaans", "Arabic",     "Basque",        "Belarusian", "Bulgarian",
        "Catalan",   "Chinese",    "Czech",         "Danish",     "Dutch",
        "English",   "Estonian",   "Faroese",       "Finnish",    "French",
        "German",    "Greek",      "Hebrew",        "Hungarian",  "Icelandic",
        "Indonesian", "Italian",   "Japanese",      "Korean",     "Latvian",
        "Lithuanian", "Norwegian", "Polish",        "Portuguese", "Romanian",
        "Russian",   "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",
        "Swedish",   "Thai",       "Turkish",       "Ukrainian",  "Vietnamese",
        "ChineseSimplified", "ChineseTraditional", "Unknown"};
    return names;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    // Going through SystemLanguageFromInt first keeps the index inside the array even for a value
    // cast from a stray integer.
    return SystemLanguageNames()[static_cast<size_t>(SystemLanguageFromInt(static_cast<int>(language)))];
}

SystemLanguage SystemLanguageFromInt(int value) {
    return value >= 0 && value < SystemLanguageCount ? static_cast<SystemLanguage>(value)
                                                     : SystemLanguage::Unknown;
}

namespace {
// Borrowed, not owned: nothing here deletes the installed service.
ISystemLanguage* g_current = nullptr;
}

ISystemLanguage& ISystemLanguage::Current() {
    // Built on the first call, so it does not depend on the order in which other globals are
    // initialised.
    static DesktopSystemLanguage desktop;
    return g_current ? *g_current : desktop;
}

void ISystemLanguage::SetCurrent(ISystemLanguage* service) {
    g_current = service;
}

}  // namespace engine
