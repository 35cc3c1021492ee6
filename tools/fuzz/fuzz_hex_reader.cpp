// The hex reader on arbitrary text: it accepts only lower-case hex of even length, and what it
// accepts is exactly what the writer gives back. Accepted text then goes through the store's
// decoder, as a stored save would.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "profile/Crypto.h"
#include "profile/SavePrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Tollvane::Bytes bytes;
    try {
        bytes = Tollvane::Crypto::ConvertFromHex(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (Tollvane::Crypto::ConvertToHex(bytes) != text) std::abort();
    try {
        (void)Tollvane::SavePrefs::Decode(std::string(text));
    } catch (const Tollvane::NrbfError&) {
    } catch (const Tollvane::SavePrefsError&) {
    }
    return 0;
}
