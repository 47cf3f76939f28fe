#pragma once
// The text boxes of the options screen: the rows' labels and values and the
// erase-data question with its answers. None takes a key or a click of its
// own (the screen's controller takes the keys; a label adds its press), and
// each selects its font again as it draws, since every text of the screen
// shares the one drawing font.
#include "core/dialog_box.h"

class options_box : public dialog_box {
public:
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}
    void on_draw() override;
};
