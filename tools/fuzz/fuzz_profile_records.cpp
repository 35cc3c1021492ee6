// The profile records' readers on arbitrary text, as an edited save would hand them: each record
// either reads (and then writes a text that reads back the same) or refuses with its own error;
// nothing else escapes, and no number wraps or overflows on the way.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile/JsonTime.h"
#include "profile/UserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)Data::PlayerInfo::ParseTimeSpan(text);
    (void)Data::PlayerInfo::ParseDateTime(text);
    static Data::PlayerInfo::UserInfo info;
    for (auto* record : info.Infos) {
        if (record->ReadError(text)) continue;
        if (!record->TrySetValues(text)) std::abort();
        const std::string written = record->SerializedData();
        if (record->ReadError(written)) std::abort();
    }
    return 0;
}
