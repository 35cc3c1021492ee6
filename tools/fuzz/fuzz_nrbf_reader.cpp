// The byte-form reader on arbitrary input: it may reject, never crash, hang or over-allocate;
// what it accepts writes back to a stream that reads to the same bytes again.

#include <cstdint>
#include <cstdlib>

#include "profile/NrbfReader.h"
#include "profile/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tollvane::NrbfValue value;
    try {
        value = Tollvane::NrbfReader::Read({data, size});
    } catch (const Tollvane::NrbfError&) {
        return 0;
    }
    const Tollvane::Bytes once = Tollvane::NrbfWriter::Write(value);
    const Tollvane::Bytes twice = Tollvane::NrbfWriter::Write(Tollvane::NrbfReader::Read(once));
    if (once != twice) std::abort();
    return 0;
}
