#pragma once
// stickfire-save: shows, decodes, checks and mends a save without the game running.
//   keys                  one line per key of the save store and the kind of its value
//   get KEY [--crypto]    the decoded value
//   verify                checks the preference file, the store, every value and record, and
//                         says whether the backup is good
//   export [FILE]         the profile records, decrypted, as one JSON document
//   import [FILE]         that document back into the store, each record checked first
//   repair                keeps a damaged file aside and restores the newest good copy, or
//                         rebuilds the store from what still reads
//   dump-nrbf FILE        the value of a byte-form file as typed JSON
//   write-nrbf            typed JSON on standard input to the byte form on standard output
// keys, get, verify and export only read. import and repair take the data folder's lock and
// refuse while the game runs.
// Exit codes: 0 done, 1 a problem was found or something is missing, 2 a bad command line or
// unreadable input, 3 the game is running with this data folder.

#include <iosfwd>

namespace Tollvane {

// The preference file inside the data folder; the game opens the same one.
inline constexpr const char* PreferenceFileName = "prefs.json";

// Runs the tool on these arguments (argv[0] included) and returns its exit code.
int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace Tollvane
