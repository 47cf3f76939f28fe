#pragma once
// The board's buttons: `score_board_btn_menu`, `_replay` and `_next`. The lit
// art shows the board's choice; on the keyboard and mouse input the pointer
// chooses and a press confirms. They close when Space is pressed, when one of
// them is pressed, or once the board is gone.
#include "engine/world/family.h"
#include "pause/menu_button.h"

class score_board_button : public menu_button {
    ENGINE_FAMILY_DECL(score_board_button, menu_button_member)
public:
    double activate_kill_switch = 0;  // 1 once it closed because the board was gone

    void on_create() override;
    void on_begin_step() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;
};
