#pragma once
// The desktop locale as a language: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty, as POSIX reads them ("ru_RU.UTF-8", "pt_BR", "zh_TW", "sr@latin").

#include <string_view>

#include "platform/services/ISystemLanguage.h"

namespace engine {

class DesktopSystemLanguage final : public ISystemLanguage {
public:
    // Reads the environment on each call, so a test or a shell that changes it is followed.
    SystemLanguage Get() override;

    // "C", "POSIX", an empty value and languages outside the table read as Unknown.
    static SystemLanguage FromLocale(std::string_view locale);
};

}  // namespace engine
