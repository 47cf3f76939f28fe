#pragma once
// A button of the game's menus: a text box whose box sprite is the button and
// whose one line is its label, left-aligned 29 px in from the button's left
// half. The pause's buttons and the stage-complete board's buttons are each a
// family of three on this body; a row names the member, its choice and its art.
#include <string>
#include <vector>

#include "core/dialog_box.h"

struct menu_button_member {
    const char* kind;
    double option;             // the choice it stands for
    int label;                 // its label's entry in the texts
    const char* sprite;
    const char* selected;      // the lit art, or nullptr where the choice shows by opacity
    double label_anchor;       // the label's left edge from the box's own label anchor
};

class menu_button : public dialog_box {
public:
    void on_key_held(eng::Key) override {}
    void on_begin_step() override;
    void on_end_step() override;

    // The member's art: its own, or its lit one when `lit` and it has one.
    void light(const menu_button_member& m, bool lit);

protected:
    // The box settings of every button: the `button` style, the member's
    // label from `labels` and its art.
    void button_settings(const menu_button_member& m, const std::vector<std::string>& labels);
    // Its place along the foot of the room: quit or menu on the left, the
    // middle choice in the middle, the last on the right.
    void take_place(const menu_button_member& m);
    // The box sprite at a sixth of its size and the label at its anchor.
    void draw_button(const menu_button_member& m) const;

private:
    void keep_press_area();
};
