/*
 * Turns text keys into text in the player's language, using a tab-separated table that is loaded
 * on first use. Parse builds rows, a key index and a list of faults, and Install puts the result
 * into the file-wide state that all lookups share. A lookup takes its column from the language
 * forced in the preferences, or else from the device. The table checks use the same parser on a
 * table of their own and leave the live one alone. Nothing here takes a lock, so callers must not
 * use the shared state from several threads at once.
 */
#include "services/Localizator.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/JsonDepth.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/ISystemLanguage.h"

namespace Tollvane {

namespace {

// The keys the game's code asks for by name (keys built from asset names are checked with the
// catalogues that name them).
const char* const kCodeKeys[] = {"dodge",  "resist",           "headshot",         "stage",
                                 "exit",   "tutorialNaxtStage", "addedToInventory", "levelUp"};

// rows and lineOf grow together and share their indices, and index points into both. languages[i]
// belongs to val[i] of a row, which is column i + 2 of the file when counted from 1, because the
// key takes the first column.
struct Table {
    std::vector<Trans> rows;
    std::vector<SystemLanguage> languages;
    std::unordered_map<std::string, size_t> index;  // first row of each key
    std::vector<int> lineOf;                        // 1-based line of each row
    std::vector<std::string> faults;
    std::string fileName = Localizator::TranslationsFilename;
};

Table g_table;
bool g_loaded = false;
bool g_shipped = false;  // the table came from the content, not from LoadTable
// Limits the missing-text warning to one per key for as long as a table is installed.
std::unordered_set<std::string> g_loggedMissing;
// Borrowed from the caller of RecordLookups; null while nothing is being recorded.
std::set<std::string>* g_recorded = nullptr;

// Spelled out instead of using isspace, which depends on the locale and must not be given the
// negative char values that UTF-8 bytes can have.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text and lives no longer than that text does.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Drops all double quotes. In texts it also turns <br> into a line break. Keys are trimmed once
// more, because removing the quotes can expose spaces inside them: " exit " in quotes becomes
// exit.
std::string Clean(std::string_view cell, bool text) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '"') continue;
        if (text && cell.compare(i, 4, "<br>") == 0) {
            out += '\n';
            // Together with the loop's own step this passes the four characters of the tag.
            i += 3;
            continue;
        }
        out += cell[i];
    }
    return text ? out : std::string(Trim(out));
}

// Folds only the letters A to Z; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Decodes one character per pass. For the bytes C3 A9 the lead byte gives length 2 and the value
// 3, and the second byte adds six bits: 3 * 64 + 41 = 0xE9, which is accepted.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length. A continuation byte in this place, or a
        // lead byte of F8 and above, gives 0 and is rejected.
        const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Also rejects a character cut off by the end of the text, which keeps the reads of s[i +
        // k] inside it.
        if (len == 0 || i + len > s.size()) return false;
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past Unicode are not text either.
        static constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length and holds the smallest value that needs so many bytes. C0 80
        // decodes to 0, below the 0x80 required for two bytes, so it is refused.
        if (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
        i += len;
    }
    return true;
}

// A key as a fault line shows it: one line of printable text, whatever the file held.
std::string Shown(std::string_view key) {
    std::string out;
    // Judged on the whole key: valid text keeps its accented letters, while in a broken key each
    // byte from 0x80 up is written as hex. A tab becomes \x09 in either case.
    const bool utf8 = ValidUtf8(key);
    for (unsigned char c : key.substr(0, 80)) {
        if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80)) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (key.size() > 80) out += "...";
    return out;
}

std::string LanguageLabel(const Table& t, size_t column) {
    return std::string(engine::SystemLanguageName(t.languages[column]));
}

