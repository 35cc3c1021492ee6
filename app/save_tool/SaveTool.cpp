/*
 * Runs the commands of a tool that lists, decodes, checks, exports, imports and repairs a save
 * store held inside a preference file. RunSaveTool parses the command line into one Tool, calls
 * Prepare unless the command works on byte form alone, then runs one command method whose result
 * is the exit code. Keys, Get and Export read through ReadStore, which falls back to the backup;
 * Import and Repair take the folder lock before they inspect the store, and hand SavePrefs a store
 * through Current when they use it. A failure inside a command travels up as an exception to the
 * handlers at the end of RunSaveTool, which turn it into one line on the error stream and a code.
 */
#include "app/save_tool/SaveTool.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/DataFolderLock.h"
#include "platform/prefs/DurableFile.h"
#include "platform/core/JsonDepth.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/NrbfJson.h"
#include "profile/NrbfReader.h"
#include "profile/SavePrefs.h"
#include "profile/UserInfo.h"

namespace Tollvane {
namespace fs = std::filesystem;
using engine::PreferenceStore;
namespace {

constexpr int ExitOk = 0;
constexpr int ExitProblem = 1;  // verify found faults; a key or file is missing
// Shares its value with ExitUsage, so a caller that sees 2 cannot tell unreadable data from a
// mistyped command by the code alone.
constexpr int ExitUnreadable = 2;
constexpr int ExitUsage = 2;
constexpr int ExitInUse = 3;

// Far above any real store or export; larger inputs are refused before they are read.
constexpr size_t MaxInput = size_t{64} << 20;

// Export writes this name as a top-level member with ExportVersion as its value, and Import
// refuses a document where the pair does not match. Changing either constant makes earlier exports
// unreadable to Import.
constexpr const char* ExportFormat = "stickfire-profile";
constexpr int ExportVersion = 1;

constexpr const char* Usage =
    "usage: stickfire-save [--data-dir DIR] [--content-dir DIR] COMMAND ...\n"
    "commands:\n"
    "  keys                     list the keys of the save store and their kinds\n"
    "  get KEY [--crypto] [--json]  print the decoded value of a key\n"
    "  verify                   check the preference file, its values and the backup\n"
    "  export [FILE]            the profile records as one JSON document (default: stdout)\n"
    "  import [FILE]            that document back into the store (default: stdin)\n"
    "  repair                   keep a damaged file aside and restore or rebuild the store\n"
    "  dump-nrbf FILE           a byte-form file as typed JSON\n"
    "  write-nrbf               typed JSON on stdin to the byte form on stdout\n"
    "run 'stickfire-save COMMAND --help' for the options of a command\n";

// RunSaveTool checks the typed word against this list before the parser runs, so a new subcommand
// must be added here as well or it is refused as unknown.
const char* const Commands[] = {"keys",   "get",    "verify",    "export",
                                "import", "repair", "dump-nrbf", "write-nrbf"};

// A failure that ends the command with a line on standard error.
struct ToolError {
    // Becomes the exit status of the process. The type does not derive from std::exception, so the
    // handlers for std::exception inside the command methods let it through to RunSaveTool.
    int code;
    std::string message;
};

// The default indent of -1 puts the document on one line; Export passes 2 for a readable file.
std::string Dump(const engine::Json& j, int indent = -1) {
    // Strings from a damaged stream need not be UTF-8; show them rather than fail.
    return j.dump(indent, ' ', false, engine::Json::error_handler_t::replace);
}

// Tells a plain byte form from an encrypted value by its first 17 bytes. The size is tested first,
// since std::equal would otherwise read past the end of a shorter value.
bool LooksLikeStream(const Bytes& b) {
    static const uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    return b.size() >= sizeof header && std::equal(std::begin(header), std::end(header), b.begin());
}

// Reads at most MaxInput bytes; a longer input is refused without reading it all.
std::string ReadLimited(std::istream& in, const std::string& what) {
    std::string text;
    char buf[1 << 16];
    // The last read usually comes up short and sets the fail bit, so the byte count is tested too;
    // without it the tail of the input would be lost. The next read on the failed stream yields
    // zero bytes and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Tested after each block of up to 64 KiB, so an endless input stops soon after the limit.
        // Exactly 67108864 bytes still pass; one more throws.
        if (text.size() > MaxInput)
            throw ToolError{ExitUnreadable, what + " is larger than " +
                                                std::to_string(MaxInput >> 20) +
                                                " MiB, far more than any save"};
    }
    return text;
}

std::string ReadInputFile(const std::string& file) {
    std::error_code ec;
    // Only a regular file has a size to ask for up front. A pipe or device skips this test and is
    // bounded by ReadLimited instead, as is a file that grows after the test.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > MaxInput)
        throw ToolError{ExitUnreadable, file + " is larger than " + std::to_string(MaxInput >> 20) +
                                            " MiB, far more than any save"};
    std::ifstream f(file, std::ios::binary);
    if (!f) throw ToolError{ExitUnreadable, "cannot open " + file};
    return ReadLimited(f, file);
}

// The JSON reader recurses; a document nested past any export would overflow the stack.
void RequireShallow(const std::string& text, const std::string& what) {
    // Works on the raw text, so it has to run before the parse it protects. Callers that parse
    // outside text go through here; stored records use JsonDepthWithin directly, because there an
    // overly deep one is not a reason to stop.
    if (!engine::JsonDepthWithin(text))
        throw ToolError{ExitUnreadable, what + ": nested deeper than " +
                                            std::to_string(engine::MaxJsonDepth) +
                                            " levels, far more than any export"};
}

std::string Describe(const PreferenceStore::Inspection& i) {
    switch (i.status) {
        case PreferenceStore::FileStatus::Ok:
            return "good";
        case PreferenceStore::FileStatus::Missing:
            return "missing";
        case PreferenceStore::FileStatus::Damaged:
            // Leaves the switch for the line that adds the reason, the one status here whose
            // reason is shown.
            break;
    }
    return "damaged (" + i.reason + ")";
}

class Tool {
public:
    // Keeps references to the three streams, so they must outlive the tool.
    Tool(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

    // Filled in by the option parser through a reference. Empty means the default data folder, as
    // Folder decides.
    std::string dataDir;
    std::string contentDir;

    // Must run after the options are parsed and before any command that touches the store: those
    // use prefs_ for key names and check_ for validation, and the byte-form commands use neither.
    void Prepare() {
        // Set before the loads below so that whatever they take from content comes from the chosen
        // folder. KnownKeys later depends on the same root.
        if (!contentDir.empty()) engine::Resources::SetRoot(contentDir);
        prefs_ = Preferences::Load();
        Crypto::ResetSettings();
        Crypto::LoadSettings();
        check_ = SavePrefs::StoreCheck();
    }

    int Keys() {
        const NrbfDictionary data = ReadStore();
        const auto names = KnownKeys();
        for (const auto& [key, value] : data.Entries()) {
            // Keys may be stored hashed, so the clear name is looked up by the stored form. A key
            // that is not in the content list is printed just as it is stored.
            auto it = names.find(key);
            out_ << (it != names.end() ? it->second : key) << "\t" << KindName(value);
            if (const auto* b = std::get_if<Bytes>(&value)) {
                // A byte value that does not decode is still listed, only without the bracketed
                // part, so one bad value does not end the listing.
                if (auto inner = TryDecode(*b))
                    out_ << " (" << inner->second << " " << KindName(inner->first) << ")";
            }
            out_ << "\n";
        }
        return ExitOk;
    }

    int Get(const std::string& key, bool useCrypto, bool json) {
        const NrbfDictionary data = ReadStore();
        // Both conditions are needed: the flag says the key belongs to the encrypted ones, and the
        // setting says whether such keys are hashed at all. With hashing turned off the clear name
        // is looked up even under --crypto.
        const std::string stored = useCrypto && prefs_.UseCryptoToKeys ? Crypto::SHA256(key) : key;
        const NrbfScalar* v = data.Find(stored);
        if (!v)
            throw ToolError{ExitProblem,
                            "no key \"" + (key.size() > 80 ? key.substr(0, 80) + "..." : key) +
                                "\" in the store" +
                                (useCrypto ? "" : " (try --crypto for an encrypted one)")};
        // Widens the stored scalar to the larger value type, so that a decoded dictionary or other
        // content can replace it below and all of them print through the same branches.
        NrbfValue value = std::visit([](auto&& x) -> NrbfValue { return x; }, *v);
        if (const auto* b = std::get_if<Bytes>(v)) {
            try {
                if (useCrypto) {
                    // Under --crypto the bytes are always decrypted first, even if they happen to
                    // start like a plain byte form.
                    value = NrbfReader::Read(Crypto::Decrypt(*b));
                } else if (LooksLikeStream(*b)) {
                    // Without --crypto, bytes that do not start like a byte form stay as they are
                    // and are printed as hex further down.
                    value = NrbfReader::Read(*b);
                }
            } catch (const std::exception& e) {
                throw ToolError{ExitUnreadable,
                                "the value of \"" + key + "\" does not read: " + e.what()};
            }
        } else if (useCrypto) {
            // An encrypted value can only be stored as bytes, so any other kind under --crypto is
            // an error and not printed as if it had been decrypted.
            throw ToolError{ExitUnreadable, "the value of \"" + key + "\" is " + KindName(*v) +
                                                ", not encrypted bytes"};
        }
        if (json) {
            out_ << Dump(NrbfJson::ToJson(value)) << "\n";
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            // Text goes out raw, without quotes or escapes; --json gives the form that keeps its
            // type.
            out_ << *s << "\n";
        } else if (const auto* b = std::get_if<Bytes>(&value)) {
            out_ << Crypto::ConvertToHex(*b) << "\n";
        } else if (std::holds_alternative<NrbfDictionary>(value)) {
            out_ << Dump(NrbfJson::ToJson(value)) << "\n";
        } else {
            // A lone number: its bare JSON form.
            const engine::Json j = NrbfJson::ToJson(value);
            // Takes the first value out of the typed form and prints that alone, without what
            // surrounds it.
            out_ << Dump(j.begin().value()) << "\n";
        }
        return ExitOk;
    }

    int DumpNrbf(const std::string& file) {
        std::error_code ec;
        if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > MaxInput)
            throw ToolError{ExitUnreadable, file + " is larger than " +
                                                std::to_string(MaxInput >> 20) +
                                                " MiB, far more than any byte form of a save"};
        std::ifstream f(file, std::ios::binary);
        if (!f) throw ToolError{ExitUnreadable, "cannot open " + file};
        // The header first: a device or a file of another kind is refused before it is read.
        char head[17];
        // May read fewer than 17 bytes from a short file, which is why the count is tested before
        // the buffer is looked at. The unread part of the buffer holds no defined value.
        f.read(head, sizeof head);
        const auto got = static_cast<size_t>(f.gcount());
        static const char version[] = {1, 0, 0, 0, 0, 0, 0, 0};
        // Looser than LooksLikeStream: it compares the first byte and the last eight, and leaves
        // bytes 1 to 8 to the reader. A stream that differs only there can therefore still be
        // dumped.
        if (got < sizeof head || head[0] != 0 || std::memcmp(head + 9, version, 8) != 0)
            throw ToolError{ExitUnreadable,
                            file + ": not a byte-form stream (no serialization header of "
                                   "format 1.0 at its start)"};
        // The 17 bytes already taken from the stream are put back in front, since the reader
        // expects the value from its first byte.
        std::string text(head, sizeof head);
        text += ReadLimited(f, file);
        // ReadLimited counts only what follows the header. A pipe with 67108864 bytes after it
        // would pass there with a total of 67108881, so the sum is tested again.
        if (text.size() > MaxInput)
            throw ToolError{ExitUnreadable, file + " is larger than " +
                                                std::to_string(MaxInput >> 20) + " MiB"};
        const Bytes bytes(text.begin(), text.end());
        try {
            out_ << Dump(NrbfJson::ToJson(NrbfReader::Read(bytes))) << "\n";
        } catch (const NrbfError& e) {
            throw ToolError{ExitUnreadable, file + ": " + e.what()};
        }
        return ExitOk;
    }

