#include "items/ItemTexts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Data::Items {

namespace {
ItemTexts::Translator& CurrentTranslator() {
    static ItemTexts::Translator translator;
    return translator;
}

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

void ItemTexts::SetTranslator(Translator translator) {
    CurrentTranslator() = std::move(translator);
}

std::string ItemTexts::Localize(const std::string& key) {
    const auto& t = CurrentTranslator();
    return t ? t(key) : key;
}

std::string ItemTexts::Format(const std::string& pattern, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            auto [end, ec] = std::from_chars(
                pattern.data() + i + 1,
                pattern.data() + (close == std::string::npos ? i + 1 : close), index);
            if (close != std::string::npos && ec == std::errc() && end == pattern.data() + close &&
                index < args.size()) {
                out += *(args.begin() + index);
                i = close;
            } else {
                // A broken placeholder in a translation is shown as written, never dropped.
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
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
