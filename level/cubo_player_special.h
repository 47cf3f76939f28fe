#pragma once
// The plain cube: a simpler player cube that a room may hold beside the
// player cube or instead of it. W, A, S and D move it on every platform and a
// click shoots, even while it slides. It slides, stops on any wall (also one
// that is not solid) and wears it, counts its moves and shots, rides
// transporters, takes the key and crashes with copycats like the player cube,
// but has no view switch, pause, light or death countdown, slides through the
// blocks, the goal and the player cube, and is no cube the goal counts: it
// cannot finish a level. It is the sliding cube (cube_body.h) with the
// differences of its rules row.
#include "level/cube_body.h"

class cubo_player_special : public cube_body {
    ENGINE_KIND_DECL(cubo_player_special)
public:
    double shoot_walls = 1;

    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

protected:
    const cube_rules& rules() const override;
    const view_looks& looks() const override;
    bool crash_shakes(const eng::Instance&) const override { return false; }
};