    int WriteNrbf() {
        const std::string text = ReadLimited(in_, "standard input");
        RequireShallow(text, "standard input");
        NrbfValue value;
        try {
            // Parsed with exceptions on, unlike in Import, so the parser's own message reaches the
            // user along with any complaint from FromJson.
            value = NrbfJson::FromJson(engine::Json::parse(text));
        } catch (const std::exception& e) {
            throw ToolError{ExitUnreadable, std::string("standard input: ") + e.what()};
        }
        // The whole value is encoded before the first byte is written, so input that fails leaves
        // standard output empty rather than holding half a stream.
        const Bytes bytes = NrbfWriter::Write(value);
        out_.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        out_.flush();
        return ExitOk;
    }

    int Verify() {
        std::vector<std::string> problems;
        const fs::path file = PreferenceFile();
        out_ << "preference file: " << file.string() << "\n";
        // The file as JSON only, so that each fault inside it is listed on its own.
        const auto main = PreferenceStore::Inspect(file);
        if (main.status == PreferenceStore::FileStatus::Missing) {
            problems.push_back("there is no preference file");
        } else if (main.status == PreferenceStore::FileStatus::Damaged) {
            problems.push_back("the preference file is damaged (" + main.reason + ")");
        } else {
            VerifyValues(main.values, problems);
        }
        // Inspected with the full check, because the question here is whether the backup could be
        // loaded, not what is wrong inside it. Its state is printed but does not count as a
        // problem, so a missing backup alone still gives exit code 0.
        const auto backup = PreferenceStore::Inspect(BackupFile(), check_);
        out_ << "backup: " << BackupFile().string() << ": " << Describe(backup) << "\n";
        for (const auto& p : problems) out_ << "problem: " << p << "\n";
        if (!problems.empty() && backup.status == PreferenceStore::FileStatus::Ok)
            out_ << "the backup is good: 'stickfire-save repair' restores it\n";
        out_ << (problems.empty() ? "sound\n" : std::to_string(problems.size()) + " problems\n");
        return problems.empty() ? ExitOk : ExitProblem;
    }

