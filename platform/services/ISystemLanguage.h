#pragma once
// Where the device's language comes from. The desktop answers from its locale; tests install a
// recording one. Until something is installed, the desktop one answers.

#include "platform/services/SystemLanguage.h"

namespace engine {

class ISystemLanguage {
public:
    virtual ~ISystemLanguage() = default;
    virtual SystemLanguage Get() = 0;

    static ISystemLanguage& Current();
    // Null puts the desktop one back. The installer clears it before it dies.
    static void SetCurrent(ISystemLanguage* service);
};

}  // namespace engine
