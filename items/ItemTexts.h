#pragma once
// Texts items show to the player. Every visible word is a translation key, looked up by the
// localisation service; patterns go through its safe formatter.

#include <initializer_list>
#include <string>

namespace Data::Items {

class ContentFields;
// Notes a fault when the text key (if any) has no row in the translation table: the item would
// show the bare key.
void CheckTextKey(const ContentFields& fields, const char* field, const std::string& key);

class ItemTexts {
public:
    // A key the table lacks shows itself.
    static std::string Localize(const std::string& key);

    // "{0}", "{1}"... replaced by the arguments; "{{" and "}}" are literal braces; anything
    // malformed stays as written (Tollvane::SafeFormat).
    static std::string Format(const std::string& pattern, std::initializer_list<std::string> args);

    // Number forms of the item screens: fixed point with 0 or 1 decimals, percent with none.
    static std::string F0(float value);
    static std::string F1(float value);
    static std::string P0(float value);
    // Shortest text that reads back as the same float ("0.15", "12", "1e-05").
    static std::string General(float value);
};

}  // namespace Data::Items