    int Export(const std::string& target) {
        const NrbfDictionary data = ReadStore();
        engine::Json records = engine::Json::object();
        // Counts the records left out. The document is still written without them, and the exit
        // code of 1 tells a script that it is incomplete.
        int faults = 0;
        const Data::PlayerInfo::UserInfo info;
        // Goes by the records the profile knows, not by the keys in the store, so other stored
        // values do not appear in the export.
        for (const auto* record : info.Infos) {
            const std::string key = record->Key();
            // Throws when a stored record does not decrypt, which ends the export before anything
            // is written. A record that was never saved is simply skipped.
            auto text = RecordText(data, key);
            if (!text) continue;
            // Text that is too deep is given the same discarded value that a failed parse returns,
            // so both cases take the one path below and the recursive parser never sees the deep
            // text.
            const engine::Json json = engine::JsonDepthWithin(*text)
                                          ? engine::Json::parse(*text, nullptr, false)
                                          : engine::Json(engine::Json::value_t::discarded);
            if (json.is_discarded()) {
                err_ << "stickfire-save: record \"" << key << "\" is not JSON; left out\n";
                ++faults;
                continue;
            }
            records[key] = json;
        }
        engine::Json doc = engine::Json::object();
        // The result has the shape {"stickfire-profile": 1, "records": {...}}, with one member for
        // each exported record under its key.
        doc[ExportFormat] = ExportVersion;
        doc["records"] = std::move(records);
        // Built whole in memory first, so a target file is only touched once the document is
        // complete.
        const std::string text = Dump(doc, 2) + "\n";
        if (target.empty() || target == "-") {
            out_ << text;
        } else {
            const fs::path path(target);
            std::error_code dirEc;
            if (fs::is_directory(path, dirEc))
                throw ToolError{ExitProblem, "cannot write " + target + ": it is a folder"};
            // An export written over the store itself would replace the save with a document
            // the game cannot read.
            const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
            // Compares the folders themselves and not their spelling, so a relative path or a link
            // to the data folder is caught as well. The name test is for a prefix, which also
            // protects the backup and the copies kept aside, whose names begin with the same text.
            if (fs::equivalent(parent, Folder(), dirEc) &&
                path.filename().string().rfind(PreferenceFileName, 0) == 0)
                throw ToolError{ExitProblem, "cannot write " + target +
                                                 ": it is the save's own file; export elsewhere"};
            // Placed next to the target so that the rename stays within one file system and
            // replaces an existing file in a single step. The process id keeps two exports running
            // at once from sharing a temporary file.
            const fs::path temp = fs::path(target + ".tmp-" + std::to_string(::getpid()));
            // A result other than zero is an error number. The partial temporary file is removed
            // and an existing target stays as it was.
            if (int e = engine::WriteFileFlushed(temp, text, false)) {
                ::unlink(temp.c_str());
                throw ToolError{ExitProblem, "cannot write " + target + ": " + std::strerror(e)};
            }
            std::error_code ec;
            fs::rename(temp, path, ec);
            if (ec) {
                fs::remove(temp, ec);
                throw ToolError{ExitProblem, "cannot write " + target + ": " + ec.message()};
            }
            // Goes to the error stream, as does every message of this method, so that standard
            // output carries nothing but the document.
            err_ << "exported " << doc["records"].size() << " records to " << target << "\n";
        }
        return faults ? ExitProblem : ExitOk;
    }

