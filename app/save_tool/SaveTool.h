#pragma once
// stickfire-save: shows, decodes and checks a save without the game running.
//   keys                  one line per key of the save store and the kind of its value
//   get KEY [--crypto]    the decoded value
//   dump-nrbf FILE        the value of a byte-form file as typed JSON (exit 2 if unreadable)
//   write-nrbf            typed JSON on standard input to the byte form on standard output
//   verify                checks the preference file, the store and every encrypted value

#include <iosfwd>

namespace Tollvane {

// The preference file inside the data folder; the game opens the same one.
inline constexpr const char* PreferenceFileName = "prefs.json";

// Runs the tool on these arguments (argv[0] included) and returns its exit code.
int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace Tollvane
