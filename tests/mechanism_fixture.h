#pragma once
// A fixture for the level mechanisms: the real game booted headless on the
// keyboard platform, with rooms drawn as maps (mechanism_map.h).
#include <string>

#include "core/core_data.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_records.h"
#include "mechanism_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

namespace cubo_test {

class MechanismGame : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }

    CoreData& core() { return core_data(); }
    cubo_player* player() { return eng::first<cubo_player>(); }
    level_records& records() { return *eng::first<level_records>(); }

    // A room made for one case: each call gets a name of its own.
    void enter(const std::vector<std::string>& rows, const std::string& extra = "") {
        enter_mechanisms(::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             std::to_string(rooms_++),
                         rows, extra);
    }
    // The instance of `kind` whose touch area holds the middle of cell (col, row).
    static eng::Instance* on_cell(const std::string& kind, int col, int row) {
        return eng::instance_at(col * rules::cell + rules::cell / 2, row * rules::cell + rules::cell / 2,
                                cubo_test::kind(kind));
    }
    static cubo_wall_master* wall_on(int col, int row) {
        return static_cast<cubo_wall_master*>(on_cell("cubo_wall_master", col, row));
    }
    // Steps until the player is at rest, at most `limit` steps; the steps run.
    int settle(int limit = 120) {
        int n = 0;
        while (n < limit && player() && player()->Move == 1) eng::world().step(), ++n;
        return n;
    }

private:
    int rooms_ = 0;
};

}  // namespace cubo_test