    int Import(const std::string& source) {
        const std::string text =
            source.empty() || source == "-" ? ReadLimited(in_, "standard input")
                                            : ReadInputFile(source);
        const std::string from = source.empty() || source == "-" ? "standard input" : source;
        RequireShallow(text, from);
        const engine::Json doc = engine::Json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object())
            throw ToolError{ExitUnreadable, from + ": not a JSON object"};
        auto format = doc.find(ExportFormat);
        // Covers an absent marker and a version other than 1 alike; the document is refused before
        // its records are looked at.
        if (format == doc.end() || *format != ExportVersion)
            throw ToolError{ExitUnreadable, from + ": not a profile export (\"" +
                                                std::string(ExportFormat) + "\": " +
                                                std::to_string(ExportVersion) + " is missing)"};
        auto records = doc.find("records");
        if (records == doc.end() || !records->is_object())
            throw ToolError{ExitUnreadable, from + ": no \"records\" object"};

        // Every record is checked before anything is written.
        Data::PlayerInfo::UserInfo info;
        std::vector<std::pair<std::string, engine::Json>> incoming;
        for (const auto& [key, json] : records->items()) {
            // The capture renames key because a C++17 lambda may not capture a structured binding
            // directly.
            auto it = std::find_if(info.Infos.begin(), info.Infos.end(),
                                   [&, &key = key](auto* r) { return r->Key() == key; });
            if (it == info.Infos.end())
                throw ToolError{ExitUnreadable, from + ": unknown record \"" + key + "\""};
            // Runs the profile's own reader over the text that would be stored, so a record it
            // could not load is refused here and not found out by the game.
            if (auto fault = (*it)->ReadError(json.dump()))
                throw ToolError{ExitUnreadable,
                                from + ": record \"" + key + "\" does not read: " + *fault};
            incoming.emplace_back(key, json);
        }

        // Declared before the store and Current, so it is destroyed after both and the folder
        // stays locked until they are done. Parsing and checking come earlier, so a bad document
        // is refused without taking the lock.
        auto lock = Lock();
        const fs::path file = PreferenceFile();
        // Opening a store on a damaged file moves that file aside, so the state is tested first
        // and the decision left to the repair command. A missing file is accepted.
        const auto main = PreferenceStore::Inspect(file, check_);
        if (main.status == PreferenceStore::FileStatus::Damaged)
            throw ToolError{ExitProblem, file.string() + " is damaged (" + main.reason +
                                             "); run 'stickfire-save repair' first"};
        PreferenceStore store(file, check_);
        Current current(store);
        // Needs the current store, so it comes after Current has been built.
        SavePrefs::Init();
        int changed = 0;
        for (const auto& [key, json] : incoming) {
            const std::string storeKey = "usersave_" + key;
            // An unchanged record is left as it is, so a round trip changes nothing at all.
            if (auto old = RecordText(SavePrefs::Data(), key)) {
                const engine::Json was = engine::JsonDepthWithin(*old)
                                             ? engine::Json::parse(*old, nullptr, false)
                                             : engine::Json(engine::Json::value_t::discarded);
                if (!was.is_discarded() && was == json) continue;
            }
            SavePrefs::SetString(storeKey, json.dump(), true);
            ++changed;
        }
        if (changed) {
            SavePrefs::Save();
            // A store that is still dirty after a save was not written; this flag is how the
            // failure is noticed.
            if (store.Dirty())
                throw ToolError{ExitProblem, "could not write " + file.string() +
                                                 "; the store on disk is unchanged"};
        }
        // If five records come in and three equal what is stored, this prints "imported 5 records,
        // 2 changed".
        out_ << "imported " << incoming.size() << " records, " << changed << " changed\n";
        return ExitOk;
    }

