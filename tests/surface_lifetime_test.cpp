// Surfaces belong to the instance that made them and go with it, however it
// goes: a light map left behind by every restart would grow the game without end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/bg_lighting.h"
#include "engine/drawing/draw.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

// Makes a surface in its creation, its first step and its first draw, and
// never frees one: whatever frees them is the engine.
class test_painter : public eng::Instance {
    ENGINE_KIND_DECL(test_painter)
public:
    bool stepped = false, drawn = false;
    void on_create() override { eng::draw::surface_create(8, 8); }
    void on_step() override {
        if (!stepped) eng::draw::surface_create(8, 8);
        stepped = true;
    }
    void on_draw() override {
        if (!drawn) eng::draw::surface_create(8, 8);
        drawn = true;
    }
};
ENGINE_KIND(test_painter, eng::Instance)

void two_painter_rooms() {
    bare_world();
    eng::world().add_room(room("PaintA", {{"test_painter", 0, 0, {}, 1}}));
    eng::world().add_room(room("PaintB", {{"test_painter", 0, 0, {}, 1}}));
    eng::world().start();
    eng::world().step();
}

TEST(SurfaceLifetime, GoWithTheirOwnerHoweverItGoes) {
    struct Case {
        const char* how;
        std::function<void()> go;
    };
    const Case cases[] = {
        {"destroyed", [] { eng::destroy_all<test_painter>(); }},
        {"room change", [] { eng::world().goto_room("PaintB"); }},
        {"room restart", [] { eng::world().restart_room(); }},
        {"game restart", [] { eng::world().restart_game(); }},
        {"world torn down", [] { eng::reset_world(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const size_t before = eng::draw::surface_count();
        two_painter_rooms();
        ASSERT_EQ(eng::draw::surface_count(), before + 3);
        c.go();
        eng::world().sweep();
        // The painter of the room entered anew has made only its creation's surface.
        const bool new_painter = eng::exists<test_painter>();
        EXPECT_EQ(eng::draw::surface_count(), before + (new_painter ? 1 : 0));
        eng::reset_world();
        EXPECT_EQ(eng::draw::surface_count(), before);
    }
}

TEST(SurfaceLifetime, PersistentOwnersKeepThemAndLooseOnesStay) {
    two_painter_rooms();
    const size_t before = eng::draw::surface_count();
    eng::first<test_painter>()->persistent = true;
    const int loose = eng::draw::surface_create(4, 4);  // made outside every event
    eng::world().goto_room("PaintB");
    // The persistent painter kept its three; the new room's painter made one.
    EXPECT_EQ(eng::draw::surface_count(), before + 1 + 1);
    eng::reset_world();
    EXPECT_TRUE(eng::draw::surface_exists(loose));
    eng::draw::surface_free(loose);
}

// The light map: 200 restarts of a level and 200 room changes leave exactly
// the one light map of the room standing.
TEST(SurfaceLifetime, LightMapsDoNotPileUpOverRestartsAndRoomChanges) {
    TempDir dir;
    boot_game(dir.path(), "Level_1", {{"--platform", "0"}});
    eng::world().step();
    ASSERT_TRUE(eng::exists<bg_lighting>());
    const size_t in_level = eng::draw::surface_count();
    for (int i = 0; i < 200; ++i) eng::world().restart_room();
    EXPECT_EQ(eng::draw::surface_count(), in_level);
    for (int i = 0; i < 200; ++i) eng::world().goto_room(i % 2 ? "Level_1" : "Level_2");
    eng::world().step();
    EXPECT_EQ(eng::draw::surface_count(), in_level);
    eng::world().restart_game();  // back to the intro, which has no darkness
    EXPECT_EQ(eng::draw::surface_count(), in_level - 1);
}

}  // namespace
