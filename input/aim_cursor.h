#pragma once
// The pad's aim: a reticle the right stick moves over the level, and the
// shot a pad fires at it from the player's piece.
//
// The reticle hides while idle. The first push of the stick shows it and
// places it beside the player cube; it pops in from a large size, turning as
// it shrinks, stays while the stick or a shot keeps it busy, and fades out
// 300 steps after the last of them, or at once when the player moves.
#include "engine/world/instance.h"
#include "level/player_bullet.h"

class gamepad_host_level_cursor : public eng::Instance {
    ENGINE_KIND_DECL(gamepad_host_level_cursor)
public:
    static constexpr double shown_steps = 300;

    double fade_out_timer = 0;  // steps of full view left; the fade starts at 0
    double jump = 0;            // 0 idle, 1 to be placed by the next step, 2 placed
    double hjump = 0, vjump = 0;  // the side it is placed on: -1 left or up, 1 right or down
    double initial_size = 17, size = 17;
    double initial_angle = 0;
    double rotating_direction = 1;  // 1 clockwise, -1 counter-clockwise
    double rotating_speed = 0;      // the current angle

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

    // Shown at full strength for another 300 steps.
    void keep_shown();

private:
    void place();
    void turn_and_shrink();
    void reset();
};

// The pad's shot: the player's shot as the level's pieces see it (the mirror,
// the blocks' switches and the steerable wall answer it), aimed at the reticle
// and never counted. Unlike the keyboard's, it takes a hit point from any
// wall it meets, solid or not.
class gamepad_host_bullet : public Player_Bullet_LD {
    ENGINE_KIND_DECL(gamepad_host_bullet)
public:
    void on_create() override;
    void meet_wall(eng::Instance& wall);
};

// Fires one pad shot from the middle of `piece`.
void fire_pad_shot(const eng::Instance& piece);

class pad_reader;
// The right stick's moves of the reticle, up, right, down, left, faster the
// further it leans (the first from idle picks the side it is placed on),
// then the room's bounds.
void aim_with(gamepad_host_level_cursor& c, const pad_reader& pad);
// Every reticle shown where it stands, placed, as a shot shows it.
void show_every_cursor();