    int Repair() {
        // A mistyped folder is not created just to find nothing in it.
        std::error_code ec;
        if (!fs::is_directory(Folder(), ec)) {
            out_ << "nothing to repair: there is no store in " << Folder().string() << "\n";
            return ExitProblem;
        }
        auto lock = Lock();
        const fs::path file = PreferenceFile();
        // Both files are inspected while the lock is held and before the store is opened, so the
        // choices below rest on the state found on disk.
        const auto main = PreferenceStore::Inspect(file, check_);
        const auto backup = PreferenceStore::Inspect(BackupFile(), check_);
        if (main.status == PreferenceStore::FileStatus::Ok) {
            std::vector<std::string> problems;
            // A file that passes the load check can still hold records that do not read or
            // counters of the wrong kind; this finds them and also prints its "ok" lines.
            VerifyValues(main.values, problems);
            if (problems.empty()) {
                out_ << "nothing to repair: " << file.string() << " is sound\n";
                return ExitOk;
            }
            // Sound enough to load: loading mends the counters, saving keeps that. A record that
            // does not read is the game's to keep aside; only a corrected import replaces it.
            std::vector<std::string> mended, left;
            for (auto& p : problems) {
                // Sorts by the wording that VerifyValues gives its problems, so a change to those
                // messages must be matched here. A counter of the wrong kind goes to mended; one
                // reported as "is missing", and every record or key problem, goes to left.
                const bool wrongKind = p.rfind("the counter", 0) == 0 &&
                                       p.find("is missing") == std::string::npos;
                (wrongKind ? mended : left).push_back(p);
            }
            // With nothing to mend the store is not opened and the file is not written.
            if (!mended.empty()) {
                PreferenceStore store(file, check_);
                Current current(store);
                SavePrefs::Init();
                SavePrefs::Save();
                if (store.Dirty()) throw ToolError{ExitProblem, "could not write " + file.string()};
            }
            // Printed only after the write has succeeded, so a mend that did not reach the disk is
            // never reported.
            for (const auto& p : mended) out_ << "mended: " << p << "\n";
            for (const auto& p : left)
                out_ << "not mended: " << p
                     << " (the game starts it from its defaults; import a corrected export)\n";
            return left.empty() ? ExitOk : ExitProblem;
        }
        // All sources must be absent before giving up. A damaged backup or a single kept copy is
        // enough to go on to the restoring steps below.
        if (main.status == PreferenceStore::FileStatus::Missing &&
            backup.status != PreferenceStore::FileStatus::Ok && !fs::exists(BackupFile()) &&
            KeptCopies().empty()) {
            out_ << "nothing to repair: there is no store in " << Folder().string() << "\n";
            return ExitProblem;
        }

        // The salvage source is read before opening the store moves the damaged file aside.
        auto rawMain = PreferenceStore::Salvage(file);
        PreferenceStore store(file, check_);
        if (store.KeptAside())
            out_ << "kept the damaged file aside as " << store.KeptAside()->string() << "\n";
        // Opening the store has already taken the values from the backup, so saving it is enough
        // to write them to the main file.
        if (backup.status == PreferenceStore::FileStatus::Ok) {
            if (!store.Save()) throw ToolError{ExitProblem, "could not write " + file.string()};
            out_ << "restored the backup " << BackupFile().string() << "\n";
            return ExitOk;
        }
        // The newest kept copy that reads whole.
        for (const auto& copy : KeptCopies()) {
            auto i = PreferenceStore::Inspect(copy, check_);
            if (i.status != PreferenceStore::FileStatus::Ok) continue;
            // Writes as well as replaces, which is why the dirty flag is tested straight after
            // without a call to Save.
            store.ReplaceAll(i.values);
            if (store.Dirty()) throw ToolError{ExitProblem, "could not write " + file.string()};
            out_ << "restored the kept copy " << copy.string() << "\n";
            return ExitOk;
        }
        // Nothing whole is left: keep what still reads, and nothing else of the damaged file.
        PreferenceStore::ValueMap values = std::move(rawMain.values);
        auto dropped = std::move(rawMain.dropped);
        // The static Salvage above recovered the entries of the outer file; this one goes into the
        // save text among them and removes the records that do not read. Both lists are reported
        // together.
        for (auto& d : Salvage(values)) dropped.push_back(std::move(d));
        store.ReplaceAll(std::move(values));
        if (store.Dirty()) throw ToolError{ExitProblem, "could not write " + file.string()};
        for (const auto& d : dropped) out_ << "dropped: " << d << "\n";
        // Taken again from the store because the map was moved into it. Whether the storage key is
        // still there decides which of the two messages is printed.
        values = store.Values();
        out_ << "rebuilt " << file.string() << " from what still reads ("
             << (values.count(prefs_.StorageKey) ? "the profile records that read"
                                                 : "no profile: the game starts a new one")
             << ")\n";
        return ExitOk;
    }

private:
    // Makes a store current for SavePrefs while a command uses it.
    struct Current {
        // Resets SavePrefs first so that nothing it holds from an earlier store is carried over to
        // this one.
        explicit Current(PreferenceStore& store) {
            SavePrefs::Reset();
            PreferenceStore::SetCurrent(&store);
        }
        // Clears the global pointer before the store goes away. That holds only while Current is
        // declared after its store, since locals are destroyed in reverse order.
        ~Current() {
            SavePrefs::Reset();
            PreferenceStore::SetCurrent(nullptr);
        }
    };

    fs::path Folder() const {
        return dataDir.empty() ? engine::DefaultDataFolder(false) : fs::path(dataDir);
    }
    fs::path PreferenceFile() const { return Folder() / PreferenceFileName; }
    fs::path BackupFile() const {
        fs::path p = PreferenceFile();
        // Appends to the whole file name, where replace_extension would swap an extension the name
        // may already have.
        p += ".bak";
        return p;
    }

