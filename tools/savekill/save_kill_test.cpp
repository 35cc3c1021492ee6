// save_kill_test: a game that saves over and over is killed at random instants; after each kill
// the store it leaves must verify, load, and hold the last save it finished or the one after.
//   save_kill_test --rounds N [--seed S] [--dir DIR] [--content-dir DIR] [--max-delay-ms M]
// Exit 0 when every store was sound, 1 on the first that was not (it says which and why).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/ProfileSession.h"
#include "app/save_tool/SaveTool.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scene/Engine.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"

namespace fs = std::filesystem;
using Data::PlayerInfo::User;
using M = Data::PlayerInfo::WalletInfo::MoneyType;

namespace {

// The child: starts as the game does and saves a growing soft-money count until it is killed,
// telling the parent each count whose save has finished.
[[noreturn]] void Saver(const fs::path& dir, int report) {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.headless = true;
    engine::Engine eng(options);
    app::ProfileSession::Opened opened;
    // The previous saver's lock goes with its process; wait for the kernel to drop it.
    for (int tries = 0; tries < 1000 && !opened.session; ++tries) {
        opened = app::ProfileSession::Open(dir);
        if (!opened.session) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!opened.session) {
        std::cerr << "save_kill_test: the saver could not start: " << opened.message << "\n";
        ::_exit(3);
    }
    opened.session->LoadProfile();
    auto& wallet = *User::Current->UserInfo.Wallet;
    for (int32_t n = wallet.Get(M::Soft) + 1;; ++n) {
        wallet.Set(M::Soft, n);
        if (!opened.session->SaveProfile()) ::_exit(4);
        if (::write(report, &n, sizeof n) != sizeof n) ::_exit(5);
    }
}

int RunTool(const fs::path& dir, const std::string& content, const char* command,
            std::string& out, std::string& err) {
    const std::string d = dir.string();
    std::vector<const char*> argv = {"stickfire-save", "--data-dir", d.c_str()};
    if (!content.empty()) {
        argv.push_back("--content-dir");
        argv.push_back(content.c_str());
    }
    argv.push_back(command);
    std::istringstream in;
    std::ostringstream o, e;
    const int code = Tollvane::RunSaveTool(static_cast<int>(argv.size()), argv.data(), in, o, e);
    out = o.str();
    err = e.str();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 100, maxDelayMs = 60;
    uint64_t seed = std::random_device{}();
    fs::path dir = fs::temp_directory_path() / ("save-kill-" + std::to_string(::getpid()));
    std::string content;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "save_kill_test: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--rounds") rounds = std::stoi(value());
        else if (a == "--seed") seed = std::stoull(value());
        else if (a == "--dir") dir = value();
        else if (a == "--content-dir") content = value();
        else if (a == "--max-delay-ms") maxDelayMs = std::stoi(value());
        else {
            std::cerr << "save_kill_test: unknown option " << a << "\n"
                      << "usage: save_kill_test --rounds N [--seed S] [--dir DIR] "
                         "[--content-dir DIR] [--max-delay-ms M]\n";
            return 2;
        }
    }
    if (!content.empty()) engine::Resources::SetRoot(content);
    engine::Log::SetConsoleEnabled(false);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::cout << "save_kill_test: " << rounds << " rounds, seed " << seed << ", in " << dir
              << std::endl;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> delayUs(0, maxDelayMs * 1000);

    int32_t confirmed = 0;  // the last count whose save finished
    int kills = 0;
    for (int round = 1; round <= rounds; ++round) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        const pid_t pid = ::fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            ::close(fds[0]);
            Saver(dir, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++kills;
        else if (WIFEXITED(status)) {
            std::cerr << "round " << round << ": the saver ended by itself with "
                      << WEXITSTATUS(status) << "\n";
            return 1;
        }
        for (int32_t n; ::read(fds[0], &n, sizeof n) == sizeof n;) confirmed = n;
        ::close(fds[0]);

        const bool anySave = fs::exists(dir / "prefs.json") || fs::exists(dir / "prefs.json.bak");
        if (!anySave) {
            if (confirmed != 0) {
                std::cerr << "round " << round << ": save " << confirmed
                          << " finished but no store is left\n";
                return 1;
            }
            continue;
        }
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(".damaged-") != std::string::npos) {
                std::cerr << "round " << round << ": a damaged file was found: " << e.path()
                          << "\n";
                return 1;
            }
        }
        std::string out, err;
        // The file itself must be sound, not only its backup: a kill never leaves it damaged.
        if (fs::exists(dir / "prefs.json") && RunTool(dir, content, "verify", out, err) != 0) {
            std::cerr << "round " << round << ": the store does not verify\n" << out << err;
            return 1;
        }
        if (RunTool(dir, content, "export", out, err) != 0) {
            std::cerr << "round " << round << ": the store does not export\n" << err;
            return 1;
        }
        const engine::Json doc = engine::Json::parse(out);
        const auto wallet = doc["records"].find("wallet");
        const int32_t stored =
            wallet == doc["records"].end() ? 0 : (*wallet)["values"][0].get<int32_t>();
        if (stored != confirmed && stored != confirmed + 1) {
            std::cerr << "round " << round << ": the store holds save " << stored
                      << " but save " << confirmed << " was the last to finish\n";
            return 1;
        }
        confirmed = stored;
    }
    std::cout << "save_kill_test: " << kills << " kills, " << confirmed
              << " saves; every store verified and loaded" << std::endl;
    fs::remove_all(dir);
    return 0;
}
