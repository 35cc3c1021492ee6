#pragma once
// A device language for tests: answers what it was given and counts the questions.

#include "platform/services/ISystemLanguage.h"

namespace engine {

class RecordingSystemLanguage final : public ISystemLanguage {
public:
    explicit RecordingSystemLanguage(SystemLanguage language = SystemLanguage::English)
        : language(language) {}
    // Installs itself for its lifetime.
    void Install() { ISystemLanguage::SetCurrent(this); }
    ~RecordingSystemLanguage() override {
        if (&ISystemLanguage::Current() == this) ISystemLanguage::SetCurrent(nullptr);
    }

    SystemLanguage Get() override {
        ++queries;
        return language;
    }

    SystemLanguage language;
    int queries = 0;
};

}  // namespace engine