    engine::DataFolderLock Lock() {
        std::error_code ec;
        // The error is not looked at here: if the folder could not be made, taking the lock fails
        // next and gives the reason.
        fs::create_directories(Folder(), ec);
        engine::DataFolderLock::Failure failure;
        std::string why;
        auto lock = engine::DataFolderLock::TryAcquire(Folder(), failure, why);
        // Moves ownership to the caller, which has to keep the lock in a local variable for as
        // long as it works on the store.
        if (lock) return std::move(*lock);
        // The one failure with a code of its own, so a script can tell "quit the game and try
        // again" from a real fault.
        if (failure == engine::DataFolderLock::Failure::Held)
            throw ToolError{ExitInUse, "the game is running with " + Folder().string() +
                                           "; quit it first (nothing was changed)"};
        throw ToolError{ExitProblem, why};
    }

    // Copies the preference file keeps aside, newest first.
    std::vector<fs::path> KeptCopies() const {
        std::vector<fs::path> out;
        std::error_code ec;
        const std::string mainName = std::string(PreferenceFileName) + ".damaged-";
        const std::string bakName = std::string(PreferenceFileName) + ".bak.damaged-";
        // With an error code passed in, a missing or unreadable folder gives an empty list and no
        // exception.
        for (const auto& e : fs::directory_iterator(Folder(), ec)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(mainName, 0) == 0 || n.rfind(bakName, 0) == 0) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
            std::error_code e1, e2;
            // A file whose time cannot be read gets the smallest time value and so sorts last,
            // behind the copies with a known age.
            return fs::last_write_time(a, e1) > fs::last_write_time(b, e2);
        });
        return out;
    }

    // Drops what does not read from a damaged file's values; what was dropped.
    std::vector<std::string> Salvage(PreferenceStore::ValueMap& values) {
        std::vector<std::string> dropped;
        auto it = values.find(prefs_.StorageKey);
        if (it == values.end()) return dropped;
        const auto* text = std::get_if<std::string>(&it->second);
        std::optional<NrbfDictionary> data;
        try {
            // Stays empty if the value is not text or does not decode. There are then no single
            // records to save, and the whole entry is removed below.
            if (text) data = SavePrefs::Decode(*text);
        } catch (const std::exception& e) {
            dropped.push_back("the whole save \"" + prefs_.StorageKey + "\" (" + e.what() + ")");
        }
        if (!data) {
            values.erase(it);
            return dropped;
        }
        const auto names = KnownKeys();
        for (const auto& [key, value] : data->Entries()) {
            const auto* b = std::get_if<Bytes>(&value);
            if (!b) continue;
            // Each byte value is checked in a dictionary of its own, so a fault is tied to that
            // key and does not hide the state of the others.
            NrbfDictionary one;
            one.Add(key, value);
            if (auto fault = SavePrefs::CheckData(one)) {
                auto name = names.find(key);
                dropped.push_back("\"" + (name != names.end() ? name->second : key) + "\" (" +
                                  *fault + ")");
                data->Remove(key);
            }
        }
        // Puts the remaining entries back into the text form that the preference file stores.
        it->second = SavePrefs::Encode(*data);
        return dropped;
    }

    // The stored text of a profile record, decrypted; none when absent. Throws ToolError when
    // it does not decrypt.
    std::optional<std::string> RecordText(const NrbfDictionary& data, const std::string& key) {
        const std::string storeKey = "usersave_" + key;
        // Has to build the key the same way as Import, prefix included: a record "X" is looked up
        // as "usersave_X", or as the hash of that when keys are hashed.
        const std::string hashed = prefs_.UseCryptoToKeys ? Crypto::SHA256(storeKey) : storeKey;
        const NrbfScalar* v = data.Find(hashed);
        if (!v) return std::nullopt;
        const auto* b = std::get_if<Bytes>(v);
        try {
            // Thrown inside the try on purpose, so that a value of the wrong kind is reported in
            // the same words as one that does not decrypt.
            if (!b) throw std::invalid_argument(std::string("it is ") + KindName(*v));
            return Crypto::DeserializeFromBytes<std::string>(Crypto::Decrypt(*b));
        } catch (const std::exception& e) {
            throw ToolError{ExitUnreadable, "record \"" + key + "\" does not read: " + e.what() +
                                                "; 'stickfire-save repair' keeps what still reads"};
        }
    }

    void VerifyValues(const PreferenceStore::ValueMap& values, std::vector<std::string>& problems) {
        auto it = values.find(prefs_.StorageKey);
        // This and the next two faults end the check early, because without a decoded store there
        // are no counters or records to look at.
        if (it == values.end()) {
            problems.push_back("the store \"" + prefs_.StorageKey + "\" is missing");
            return;
        }
        if (!std::holds_alternative<std::string>(it->second)) {
            problems.push_back("the store \"" + prefs_.StorageKey + "\" is not text");
            return;
        }
        NrbfDictionary data;
        try {
            data = SavePrefs::Decode(std::get<std::string>(it->second));
            out_ << "ok: the store holds " << data.Count() << " keys\n";
        } catch (const std::exception& e) {
            problems.push_back("the store \"" + prefs_.StorageKey + "\" does not read: " + e.what());
            return;
        }
        // The kind is the position of the alternative in the NrbfScalar variant, so reordering
        // that variant would change what the two calls below accept.
        auto counter = [&](const std::string& key, size_t kind) {
            const NrbfScalar* v = data.Find(key);
            if (!v)
                problems.push_back("the counter \"" + key + "\" is missing");
            else if (v->index() != kind)
                problems.push_back("the counter \"" + key + "\" is " + KindName(*v));
        };
        counter(prefs_.VersionKey, 2);
        counter(prefs_.GlobalVersionKey, 1);
        const auto names = KnownKeys();
        int checked = 0;
        for (const auto& [key, value] : data.Entries()) {
            const auto* b = std::get_if<Bytes>(&value);
            if (!b) continue;
            auto name = names.find(key);
            const std::string shown = name != names.end() ? name->second : key;
            try {
                // Byte values come in two forms, plain and encrypted, and both are read in full
                // here; the decoded value is thrown away, since only a failure matters.
                if (LooksLikeStream(*b)) {
                    (void)NrbfReader::Read(*b);
                } else {
                    (void)NrbfReader::Read(Crypto::Decrypt(*b));
                }
                ++checked;
            } catch (const std::exception& e) {
                problems.push_back("key \"" + shown + "\": " + e.what());
            }
        }
        out_ << "ok: " << checked << " byte values read\n";
        // Each record as the profile reads it: a record that fails loads with its defaults.
        const Data::PlayerInfo::UserInfo info;
        for (const auto* record : info.Infos) {
            std::optional<std::string> text;
            try {
                text = RecordText(data, record->Key());
            } catch (const ToolError&) {
                continue;  // listed above as a value that does not read
            }
            // A record that is not stored is no problem: it has simply not been saved yet.
            if (!text) continue;
            // Catches what the pass above cannot: a value that decrypts and reads well but whose
            // text the profile would reject.
            if (auto fault = record->ReadError(*text))
                problems.push_back("record \"" + record->Key() + "\": " + *fault);
        }
    }

    // The store as the game would load it: the preference file, or the backup when the file is
    // damaged or missing. Nothing on disk changes.
    NrbfDictionary ReadStore() {
        const fs::path file = PreferenceFile();
        auto main = PreferenceStore::Inspect(file, check_);
        // Points at whichever map is used, to avoid a copy. The backup is therefore declared
        // outside the branch, so that it lives as long as the pointer.
        const PreferenceStore::ValueMap* values = &main.values;
        PreferenceStore::Inspection backup;
        if (main.status != PreferenceStore::FileStatus::Ok) {
            backup = PreferenceStore::Inspect(BackupFile(), check_);
            if (backup.status != PreferenceStore::FileStatus::Ok) {
                // Two missing files mean there is no save, which is exit code 1; any other pairing
                // means there is one that cannot be read, which is 2.
                if (main.status == PreferenceStore::FileStatus::Missing &&
                    backup.status == PreferenceStore::FileStatus::Missing)
                    throw ToolError{ExitProblem, "no preference file at " + file.string()};
                throw ToolError{ExitUnreadable,
                                file.string() + " is " + Describe(main) + " and its backup is " +
                                    Describe(backup) + "; 'stickfire-save repair' mends it"};
            }
            // Said on the error stream, so output passed to another program is the same as when
            // the main file is good.
            err_ << "stickfire-save: " << file.string() << " is " << Describe(main)
                 << "; showing the backup " << BackupFile().string() << " (the game uses it)\n";
            values = &backup.values;
        }
        auto it = values->find(prefs_.StorageKey);
        if (it == values->end())
            throw ToolError{ExitProblem,
                            "the preference file holds no store \"" + prefs_.StorageKey + "\""};
        // A failure to decode is not caught here; it reaches RunSaveTool and ends the command with
        // code 2.
        return SavePrefs::Decode(std::get<std::string>(it->second));
    }

    // Hashed key -> clear name, for the keys the game uses (content/Tollvane/SaveKeys).
    std::map<std::string, std::string> KnownKeys() const {
        std::map<std::string, std::string> out;
        const engine::Json file = engine::Resources::LoadJson("Tollvane/SaveKeys");
        if (!file.contains("Keys") || !file["Keys"].is_array())
            throw engine::ContentError(
                "content file \"Tollvane/SaveKeys\": field \"Keys\" must be an array");
        for (const auto& k : file["Keys"]) {
            if (!k.is_string())
                throw engine::ContentError(
                    "content file \"Tollvane/SaveKeys\": field \"Keys\" holds a non-string");
            const std::string name = k.get<std::string>();
            // With unhashed keys the map stays empty, and callers then show the stored key, which
            // is already the clear name. The content file is still checked in that case.
            if (prefs_.UseCryptoToKeys) out.emplace(Crypto::SHA256(name), name);
        }
        return out;
    }

    // An encrypted or plain byte form inside a byte value: the value and how it was stored.
    static std::optional<std::pair<NrbfValue, const char*>> TryDecode(const Bytes& b) {
        try {
            // The plain form is tested first because a value of that kind must not go through
            // decryption.
            if (LooksLikeStream(b)) return std::make_pair(NrbfReader::Read(b), "byte form of");
            return std::make_pair(NrbfReader::Read(Crypto::Decrypt(b)), "encrypted");
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    // Holds default values until Prepare has run, as does the check below it.
    Preferences prefs_;
    PreferenceStore::Check check_;
};

// The first word that is not an option or an option's value: the command, when one is given.
std::optional<std::string> CommandWord(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps over the folder that follows, so "--data-dir saves verify" gives "verify" and not
        // "saves". The spelling "--data-dir=saves" is a single word and is skipped as an option
        // below.
        if (a == "--data-dir" || a == "--content-dir") {
            ++i;
            continue;
        }
        if (!a.empty() && a[0] == '-') continue;
        return a;
    }
    return std::nullopt;
}

