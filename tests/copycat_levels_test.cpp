// Levels 6 to 8 hold their moves targets against presses made at any moment,
// because the player's own way already takes the target: no key
// reaches a sliding player, so copycats sent apart from it while it slides, a
// copycat coming in during the closing fade or a crash can change how the
// copycats come along but never shorten the player's road. Each level is
// searched with its copycats taken out of the map: the player alone needs
// exactly the target, and where weak walls stand, no fewer with them broken
// (the copycats may break them at any moment). The goal's box swells and turns
// for a few steps after each arrival and takes a cube beside it as well, so
// its four corner cells are walls that nothing breaks: a cube is then next to
// the goal only on its way in. Level 9's copycats are part of its road (they
// break the walls of their own nooks and of the goal's shaft, the yellow one
// takes the key, the player parks in the red one's nook), so it is held by
// the searches with its copycats in place, and only its goal's corners here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/level_par_table.h"
#include "test_world.h"
#include "tools/level_checker.h"

using namespace cubo_test;

namespace {

// What is changed in the level's map: each character of `from` becomes `to`.
struct MapEdit {
    std::string from;
    char to;
};

std::string read_file(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The room's text, each row of its map passed through `row` on the way.
template <class F>
std::string with_map_rows(const std::string& text, F row) {
    std::istringstream in(text);
    std::string out, line;
    bool in_grid = false;
    while (std::getline(in, line)) {
        if (line == "end") in_grid = false;
        if (in_grid) row(line);
        if (line == "grid") in_grid = true;
        out += line + "\n";
    }
    return out;
}

// The room's text with the edits made in its map only.
std::string edited_room(const std::string& text, const std::vector<MapEdit>& edits) {
    return with_map_rows(text, [&](std::string& line) {
        for (char& c : line)
            for (const MapEdit& e : edits)
                if (e.from.find(c) != std::string::npos) c = e.to;
    });
}

class CopycatLevel : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;

    std::string name() const { return "Level_" + std::to_string(GetParam()); }
    static std::string shipped(const std::string& room) {
        return read_file(std::string(CUBO_SOURCE_DIR) + "/rooms/" + room + ".room");
    }

    // The fewest counted moves of the player alone in this level, its map
    // edited (-1: no finish at all).
    double player_alone(const std::vector<MapEdit>& edits) {
        std::ofstream(dir.file("order.txt")) << "Intro_Screen\n" << name() << "\n";
        std::ofstream(dir.file("Intro_Screen.room")) << shipped("Intro_Screen");
        std::ofstream(dir.file("legend.txt")) << read_file(std::string(CUBO_SOURCE_DIR) + "/rooms/legend.txt");
        std::vector<MapEdit> all = {{"YR", '.'}};
        all.insert(all.end(), edits.begin(), edits.end());
        std::ofstream(dir.file(name() + ".room")) << edited_room(shipped(name()), all);
        level_check::CheckOptions o;
        o.rooms_dir = dir.path();
        o.shots = false;
        o.views = false;  // the player's own road, as the room draws it
        const level_check::LevelReport r = level_check::check_room(name(), o);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_TRUE(r.complete) << r.limits;
        return r.fewest.found ? r.fewest.moves : -1;
    }
};

class PlayerAloneLevel : public CopycatLevel {};

TEST_P(PlayerAloneLevel, ThePlayerAloneNeedsTheTarget) {
    const double target = level_par_table(1, GetParam()).moves;
    EXPECT_EQ(player_alone({}), target);
    const std::string room = shipped(name());
    const std::vector<MapEdit> broken = {{"123", '.'}};  // walls of 3, 2 and 1 hit points
    if (edited_room(room, broken) != room) {
        EXPECT_EQ(player_alone(broken), target) << "weak walls broken";
    }
}

// The map's rows, as drawn between `grid` and `end`.
std::vector<std::string> map_rows(const std::string& text) {
    std::vector<std::string> rows;
    with_map_rows(text, [&](std::string& line) { rows.push_back(line); });
    return rows;
}

TEST_P(CopycatLevel, TheGoalsCornersAreWallsThatNothingBreaks) {
    const std::vector<std::string> rows = map_rows(shipped(name()));
    int found = 0;
    for (size_t r = 1; r + 1 < rows.size(); ++r)
        for (size_t c = 1; c + 1 < rows[r].size(); ++c) {
            if (rows[r][c] != 'G') continue;
            ++found;
            for (const int dr : {-1, 1})
                for (const int dc : {-1, 1})
                    EXPECT_EQ(rows[r + dr][c + dc], '#') << "beside the goal at row " << r + dr << ", cell " << c + dc;
        }
    EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(World1, PlayerAloneLevel, ::testing::Range(6, 9),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(World1, CopycatLevel, ::testing::Range(6, 10),
                         [](const auto& info) { return "Level_" + std::to_string(info.param); });

}  // namespace
