#include "items/ItemTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "items/ContentFields.h"
#include "services/Localizator.h"
#include "services/SafeFormat.h"

namespace Data::Items {

void CheckTextKey(const ContentFields& fields, const char* field, const std::string& key) {
    // Only the content's own table can say a key is missing: a test's small table cannot, and
    // without a table at all its own check names the one fault.
    if (!Tollvane::Localizator::UsesContentTable()) return;
    if (Tollvane::Localizator::GetTranslations().empty()) return;
    if (!key.empty() && Tollvane::Localizator::GetValuesForKey(key).empty())
        fields.Report(field, "no text \"" + key + "\" in " +
                                 Tollvane::Localizator::TranslationsFilename);
}

namespace {
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // "-0" reads oddly on a stat line.
    if (s == "-0" || s == "-0.0") s.erase(0, 1);
    return s;
}
}  // namespace

std::string ItemTexts::Localize(const std::string& key) {
    return Tollvane::Localizator::localized(key);
}

std::string ItemTexts::Format(const std::string& pattern, std::initializer_list<std::string> args) {
    return Tollvane::SafeFormat::Format(pattern, args);
}

std::string ItemTexts::F0(float value) {
    return Fixed(value, 0);
}
std::string ItemTexts::F1(float value) {
    return Fixed(value, 1);
}
std::string ItemTexts::P0(float value) {
    return Fixed(static_cast<double>(value) * 100.0, 0) + "%";
}

std::string ItemTexts::General(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace Data::Items