// Bad content does not stop the parse: each problem becomes a fault line and reading goes on. The
// header has to come first, because it fixes the number of columns that later rows are measured
// against.
Table Parse(std::string_view text, const std::string& fileName) {
    Table t;
    t.fileName = fileName;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> cells;
    size_t pos = 0;
    int line = 0;
    // The <= lets an empty text pass once as a single blank line. A last line without a line break
    // sets pos past the end, which stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before any skip, so that the faults name the line an editor would show.
        ++line;
        const std::string where = fileName + " line " + std::to_string(line);
        if (raw.size() > Localizator::MaxLineBytes) {
            t.faults.push_back(where + ": longer than " + std::to_string(Localizator::MaxLineBytes) +
                               " bytes, skipped");
            // Without a header the table has no languages, so the rows below cannot be reported as
            // lacking a column.
            if (line == 1) t.faults.push_back(fileName + ": the header line is unreadable");
            continue;
        }
        cells.clear();
        size_t start = 0;
        bool tooMany = false;
        while (true) {
            size_t tab = raw.find('\t', start);
            // Tested before adding, so a line with exactly MaxCells cells passes and only a
            // further one raises the fault.
            if (cells.size() == Localizator::MaxCells) {
                tooMany = true;
                break;
            }
            // Trimming also removes the carriage return of Windows line ends from the last cell.
            cells.push_back(Trim(raw.substr(start, tab == std::string_view::npos ? raw.npos
                                                                                : tab - start)));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        if (tooMany)
            t.faults.push_back(where + ": more than " + std::to_string(Localizator::MaxCells) +
                               " cells; the rest are ignored");
        if (line == 1) {
            // An empty header cell at the end names no column (a stray tab after the last one).
            while (cells.size() > 1 && cells.back().empty()) cells.pop_back();
            for (size_t i = 1; i < cells.size(); ++i) {
                // A heading that matches no language name still takes its place in the list, or
                // the columns after it would shift. In the first text column such a heading counts
                // as English.
                SystemLanguage lang = i == 1 ? SystemLanguage::English : SystemLanguage::Unknown;
                const std::string name = Clean(cells[i], false);
                const auto& names = engine::SystemLanguageNames();
                for (size_t n = 0; n < names.size(); ++n)
                    if (EqualsNoCase(names[n], name)) {
                        // The position in the name list is the enum value, so both must keep the
                        // same order.
                        lang = static_cast<SystemLanguage>(n);
                        break;
                    }
                t.languages.push_back(lang);
            }
            continue;
        }
        // A blank line is skipped silently; a key without any tab is a fault.
        if (cells.size() < 2) {
            std::string key = Clean(cells[0], false);
            if (!key.empty())
                t.faults.push_back(where + ": key \"" + Shown(key) + "\" has no text (no tab after it)");
            continue;
        }
        Trans row;
        row.code = Clean(cells[0], false);
        if (row.code.empty()) continue;
        for (size_t i = 1; i < cells.size(); ++i) row.val.push_back(Clean(cells[i], true));
        if (!ValidUtf8(row.code))
            t.faults.push_back(where + ": key \"" + Shown(row.code) + "\" is not valid UTF-8");
        for (size_t c = 0; c < row.val.size(); ++c)
            if (!ValidUtf8(row.val[c]))
                t.faults.push_back(where + ": key \"" + Shown(row.code) + "\" column " +
                                   std::to_string(c + 2) + " is not valid UTF-8");
        // Only cells that are absent count here. A cell that is present but empty is reported by
        // CheckUsed, and only for keys in use.
        if (row.val.size() < t.languages.size()) {
            for (size_t c = row.val.size(); c < t.languages.size(); ++c)
                t.faults.push_back(where + ": key \"" + Shown(row.code) + "\" lacks column " +
                                   std::to_string(c + 2) + " (" + LanguageLabel(t, c) + ")");
        }
        // emplace keeps the first row of a repeated key. Later ones stay in rows, where
        // GetTranslations shows them, but lookups do not reach them. The size is read before the
        // row is added, so it is the new row's index.
        t.index.emplace(row.code, t.rows.size());
        t.lineOf.push_back(line);
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Leaves g_shipped to the caller, since only the caller knows where the text came from. The
// warnings start afresh because they belonged to the old table.
void Install(Table table) {
    g_table = std::move(table);
    g_loaded = true;
    g_loggedMissing.clear();
}

engine::PreferenceStore* Prefs() {
    try {
        return &engine::PreferenceStore::Current();
    } catch (const std::logic_error&) {
        return nullptr;  // before start-up opened it (tools, bare tests): the device decides
    }
}

// Adds a fault for each used key that lacks a row or a text in some column.
void CheckUsed(const Table& t, const std::vector<std::string>& used, std::vector<std::string>& out) {
    std::unordered_set<std::string> seen;
    for (const std::string& key : used) {
        // Several templates may use the same key; it is reported once.
        if (key.empty() || !seen.insert(key).second) continue;
        auto it = t.index.find(key);
        if (it == t.index.end()) {
            out.push_back(t.fileName + ": key \"" + Shown(key) + "\" is used but has no row");
            continue;
        }
        const Trans& row = t.rows[it->second];
        // Goes by the header's columns, so surplus cells in a row are ignored, and an empty text
        // counts as missing.
        for (size_t c = 0; c < t.languages.size(); ++c)
            if (c >= row.val.size() || row.val[c].empty())
                out.push_back(t.fileName + " line " + std::to_string(t.lineOf[it->second]) +
                              ": key \"" + Shown(key) + "\" is used but has no " + LanguageLabel(t, c) +
                              " text (column " + std::to_string(c + 2) + ")");
    }
}

void CollectIds(const engine::Json& j, std::vector<std::string>& out, int depth = 0) {
    // Templates are a few levels deep; a hostile one must not exhaust the stack.
    if (depth > engine::MaxJsonDepth) return;
    if (j.is_object()) {
        auto type = j.find("type");
        if (type != j.end() && type->is_string() &&
            (*type == "LocalizeText" || *type == "LocalizeTextMesh")) {
            auto fields = j.find("fields");
            if (fields != j.end() && fields->is_object()) {
                auto id = fields->find("Id");
                if (id != fields->end() && id->is_string()) out.push_back(id->get<std::string>());
            }
        }
        // Descends into the matched object too, so text components nested inside its fields are
        // found.
        for (const auto& [k, v] : j.items()) CollectIds(v, out, depth + 1);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectIds(v, out, depth + 1);
    }
}

}  // namespace

std::string Trans::ToString() const {
    std::string joined;
    for (size_t i = 0; i < val.size(); ++i) joined += (i ? ", " : "") + val[i];
    return code + ": " + joined;
}

// A missing file installs an empty table and still counts as loaded, so the search and the warning
// are not repeated with each lookup. Only Reset makes it look again.
void Localizator::EnsureLoaded() {
    if (g_loaded) return;
    std::string name = TranslationsFilename;
    // The resource is asked for without its extension.
    name = name.substr(0, name.rfind('.'));
    auto text = engine::Resources::TryLoadText(name);
    if (!text) engine::Log::Warning(std::string(TranslationsFilename) + " is missing: texts show their keys");
    Install(Parse(text ? *text : std::string_view(), TranslationsFilename));
    g_shipped = text.has_value();
}

// The given table stays in use until the next LoadTable or Reset, because EnsureLoaded does
// nothing once a table is installed.
void Localizator::LoadTable(std::string_view text, const std::string& fileName) {
    Install(Parse(text, fileName));
    g_shipped = false;
}

bool Localizator::UsesContentTable() {
    EnsureLoaded();
    return g_shipped;
}

// The next lookup loads the content's table again. A recording set with RecordLookups carries on.
void Localizator::Reset() {
    g_table = Table{};
    g_loaded = false;
    g_shipped = false;
    g_loggedMissing.clear();
}

// The set must outlive the recording; pass null before destroying it.
void Localizator::RecordLookups(std::set<std::string>* keys) {
    g_recorded = keys;
}

std::string Localizator::localized(const std::string& key) {
    // Unknown asks s to work out the current language.
    return s(key, SystemLanguage::Unknown);
}

std::vector<std::string> Localizator::localized(const std::vector<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(localized(k));
    return out;
}

// A key without a row returns itself, so the gap is visible on screen. A row too short for the
// column gives an empty string and one warning, while a cell that is present but empty gives an
// empty string silently.
std::string Localizator::s(const std::string& key, SystemLanguage language) {
    EnsureLoaded();
    // Recorded before the search, so keys that have no row are captured too.
    if (g_recorded) g_recorded->insert(key);
    if (language == SystemLanguage::Unknown) language = GetLanguage();
    auto it = g_table.index.find(key);
    if (it == g_table.index.end()) return key;
    // A device that knows no language reads the first column, not one headed by an unknown name.
    int column = language == SystemLanguage::Unknown ? 0 : GetLangIndex(language);
    // A language the table lacks reads the first column: with English and French headings, German
    // gives -1 and so English.
    if (column < 0) column = 0;
    const Trans& row = g_table.rows[it->second];
    if (static_cast<size_t>(column) < row.val.size()) return row.val[static_cast<size_t>(column)];
    if (g_loggedMissing.insert(key).second)
        engine::Log::Warning(g_table.fileName + " line " + std::to_string(g_table.lineOf[it->second]) +
                             ": key \"" + Shown(key) + "\" has no text in column " +
                             std::to_string(column + 2));
    return {};
}

SystemLanguage Localizator::GetLanguage() {
    // Only a language number forces one: a value of another kind or out of range (a hand-edited
    // file) leaves the device's language rather than the first column.
    if (engine::PreferenceStore* prefs = Prefs()) {
        const auto& values = prefs->Values();
        if (auto it = values.find(ForceLangKey); it != values.end()) {
            const auto* forced = std::get_if<int32_t>(&it->second);
            if (forced && *forced >= 0 && *forced < engine::SystemLanguageCount)
                return static_cast<SystemLanguage>(*forced);
        }
    }
    // Reached when no language is forced, when the stored value is unusable, or when the
    // preference store is not open.
    return engine::ISystemLanguage::Current().Get();
}

void Localizator::SetLanguage(SystemLanguage language) {
    if (engine::PreferenceStore* prefs = Prefs())
        prefs->SetInt(ForceLangKey, static_cast<int>(language));
    else
        engine::Log::Warning("the language cannot be forced before the preference store is open");
    // Raised after the value is stored, so a listener that looks its text up again already gets
    // the new language. It is raised even when nothing could be stored.
    OnLanguageChanged.Invoke();
}

void Localizator::LocalizatorSetDefault() {
    // Removing the key, rather than storing a neutral value, is what returns the choice to the
    // device.
    if (engine::PreferenceStore* prefs = Prefs()) prefs->DeleteKey(ForceLangKey);
    OnLanguageChanged.Invoke();
}

// Gives -1 when no column has the language, and the leftmost column when several do. Asked for
// Unknown it can find a column with an unrecognised heading, which is why s does not ask it for
// that.
int Localizator::GetLangIndex(SystemLanguage language) {
    EnsureLoaded();
    const auto& langs = g_table.languages;
    auto it = std::find(langs.begin(), langs.end(), language);
    return it == langs.end() ? -1 : static_cast<int>(it - langs.begin());
}

// The reference is to the live table, whose contents change with LoadTable and Reset.
const std::vector<SystemLanguage>& Localizator::Languages() {
    EnsureLoaded();
    return g_table.languages;
}

const std::vector<Trans>& Localizator::GetTranslations() {
    EnsureLoaded();
    return g_table.rows;
}

// Returns the row as it was read, so the list can be shorter or longer than Languages(). An
// unknown key gives an empty list.
std::vector<std::string> Localizator::GetValuesForKey(const std::string& key) {
    EnsureLoaded();
    auto it = g_table.index.find(key);
    return it == g_table.index.end() ? std::vector<std::string>{} : g_table.rows[it->second].val;
}

// Lists the languages the engine knows, in enum order, and not the columns of the table.
std::vector<std::string> Localizator::GetAllLanguagesNames() {
    const auto& names = engine::SystemLanguageNames();
    return {names.begin(), names.end()};
}

// Starts with the keys named in code and adds those found in templates and scenes. Repeats are
// kept, since CheckUsed drops them. A file that fails to load adds nothing and does not stop the
// others.
std::vector<std::string> Localizator::UsedKeys() {
    std::vector<std::string> keys(std::begin(kCodeKeys), std::end(kCodeKeys));
    for (const char* folder : {"templates", "scenes"})
        for (const std::string& file : engine::Resources::List(folder, ".json")) {
            try {
                CollectIds(engine::Resources::LoadJson(file), keys);
            } catch (const std::exception&) {
                // A file that does not parse is named by the template check.
            }
        }
    return keys;
}

// An empty result means that no fault was found. The parse faults come first, then a missing
// header, then the used keys with gaps.
std::vector<std::string> Localizator::CheckTableText(std::string_view text,
                                                     const std::vector<std::string>& usedKeys,
                                                     const std::string& fileName) {
    Table t = Parse(text, fileName);
    std::vector<std::string> faults = t.faults;
    if (t.languages.empty()) faults.push_back(fileName + ": the header names no language column");
    CheckUsed(t, usedKeys, faults);
    return faults;
}

// Reads the content's file afresh, so the result does not depend on a table put in place by
// LoadTable.
std::vector<std::string> Localizator::CheckTable() {
    std::string name = TranslationsFilename;
    auto text = engine::Resources::TryLoadText(name.substr(0, name.rfind('.')));
    if (!text) return {name + ": missing"};
    return CheckTableText(*text, UsedKeys(), name);
}

}  // namespace Tollvane
