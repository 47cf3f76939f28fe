#pragma once
// The cube the player steers: a move key sets it sliding, faster every step up
// to a cap, until a wall, a block or a transporter stops it. It counts the
// player's moves, wears weak walls, rides transporters, takes the level's key,
// lights the dark around itself and ends the attempt when it is lost. It
// shoots (Space, a click, a tap) and steps the view mode (Q, E, the wheel).
// It is the sliding cube as it stands (cube_body.h) with the pause keys, the
// shot, the view switch and the death countdown of its own.
#include "level/cube_body.h"

class cubo_player : public cube_body {
    ENGINE_KIND_DECL(cubo_player)
public:
    double can_change_perspective = 1;
    double shoot_walls = 1;
    double death_countdown = 0;

    // Sliding steps without a copycat after which the attempt is lost.
    static constexpr double kDeathSteps = 300;

    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    const cube_rules& rules() const override;
    const view_looks& looks() const override;
    void moved(bool counted) override;
    void came_to_rest() override { can_change_perspective = 1; }

private:
    void open_pause();
    void shoot();
    void change_view(double by);
};
