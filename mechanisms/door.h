#pragma once
// The door and its key. A closed door is an obstacle: every cube stops
// against it as against a sliding block, the blocks and the steerable wall
// stop flush against it, and it takes no wear. When the
// player (not a copycat) touches the key, the key is gone and every door of
// the level opens (vanishes) at its next step. Both stand at the top-left
// corner of their cell.
#include "engine/world/instance.h"

class cubo_player;

class door : public eng::Instance {
    ENGINE_KIND_DECL(door)
public:
    double Activate = 0;  // 1: opened, gone at its next step

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

class door_key : public eng::Instance {
    ENGINE_KIND_DECL(door_key)
public:
    void on_create() override;
    void meet_player(cubo_player& player);
};
