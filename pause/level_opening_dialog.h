#pragma once
// The story or tutorial box that opens a level: it types the level's lines at
// the foot of the room, one a press, and closes after the last. It shows once
// per entry: its closing marks the lines read, and a room started again after
// that (a restart, a replay) finds the mark and goes at once, as it does on a
// level without lines. While it stands the cubes neither move nor shoot and
// the pause does not open.
#include "core/dialog_box.h"

class level_opening_dialog : public dialog_box {
    ENGINE_KIND_DECL(level_opening_dialog)
public:
    double destroy_self = 0;  // 1: the level has no lines for this entry

    void on_create() override;
    void on_key_held(eng::Key k) override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;
    void finish_closing() override;
};
