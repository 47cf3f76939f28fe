#pragma once
// The stand-in shot of least_shot.cpp.
#include "engine/instance.h"

class cubo_wall_master;

class Player_Bullet_LD : public eng::Instance {
    ENGINE_KIND_DECL(Player_Bullet_LD)
public:
    double initial_x = 0, initial_y = 0, turn_me_back_on = 0;
    void on_create() override;
    void on_step() override;
    void meet_wall(cubo_wall_master& wall);
    void describe(eng::FieldVisitor& f) override;
};

// A shot at (x, y), its middle, flying toward `direction` at 12 px a step.
Player_Bullet_LD* fire_least_shot(double x, double y, double direction);
