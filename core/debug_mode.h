#pragma once
// The hidden debug mode for testing levels. Holding K and Z and pressing J
// turns it on or off; it is off at every start of the game. While it is on,
// the digit keys act on the level in play (5 finishes it, 2 and 3 take 1000
// off the moves and the walls broken, 1 brings the key to the cube) or open
// the read-outs (8 the level, 7 the levels open), and P saves a screenshot.
// CoreData hands its keys here, so the keys work in every room, during the
// pause too, on every platform.
#include <filesystem>

#include "core/core_data.h"
#include "engine/world/instance.h"

void debug_key_press(CoreData& core, eng::Key k);
void debug_key_release(CoreData& core, eng::Key k);

// Saves a screenshot on P. One stands while the debug mode is on, in every
// room; it numbers its screenshots from 0, so turning the mode off and on
// again starts over and the next screenshot replaces Screenshot_0.png.
class screenshot_taker : public eng::Instance {
    ENGINE_KIND_DECL(screenshot_taker)
public:
    double screenshot_number = 0;  // the number of the next screenshot

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;
};

// "Screenshots/Screenshot_<n>.png" in the working folder.
std::filesystem::path screenshot_path(double n);
