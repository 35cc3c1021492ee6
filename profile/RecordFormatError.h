#pragma once

#include <stdexcept>

namespace Data::PlayerInfo {

// A stored record member that is present but not readable (a date-time that is not one, say);
// handled like a JSON error.
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored number outside what its member holds: the record is kept aside with its defaults.
class RecordRangeError : public RecordFormatError {
public:
    using RecordFormatError::RecordFormatError;
};

}  // namespace Data::PlayerInfo
