#pragma once
// Moving platforms: blocks that shuttle along a track between two turning
// markers and carry the player (the copycats are left alone). LR2 holds a
// player that rests on it or against its side and moves it with itself; the
// others shift a resting player beside them by their own motion every step.
// Cubes stop against a platform as against a sliding block. One body; each
// row names the member, its motion and how it carries the player. A platform
// stands at the top-left corner of its cell, as the player does.
#include "engine/world/family.h"
#include "engine/world/instance.h"

class cubo_player;

struct platform_member {
    const char* kind;
    double hspeed, vspeed;  // its motion from its creation, px a step
    bool holds;             // holds the player (LR2), else shifts a resting one beside it
    const char* sprite;
};

class moving_platform : public eng::Instance {
    ENGINE_FAMILY_DECL(moving_platform, platform_member)
public:
    // LR2's holds: 1 the player is below (or right of) it, -1 above (or left of) it.
    double Vhold_cubo_player = 0;
    double Hhold_cubo_player = 0;

    void on_create() override;
    void on_step() override;
    void meet_marker(eng::Instance& marker);
    void meet_player(cubo_player& player);
    void describe(eng::FieldVisitor& f) override;

private:
    void hold_step();
    void shift_step();
};

// The invisible marker at each end of a platform's track, where it turns back.
class cubo_wall_invisible : public eng::Instance {
    ENGINE_KIND_DECL(cubo_wall_invisible)
public:
    void on_create() override;
};
