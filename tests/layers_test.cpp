// The game's folders stand in layers: a folder includes only those below it
// (and the engine). Higher subsystems are reached by kind name (engine/world/names.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(Layers, NoGameFolderIncludesAHigherOne) {
    // Lowest layer first: a folder's index here is its rank, so moving a name changes which
    // includes are allowed.
    const std::vector<std::string> order = {"core",  "level",       "effects", "walls",
                                            "mechanisms", "pause",  "scoreboard", "levelselect",
                                            "title", "options",     "special", "input"};
    // A name outside the list ranks -1, below every listed folder, so an include of "engine/..."
    // always passes.
    auto rank = [&](const std::string& folder) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == folder) return static_cast<int>(i);
        return -1;
    };
    // Captures the first folder of a quoted include; angle-bracket includes and quoted names
    // without a folder don't match.
    const std::regex include(R"(^\s*#\s*include\s+"([a-z]+)/)");
    std::vector<std::string> upward;
    for (const std::string& folder : order) {
        const std::filesystem::path dir = std::filesystem::path(CUBO_SOURCE_DIR) / folder;
        // Iterating over a folder that doesn't exist would throw.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                // Equal ranks pass. For example, level (1) including input (11) is reported, while
                // input including level is not.
                if (std::regex_search(line, m, include) && rank(m[1]) > rank(folder))
                    upward.push_back(folder + "/" + entry.path().filename().string() + ":" +
                                     std::to_string(n) + " includes " + m[1].str());
            }
        }
    }
    // Checked once after the scan, so a failure lists every upward include found.
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
