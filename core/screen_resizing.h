#pragma once
// A test object for the display, placed by a room that needs it. In its first
// step it writes the facts of the display, the window and the view to the
// debug log; asked with `game_screen_resize`, it makes the window a whole
// multiple of the game's base size.
#include <string>
#include <vector>

#include "engine/world/instance.h"

class screen_resizing : public eng::Instance {
    ENGINE_KIND_DECL(screen_resizing)
public:
    double do_once = 0;             // 1 once the facts are written
    double game_resolution = 2;     // the window's scale over the base size
    double game_screen_resize = 0;  // 1 asks the next step for that window size

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

// The six lines it writes, as they stand now (the orientation's line is
// missing when the display tells none).
std::vector<std::string> display_facts();
