#pragma once
// The game booted for keyboard play, with level rooms drawn as maps, and the
// view switch as the cubes' keys drive it: drop the depth probes when leaving
// the 2.5D view, then step every receiver's view.
#include "core/core_data.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/view_receiver.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"

namespace cubo_test {

class WallsGame : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
    CoreData& core() { return core_data(); }
    cubo_wall_master* wall() { return eng::first<cubo_wall_master>(); }
    // The first wall whose cell is (col, row) of the map.
    static cubo_wall_master* wall_at(int col, int row) {
        return static_cast<cubo_wall_master*>(eng::instance_at(
            col * rules::cell + 6, row * rules::cell + 6, &cubo_wall_master::kind()));
    }
    static std::vector<cubo_wall_master*> walls() {
        std::vector<cubo_wall_master*> out;
        eng::for_each<cubo_wall_master>([&](cubo_wall_master& w) { out.push_back(&w); });
        return out;
    }
    // One press of the view keys, between two steps.
    static void switch_view(double by) {
        const cubo_player* player = eng::first<cubo_player>();
        if (by < 0 && player && player->HD == 2) {
            const eng::Kind* probe = kind("perspective_change_wall_depth_checker");
            eng::create(*probe, player->x, player->y);
            for (const char* copycat : {"cubo_copycat", "cubo_inverted_copycat"})
                eng::for_each(kind(copycat), [&](eng::Instance& c) { eng::create(*probe, c.x, c.y); });
        }
        for (const view_receiver_kind* r : view_receivers())
            eng::for_each(&r->kind.get(), [&](eng::Instance& i) {
                view_receiver& v = r->of(i);
                v.push_view(by);
                if (r->clamped_by_switch) v.HD = clamp_view(v.HD);
            });
        core_data().HD = clamp_view(core_data().HD + by);
    }
};

}  // namespace cubo_test
