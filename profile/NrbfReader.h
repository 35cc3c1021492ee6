#pragma once
// Reads a stream of the binary object format (MS-NRBF) holding one of the save store's values:
// a string, a boxed Int32, Int64 or Single, a byte[], or a Dictionary<string, V> whose values
// are of those kinds. Strict and bounded: a stream of anything else, or a damaged one, is
// rejected with an NrbfError naming the record and its byte offset; nothing is read past the
// end and no length is trusted before it is checked against the bytes left.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "profile/NrbfValue.h"

namespace Tollvane {

class NrbfError : public std::runtime_error {
public:
    NrbfError(std::string record, size_t offset, const std::string& what);
    // The record being read ("BinaryObjectString", "SerializationHeader"...).
    const std::string& Record() const { return record_; }
    size_t Offset() const { return offset_; }

private:
    std::string record_;
    size_t offset_;
};

class NrbfReader {
public:
    static NrbfValue Read(std::span<const uint8_t> stream);
};

}  // namespace Tollvane
