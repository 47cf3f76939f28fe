#pragma once
// The cube the player steers: a move key sets it sliding, faster every step up
// to a cap, until a wall, a block or a transporter stops it. It counts the
// player's moves, wears weak walls, rides transporters, takes the level's key,
// lights the dark around itself and ends the attempt when it is lost.
#include "engine/instance.h"

class collectible;
class copycat_body;
class cubo_transporter_D;
class cubo_wall_master;
class sliding_block;

class cubo_player : public eng::Instance {
    ENGINE_KIND_DECL(cubo_player)
public:
    double Move = 0;
    double can_change_perspective = 1;
    double break_walls = 1;
    double shoot_walls = 1;
    double on_transport = 0;
    double leave_transport = 0;
    double leave_transport_time = 6;
    double leave_transport_timer = 6;
    double create_particles = 1;
    double HD = 0;
    double Resize = 0;
    double death_countdown = 0;
    double blocked_movement = 0;

    // Sliding steps without a copycat after which the attempt is lost.
    static constexpr double kDeathSteps = 300;

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_step() override;
    void on_end_step() override;
    void meet_wall(cubo_wall_master& wall);
    void meet_block(sliding_block& block);
    void meet_transporter(cubo_transporter_D& transporter);
    void meet_key(collectible& key);
    void meet_copycat(copycat_body& copycat);
    void describe(eng::FieldVisitor& f) override;

    // The look of the current HD: sprite, mask and scale.
    void apply_look();

private:
    void move_start(eng::Key k);
    void open_pause();
    void stop_slide(cubo_wall_master* wall);
    void ride(const eng::Instance& transporter);
    void crash_into(eng::Instance& copycat);
};
