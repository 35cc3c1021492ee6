#pragma once
// Texts items show to the player. Every visible word is a translation key; the lookup itself
// lives with the localisation service, which plugs itself in here so items need not know it.

#include <functional>
#include <initializer_list>
#include <string>

namespace Data::Items {

class ItemTexts {
public:
    using Translator = std::function<std::string(const std::string& key)>;

    // Until a translator is set, keys stand for themselves (a missing text shows its key).
    static void SetTranslator(Translator translator);
    static std::string Localize(const std::string& key);

    // "{0}", "{1}"... replaced by the arguments; "{{" and "}}" are literal braces.
    static std::string Format(const std::string& pattern, std::initializer_list<std::string> args);

    // Number forms of the item screens: fixed point with 0 or 1 decimals, percent with none.
    static std::string F0(float value);
    static std::string F1(float value);
    static std::string P0(float value);
    // Shortest text that reads back as the same float ("0.15", "12", "1e-05").
    static std::string General(float value);
};

}  // namespace Data::Items
