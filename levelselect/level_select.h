#pragma once
// The controller of the level select, the room `Menu`: one world of the game
// being played at a time, as a grid of ten level icons with a back button and
// two world arrows. It hands the music over to the menu's track, copies the
// game's progress, makes the screen's pieces, owns the cursor and moves it on
// the direction keys, and confirms: back to the title, a page to the previous
// or the next world, or into the highlighted level's room. Its presence
// marks the room for the scenery.
#include "engine/io/input.h"
#include "engine/world/instance.h"

class level_select : public eng::Instance {
    ENGINE_KIND_DECL(level_select)
public:
    // What the cursor is on (`btn_type`).
    static constexpr double on_back_button = -2, on_previous_arrow = -1, on_grid = 0, on_next_arrow = 1;

    double world_size = 10;
    double current_world = 1;        // the world on show
    double max_number_worlds = 7;
    double number_levels_unlocked = 1;  // U, copied once
    double level_selected = 1;       // the highlighted level while the cursor is on the grid
    double btn_type = on_grid;
    double block_selection = 1;      // 1 while the direction keys are refused
    double message_box_display = 0;
    double number_rows = 2, number_columns = 5;
    double first_level_icon_x = 62, first_level_icon_y = 58;
    double lvl_icon_xdistance = 48, lvl_icon_ydistance = 48;
    double first_level_newset_leftx = 0, first_level_newset_lefty = 0;
    double first_level_newset_rightx = 0, first_level_newset_righty = 0;

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_key_press(eng::Key k) override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

    // --- what the icons, the buttons and the gamepad input use ---
    // Acts on the cursor: back, a page, or the entry into the highlighted level.
    void confirm();
    // Turns to the previous (d = -1) or the next (d = 1) world.
    void page(int d);
    // The first and the tenth slot of the world on show (70 in the main
    // game's world 7, which holds only 61 to 63).
    double first_level() const;
    double last_level() const;
    // Refuses the direction keys for `steps` steps.
    void block_for(int steps);
    // The game being played, as copied at creation.
    double mode() const { return mode_; }
    // Moves the cursor one way (Up, Down, Left, Right), as those keys do
    // past their gates. False when the move rests the keys for a few steps,
    // true when it does not (a move onto or off the buttons and the arrows,
    // a refusal, a page), which ends a gamepad's step.
    bool move_cursor(eng::Key direction);

private:
    double mode_ = 1;
    void start_music();
    void copy_progress();
    void make_icons(double left_x, double top_y);
    void enter_highlighted_level();
};

// The level select of the room, or nullptr.
level_select* the_level_select();
