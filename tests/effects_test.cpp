// The effects as the cubes use them: the camera shake's moves of the view.
#include "effects/camera_shake.h"

#include <cmath>
#include <vector>

#include "core/core_data.h"
#include "level_map.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

class Shakes : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        boot_game(dir.path(), "", {{"--platform", "0"}});
        // A 324 x 180 view, the size of a level's.
        enter_map("ShakeRoom", std::vector<std::string>(15, std::string(27, '.')));
    }
    CoreData& core() { return core_data(); }
    const eng::View& view() { return eng::world().view(); }
};

// Each shake lasts nine steps in cycles of +d, -2d, +d on each axis, whole
// pixels of hundredths of the view, the third cycle still; shakes that run at
// once add up, and the view ends exactly where it stood. With the option off
// nothing moves.
TEST_F(Shakes, CyclesSumToZeroAndAddUp) {
    struct Case {
        const char* name;
        int soft, hard;
        double shake_on;
    };
    const Case cases[] = {
        {"soft", 1, 0, 1},
        {"hard", 0, 1, 1},
        {"soft and hard at once", 1, 1, 1},
        {"two soft, option off", 2, 0, 0},
        {"hard, option off", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core().screen_shake_ON = c.shake_on;
        const double x0 = view().x, y0 = view().y;
        for (int i = 0; i < c.soft; ++i) eng::create<camera_shake_soft>(0, 0);
        for (int i = 0; i < c.hard; ++i) eng::create<camera_shake_hard>(0, 0);
        std::vector<double> dx;
        double moved = 0;
        for (int s = 1; s <= 9; ++s) {
            const double before = view().x;
            eng::world().step();
            dx.push_back(view().x - before);
            moved = std::max(moved, std::abs(view().x - x0) + std::abs(view().y - y0));
            EXPECT_EQ(view().x, std::trunc(view().x)) << s;
            EXPECT_EQ(view().y, std::trunc(view().y)) << s;
        }
        EXPECT_FALSE(eng::exists<camera_shake_soft>());
        EXPECT_FALSE(eng::exists<camera_shake_hard>());
        EXPECT_EQ(view().x, x0);
        EXPECT_EQ(view().y, y0);
        EXPECT_EQ(moved > 0, c.shake_on == 1);
        // A lone shake's first cycle moves +d, -2d, +d; the last cycle is still.
        if (c.soft + c.hard == 1 && c.shake_on == 1) {
            EXPECT_NE(dx[0], 0);
            EXPECT_EQ(dx[1], -2 * dx[0]);
            EXPECT_EQ(dx[2], dx[0]);
            EXPECT_EQ(dx[6], 0);
            EXPECT_EQ(dx[7], 0);
            EXPECT_EQ(dx[8], 0);
            // Soft: 2/3 to 1 hundredth of 324 px; hard: 2 to 7/3.
            const double d = std::abs(dx[0]);
            if (c.soft == 1) EXPECT_TRUE(d == 2 || d == 3) << d;
            else EXPECT_TRUE(d >= 6 && d <= 7) << d;
        }
    }
}

}  // namespace