int UsageError(std::ostream& err, const std::string& line) {
    // Whatever was typed stays on the one line: control characters show as escapes.
    std::string shown;
    // The unsigned type matters: as signed values the bytes of UTF-8 text above 0x7f would be
    // negative, fall below 0x20 and turn into question marks.
    for (unsigned char c : line) {
        if (c == '\n')
            shown += "\\n";
        else if (c < 0x20 || c == 0x7f)
            shown += '?';
        else
            shown += static_cast<char>(c);
    }
    err << "stickfire-save: " << shown << "\n" << Usage;
    return ExitUsage;
}

}  // namespace

int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
    // Created before the parser because the options write straight into its fields.
    Tool tool(in, out, err);
    CLI::App app{"stickfire-save: shows, decodes, checks and mends a Stickfire save"};
    // Exactly one command must be given; none or two is a parse error, handled further down.
    app.require_subcommand(1);
    app.add_option("--data-dir", tool.dataDir, "Folder of the saves (as the game's --data-dir)");
    app.add_option("--content-dir", tool.contentDir, "Folder of the authored content");
    auto* keys = app.add_subcommand("keys", "One line per key of the save store and its kind");
    std::string key;
    bool useCrypto = false, json = false;
    auto* get = app.add_subcommand("get", "Print the decoded value of a key");
    get->add_option("KEY", key, "The key as the game names it")->required();
    get->add_flag("--crypto", useCrypto, "The key is stored hashed with an encrypted value");
    get->add_flag("--json", json, "Print the typed JSON form");
    // Shared by dump-nrbf, export and import, which works because only one command runs. It stays
    // empty when the optional argument is left out, and Export and Import take that as the
    // standard streams.
    std::string file;
    auto* dump =
        app.add_subcommand("dump-nrbf", "Print the value in a byte-form file as typed JSON");
    dump->add_option("FILE", file, "The file")->required();
    auto* write = app.add_subcommand("write-nrbf", "Typed JSON on standard input to the byte form");
    auto* verify = app.add_subcommand(
        "verify", "Check the preference file, the store, its values and records, and the backup");
    auto* exportCmd =
        app.add_subcommand("export", "The profile records as one JSON document, decrypted");
    exportCmd->add_option("FILE", file, "Write it here rather than to standard output");
    auto* importCmd = app.add_subcommand("import", "An exported document back into the store");
    importCmd->add_option("FILE", file, "Read it from here rather than from standard input");
    auto* repair = app.add_subcommand(
        "repair", "Keep a damaged file aside and restore the newest good copy, or rebuild");

    // Usage faults: one line and the usage, exit 2, whatever the parser would have said.
    if (auto word = CommandWord(argc, argv)) {
        if (std::find(std::begin(Commands), std::end(Commands), *word) == std::end(Commands))
            return UsageError(err, "unknown command \"" + *word + "\"");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        if (app.get_subcommands().empty() && !CommandWord(argc, argv)) {
            // A bad option before any command is named as such, not taken for a missing command.
            for (int i = 1; i < argc; ++i) {
                const std::string a = argv[i];
                if (a == "--data-dir" || a == "--content-dir") {
                    // "--data-dir" as the last word has nothing after it, which is a clearer
                    // complaint than a missing command.
                    if (i + 1 == argc) return UsageError(err, a + " needs a folder");
                    ++i;
                } else if (a.rfind("--data-dir=", 0) == 0 || a.rfind("--content-dir=", 0) == 0) {
                    continue;
                } else if (!a.empty() && a[0] == '-' && a != "--") {
                    return UsageError(err, "unknown option \"" + a + "\"");
                }
            }
            return UsageError(err, "no command given");
        }
        if (app.get_subcommands().empty()) return UsageError(err, "no command given");
        // A command was recognised, so the parser's own message about its options or arguments is
        // the more exact one.
        return UsageError(err, e.what());
    }

    // Lines of the store and the platform go to standard error, never between the output.
    engine::Log::SetConsoleEnabled(false);
    // The sink refers to err, so it must be removed before this function returns. Info lines are
    // dropped; warnings and errors get a prefix.
    const int sink = engine::Log::AddSink([&err](engine::LogLevel level, std::string_view line) {
        if (level != engine::LogLevel::Info)
            err << (level == engine::LogLevel::Error ? "error: " : "warning: ") << line << "\n";
    });
    int code = ExitOk;
    try {
        // The byte-form commands need neither content nor keys.
        if (dump->parsed()) {
            code = tool.DumpNrbf(file);
        } else if (write->parsed()) {
            code = tool.WriteNrbf();
        } else {
            // Called inside the try, so that a bad setting or content file ends in a message and a
            // code like any other failure.
            tool.Prepare();
            if (keys->parsed())
                code = tool.Keys();
            else if (get->parsed())
                code = tool.Get(key, useCrypto, json);
            else if (verify->parsed())
                code = tool.Verify();
            else if (exportCmd->parsed())
                code = tool.Export(file);
            else if (importCmd->parsed())
                code = tool.Import(file);
            else if (repair->parsed())
                code = tool.Repair();
        }
    } catch (const ToolError& e) {
        err << "stickfire-save: " << e.message << "\n";
        code = e.code;
    } catch (const std::exception& e) {
        // Settings and content faults: the message names the setting, never its value.
        err << "stickfire-save: " << e.what() << "\n";
        code = ExitUnreadable;
    }
    // Both handlers above end here, so the sink is taken away and console logging turned back on
    // after failures as well as successes.
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleEnabled(true);
    return code;
}

}  // namespace Tollvane
