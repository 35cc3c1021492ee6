#pragma once
// Every text the player reads, by key, from the tab-separated table "translations.txt":
//   Key<TAB>English<TAB>Russian          header: cell 0 heads the keys, then one language each
//   dodge<TAB>Dodge<TAB>Уклонение        a row: the key, then one text per language column
// Lines are split at tabs first and each cell is trimmed, so an empty last cell stays a cell.
// Quotes are removed from keys and texts; "<br>" in a text is a line break. A line with an
// empty key or without a text is skipped. A row shorter than the header reads as empty in the
// missing columns (logged once per key; CheckTable names it).
//
// The language is the one forced in the preference store ("localizatorForceLanguage"), else the
// device's. A language without a column reads the first column.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/SystemLanguage.h"

namespace Tollvane {

using SystemLanguage = engine::SystemLanguage;

// One row of the table.
struct Trans {
    std::string code;
    std::vector<std::string> val;
    // "key: text, text"
    std::string ToString() const;
};

class Localizator {
public:
    static constexpr const char* TranslationsFilename = "translations.txt";
    static constexpr const char* ForceLangKey = "localizatorForceLanguage";
    // Longer lines and further cells are refused: the table is hand-written, not a dump.
    static constexpr size_t MaxLineBytes = 16 * 1024;
    static constexpr size_t MaxCells = 64;

    static inline engine::Event<> OnLanguageChanged;

    static std::string localized(const std::string& key);
    static std::vector<std::string> localized(const std::vector<std::string>& keys);
    // The key itself when the table lacks it.
    static std::string s(const std::string& key,
                         SystemLanguage language = SystemLanguage::Unknown);

    static SystemLanguage GetLanguage();
    static void SetLanguage(SystemLanguage language);
    static void LocalizatorSetDefault();
    static void LocalizatorSetEnglish() { SetLanguage(SystemLanguage::English); }
    static void LocalizatorSetRussian() { SetLanguage(SystemLanguage::Russian); }
    static void LocalizatorSetSpanish() { SetLanguage(SystemLanguage::Spanish); }

    // The first column of the language, -1 when it has none.
    static int GetLangIndex(SystemLanguage language);
    static const std::vector<SystemLanguage>& Languages();
    static const std::vector<Trans>& GetTranslations();
    static std::vector<std::string> GetValuesForKey(const std::string& key);
    static std::vector<std::string> GetAllLanguagesNames();

    // One line per fault of the table: each short row (its line, key and missing column), each
    // refused line, and each key the content or the code uses that lacks a text in a language.
    static std::vector<std::string> CheckTable();
    // The same for a table given as text, against the given keys only (tools and tests).
    static std::vector<std::string> CheckTableText(std::string_view text,
                                                   const std::vector<std::string>& usedKeys,
                                                   const std::string& fileName = TranslationsFilename);
    // Keys the shipped content (LocalizeText and LocalizeTextMesh in templates and scenes) and
    // the code ask for.
    static std::vector<std::string> UsedKeys();

    // Replaces the table with one read from text (tests and tools); Reset forgets it, so the next
    // look-up loads the resource again.
    static void LoadTable(std::string_view text, const std::string& fileName = TranslationsFilename);
    static void Reset();
    // Whether the table in use is the content's own (not one a test or tool gave LoadTable).
    static bool UsesContentTable();
    // While set, every key looked up is added to keys (finding the keys a screen asks for).
    static void RecordLookups(std::set<std::string>* keys);

private:
    static void EnsureLoaded();
};

}  // namespace Tollvane
