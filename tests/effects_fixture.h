#pragma once
// A fixture for the effects and the scenery: the real game booted headless,
// then a bare room of the level's size (320 x 180, its view the room) holding
// what a test asks for, entered as the game enters rooms.
#include <string>
#include <vector>

#include "core/core_data.h"
#include "effects/bg_lighting.h"
#include "engine/drawing/draw.h"
#include "test_world.h"

namespace cubo_test {

class EffectsGame : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }

    CoreData& core() { return core_data(); }

    // Enters a fresh room `name` holding `kinds` at (0, 0), in that order.
    void enter(const std::string& name, const std::vector<std::string>& kinds = {}) {
        eng::RoomDef r = room(name);
        r.width = 320;
        r.height = 180;
        r.view.w = 320;
        r.view.h = 180;
        for (const std::string& k : kinds) r.instances.push_back({k, 0, 0, {}, 0, 0});
        eng::world().add_room(r);
        ASSERT_TRUE(eng::world().goto_room(name));
    }

    // The light map's darkness at a point of the view, 0 (lit) to 255 (dark).
    static int darkness_at(double vx, double vy) {
        const bg_lighting* b = eng::first<bg_lighting>();
        if (!b) return -1;
        const eng::Canvas* map = eng::draw::surface_canvas(static_cast<int>(b->light));
        return map ? static_cast<int>(map->pixel_at(vx, vy) & 0xFF) : -1;
    }
};

}  // namespace cubo_test
