#include "app/save_tool/SaveTool.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "profile/Crypto.h"
#include "profile/NrbfJson.h"
#include "profile/NrbfReader.h"
#include "profile/SavePrefs.h"

namespace Tollvane {
namespace fs = std::filesystem;
namespace {

constexpr int ExitOk = 0;
constexpr int ExitProblem = 1;  // verify found faults; a key or file is missing
constexpr int ExitUnreadable = 2;

// A failure that ends the command with a line on standard error.
struct ToolError {
    int code;
    std::string message;
};

std::string Dump(const engine::Json& j) {
    // Strings from a damaged stream need not be UTF-8; show them rather than fail.
    return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

bool LooksLikeStream(const Bytes& b) {
    static const uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    return b.size() >= sizeof header && std::equal(std::begin(header), std::end(header), b.begin());
}

class Tool {
public:
    Tool(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::string dataDir;
    std::string contentDir;

    void Prepare() {
        if (!contentDir.empty()) engine::Resources::SetRoot(contentDir);
        prefs_ = Preferences::Load();
        Crypto::ResetSettings();
        Crypto::LoadSettings();
    }

    int Keys() {
        const NrbfDictionary data = LoadStore();
        const auto names = KnownKeys();
        for (const auto& [key, value] : data.Entries()) {
            auto it = names.find(key);
            out_ << (it != names.end() ? it->second : key) << "\t" << KindName(value);
            if (const auto* b = std::get_if<Bytes>(&value)) {
                if (auto inner = TryDecode(*b))
                    out_ << " (" << inner->second << " " << KindName(inner->first) << ")";
            }
            out_ << "\n";
        }
        return ExitOk;
    }

    int Get(const std::string& key, bool useCrypto, bool json) {
        const NrbfDictionary data = LoadStore();
        const std::string stored = useCrypto && prefs_.UseCryptoToKeys ? Crypto::SHA256(key) : key;
        const NrbfScalar* v = data.Find(stored);
        if (!v)
            throw ToolError{ExitProblem,
                            "no key \"" + key + "\" in the store" +
                                (useCrypto ? "" : " (try --crypto for an encrypted one)")};
        NrbfValue value = std::visit([](auto&& x) -> NrbfValue { return x; }, *v);
        if (const auto* b = std::get_if<Bytes>(v)) {
            try {
                if (useCrypto) {
                    value = NrbfReader::Read(Crypto::Decrypt(*b));
                } else if (LooksLikeStream(*b)) {
                    value = NrbfReader::Read(*b);
                }
            } catch (const std::exception& e) {
                throw ToolError{ExitUnreadable,
                                "the value of \"" + key + "\" does not read: " + e.what()};
            }
        } else if (useCrypto) {
            throw ToolError{ExitUnreadable, "the value of \"" + key + "\" is " + KindName(*v) +
                                                ", not encrypted bytes"};
        }
        if (json) {
            out_ << Dump(NrbfJson::ToJson(value)) << "\n";
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            out_ << *s << "\n";
        } else if (const auto* b = std::get_if<Bytes>(&value)) {
            out_ << Crypto::ConvertToHex(*b) << "\n";
        } else if (std::holds_alternative<NrbfDictionary>(value)) {
            out_ << Dump(NrbfJson::ToJson(value)) << "\n";
        } else {
            // A lone number: its bare JSON form.
            const engine::Json j = NrbfJson::ToJson(value);
            out_ << Dump(j.begin().value()) << "\n";
        }
        return ExitOk;
    }

    int DumpNrbf(const std::string& file) {
        std::ifstream f(file, std::ios::binary);
        if (!f) throw ToolError{ExitUnreadable, "cannot open " + file};
        const Bytes bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        try {
            out_ << Dump(NrbfJson::ToJson(NrbfReader::Read(bytes))) << "\n";
        } catch (const NrbfError& e) {
            throw ToolError{ExitUnreadable, file + ": " + e.what()};
        }
        return ExitOk;
    }

    int WriteNrbf() {
        const std::string text{std::istreambuf_iterator<char>(in_),
                               std::istreambuf_iterator<char>()};
        NrbfValue value;
        try {
            value = NrbfJson::FromJson(engine::Json::parse(text));
        } catch (const std::exception& e) {
            throw ToolError{ExitUnreadable, std::string("standard input: ") + e.what()};
        }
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
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            out_ << "problem: there is no preference file\n1 problems\n";
            return ExitProblem;
        }
        engine::PreferenceStore store(file);
        if (store.KeptAside()) {
            problems.push_back("the preference file was damaged; it was kept aside as " +
                               store.KeptAside()->string());
        }
        std::optional<NrbfDictionary> data;
        const auto& values = store.Values();
        auto it = values.find(prefs_.StorageKey);
        if (it == values.end()) {
            problems.push_back("the store \"" + prefs_.StorageKey + "\" is missing");
        } else if (!std::holds_alternative<std::string>(it->second)) {
            problems.push_back("the store \"" + prefs_.StorageKey + "\" is not text");
        } else {
            try {
                data = SavePrefs::Decode(std::get<std::string>(it->second));
                out_ << "ok: the store holds " << data->Count() << " keys\n";
            } catch (const std::exception& e) {
                problems.push_back("the store \"" + prefs_.StorageKey +
                                   "\" does not read: " + e.what());
            }
        }
        if (data) {
            auto counter = [&](const std::string& key, size_t kind) {
                const NrbfScalar* v = data->Find(key);
                if (!v)
                    problems.push_back("the counter \"" + key + "\" is missing");
                else if (v->index() != kind)
                    problems.push_back("the counter \"" + key + "\" is " + KindName(*v));
            };
            counter(prefs_.VersionKey, 2);
            counter(prefs_.GlobalVersionKey, 1);
            const auto names = KnownKeys();
            int checked = 0;
            for (const auto& [key, value] : data->Entries()) {
                const auto* b = std::get_if<Bytes>(&value);
                if (!b) continue;
                auto name = names.find(key);
                const std::string shown = name != names.end() ? name->second : key;
                try {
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
        }
        for (const auto& p : problems) out_ << "problem: " << p << "\n";
        out_ << (problems.empty() ? "sound\n" : std::to_string(problems.size()) + " problems\n");
        return problems.empty() ? ExitOk : ExitProblem;
    }

private:
    fs::path PreferenceFile() const {
        const fs::path folder = dataDir.empty() ? engine::DefaultDataFolder() : fs::path(dataDir);
        return folder / PreferenceFileName;
    }

    // Opens the preference file read-only in effect: a missing file is not created.
    NrbfDictionary LoadStore() {
        const fs::path file = PreferenceFile();
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            throw ToolError{ExitProblem, "no preference file at " + file.string()};
        engine::PreferenceStore store(file);
        const auto& values = store.Values();
        auto it = values.find(prefs_.StorageKey);
        if (it == values.end())
            throw ToolError{ExitProblem,
                            "the preference file holds no store \"" + prefs_.StorageKey + "\""};
        const auto* text = std::get_if<std::string>(&it->second);
        try {
            if (!text) throw std::invalid_argument("it is not text");
            return SavePrefs::Decode(*text);
        } catch (const std::exception& e) {
            throw ToolError{ExitUnreadable,
                            "the store \"" + prefs_.StorageKey + "\" does not read: " + e.what()};
        }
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
            if (prefs_.UseCryptoToKeys) out.emplace(Crypto::SHA256(name), name);
        }
        return out;
    }

    // An encrypted or plain byte form inside a byte value: the value and how it was stored.
    static std::optional<std::pair<NrbfValue, const char*>> TryDecode(const Bytes& b) {
        try {
            if (LooksLikeStream(b)) return std::make_pair(NrbfReader::Read(b), "byte form of");
            return std::make_pair(NrbfReader::Read(Crypto::Decrypt(b)), "encrypted");
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::istream& in_;
    std::ostream& out_;
    Preferences prefs_;
};

}  // namespace

int RunSaveTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
    Tool tool(in, out);
    CLI::App app{"stickfire-save: shows, decodes and checks a Stickfire save"};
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
    std::string file;
    auto* dump =
        app.add_subcommand("dump-nrbf", "Print the value in a byte-form file as typed JSON");
    dump->add_option("FILE", file, "The file")->required();
    auto* write = app.add_subcommand("write-nrbf", "Typed JSON on standard input to the byte form");
    auto* verify =
        app.add_subcommand("verify", "Check the preference file, the store and its values");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    // Lines of the store and the platform go to standard error, never between the output.
    const bool console = true;
    engine::Log::SetConsoleEnabled(false);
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
            tool.Prepare();
            if (keys->parsed())
                code = tool.Keys();
            else if (get->parsed())
                code = tool.Get(key, useCrypto, json);
            else if (verify->parsed())
                code = tool.Verify();
        }
    } catch (const ToolError& e) {
        err << "stickfire-save: " << e.message << "\n";
        code = e.code;
    } catch (const std::exception& e) {
        // Settings and content faults: the message names the setting, never its value.
        err << "stickfire-save: " << e.what() << "\n";
        code = ExitUnreadable;
    }
    engine::Log::RemoveSink(sink);
    engine::Log::SetConsoleEnabled(console);
    return code;
}

}  // namespace Tollvane
