// What the frame shows of the hidden transporter: nothing at all until a
// purple switch is pressed, then the pad of the view the level stands in.
#include <vector>

#include "engine/drawing/canvas.h"
#include "mechanism_fixture.h"
#include "mechanisms/cubo_transporter_D.h"

using namespace cubo_test;

namespace {

class MechanismPixels : public MechanismGame {
protected:
    // The pixels of cell (col, row) in the frame of the next step.
    static std::vector<uint32_t> cell_after_step(int col, int row) {
        eng::world().request_pixels();
        eng::world().step();
        const eng::Canvas& c = eng::world().frame();
        std::vector<uint32_t> px;
        for (int y = 0; y < rules::cell; ++y)
            for (int x = 0; x < rules::cell; ++x)
                px.push_back(c.pixel_at(col * rules::cell + x + 0.5, row * rules::cell + y + 0.5));
        return px;
    }
};

TEST_F(MechanismPixels, AHiddenPadShowsNothingUntilASwitchShowsIt) {
    for (double view : {0, 1}) {
        SCOPED_TRACE(view == 0 ? "classic view" : "flat view");
        core().Version_QZ = view;
        eng::world().set_render_scale(1);
        // The pad at (3, 1), an empty cell like it at (5, 1); the switch below the player.
        enter({"#######", "#P.t..#", "#_....#", "#######"});
        const std::vector<uint32_t> empty = cell_after_step(5, 1);
        EXPECT_EQ(cell_after_step(3, 1), empty);
        tap(eng::Key::Down);
        settle();
        ASSERT_EQ(eng::first<cubo_transporter_D>()->activate, 1);
        EXPECT_NE(cell_after_step(3, 1), empty);
        EXPECT_EQ(cell_after_step(5, 1), empty);
    }
}

}  // namespace
