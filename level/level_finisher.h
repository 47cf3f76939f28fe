#pragma once
// The ways out of a level room. Other parts set these flags; each step the
// finisher serves them, and those that leave the room wait for a pending save.
#include "engine/world/instance.h"

class level_finisher : public eng::Instance {
    ENGINE_KIND_DECL(level_finisher)
public:
    double show_level_score = 0;         // the level is finished: build the board
    double go_back_to_menu = 0;          // leave for Menu (or the world cutscene)
    double pause_and_quit = 0;           // with go_back_to_menu: leave through a fade, unsaved
    double go_back_to_replay_level = 0;  // restart the room
    double go_to_next_level = 0;         // the following level (main game only)

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void leave_by_menu_path();
    void go_on_by_next_path();
};

// The menu path's choice for the level in play: "Level_Cutscene_A" when the
// world's nine keys are complete and its cutscene is still to be seen, else "Menu".
class CoreData;
const char* menu_path_room(const CoreData& c);
