// room_grid check|fix [--content-dir DIR] PATH...
//   PATH is a .grid file or a folder of them (below the content folder when relative to it).
//   check: lists each grid's faults and the water that disagrees with its neighbours; exit 1 on any.
//   fix:   rewrites each readable grid with its water shaped (the FixWater rule); the blocks and
//          the header are kept. Unreadable grids are listed and left alone (exit 1).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "run_map/RoomGrid.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::cerr << "usage: room_grid check|fix [--content-dir DIR] PATH...\n";
    return 2;
}

// A path that is not a folder comes back as it is, even when nothing exists there, so main reports
// a wrong name when it cannot open it. Folder results are sorted because the iterator's order is
// unspecified and would make the listing vary.
std::vector<fs::path> Grids(const fs::path& path) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (const auto& e : fs::recursive_directory_iterator(path, ec))
            if (e.is_regular_file() && e.path().extension() == ".grid") out.push_back(e.path());
        std::sort(out.begin(), out.end());
    } else {
        out.push_back(path);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    if (argc < 3) return Usage();
    const std::string mode = argv[1];
    if (mode != "check" && mode != "fix") return Usage();
    fs::path root;
    std::vector<fs::path> paths;
    // Paths are only collected here and joined to the root later, so --content-dir may stand
    // before or after them.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--content-dir") {
            if (++i >= argc) return Usage();
            root = argv[i];
        } else {
            paths.push_back(a);
        }
    }
    if (paths.empty()) return Usage();
    bool failed = false;
    int files = 0;
    for (const fs::path& given : paths) {
        const fs::path full = (!root.empty() && given.is_relative()) ? root / given : given;
        for (const fs::path& file : Grids(full)) {
            ++files;
            // Binary mode, here and on writing, keeps the platform from translating line ends.
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::cout << file.string() << ": cannot be read\n";
                failed = true;
                continue;
            }
            std::stringstream text;
            text << in.rdbuf();
            std::vector<std::string> faults;
            auto grid = Game::RoomGrid::Parse(text.str(), file.string(), faults);
            for (const auto& f : faults) std::cout << f << "\n";
            if (!grid) {
                failed = true;
                continue;
            }
            // Counted before ApplyFixWater changes the grid, since fix mode reports this number
            // after the file has been replaced.
            const int wrong = grid->UnshapedWater();
            if (mode == "check") {
                if (wrong) {
                    std::cout << file.string() << ": " << wrong
                              << " water blocks do not match their neighbours\n";
                    failed = true;
                }
                continue;
            }
            grid->ApplyFixWater();
            // The new text goes to a file beside the old one, so the rename stays within one
            // folder and a failed write leaves the old grid whole. For a.grid it is a.grid.tmp,
            // whose extension the folder search does not match.
            const fs::path temp = file.string() + ".tmp";
            {
                std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                out << grid->Write();
                // Flushing brings out errors still held back by buffering, such as a full disk,
                // before the rename. The block then closes the stream, as some platforms refuse to
                // rename an open file.
                if (!out.flush()) {
                    std::cout << file.string() << ": cannot be written\n";
                    failed = true;
                    continue;
                }
            }
            std::error_code ec;
            fs::rename(temp, file, ec);
            if (ec) {
                std::cout << file.string() << ": cannot be replaced: " << ec.message() << "\n";
                failed = true;
                continue;
            }
            if (wrong) std::cout << file.string() << ": shaped " << wrong << " water blocks\n";
        }
    }
    // Files that could not be read are counted too, so this is reached only when every PATH was a
    // folder without grids.
    if (files == 0) {
        std::cout << "no grids found\n";
        return 1;
    }
    return failed ? 1 : 0;
}
