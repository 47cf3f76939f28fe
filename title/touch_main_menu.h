#pragma once
// The title's menu on touch: a row of five picture buttons that start the
// main game, start the second game, erase everything and start over, open the
// store page, and quit. Each acts at a press, even while it is still popping
// in. One body, a use of the text box showing its art and no text; the table
// in the .cpp gives each button's art and action.
#include "core/dialog_box.h"
#include "engine/world/family.h"

struct main_menu_options_member {
    enum class Action { main_game, second_game, erase, store, quit };

    const char* kind;
    const char* art;
    Action action;
    bool touch_only;  // acts only on the touch input
};

class main_menu_options : public dialog_box {
    ENGINE_FAMILY_DECL(main_menu_options, main_menu_options_member)
public:
    void on_create() override;
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;

protected:
    void settings() override;

private:
    void act() const;
};

// Makes the row (each button only if none stands yet), from the room's middle
// to the right, 31 px apart.
void create_touch_main_menu();
