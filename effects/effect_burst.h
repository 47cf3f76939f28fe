#pragma once
// The short-lived effects that cubes, walls and the goal leave where something
// happened: each is created at a place with nothing passed, shows itself for a
// while and removes itself. One body; the table in the .cpp gives what each
// member changes (life, sound, whether only one may live, its light).
#include "engine/family.h"
#include "engine/instance.h"

struct burst_member {
    const char* kind;
    const char* sprite;
    double life;        // steps it stands
    bool sound;         // plays snd_explosion at the effects gain
    bool single;        // one created while another lives removes itself
    double light_size;  // diameter of its light cut, 0 for none
};

class effect_burst : public eng::Instance {
    ENGINE_FAMILY_DECL(effect_burst, burst_member)
public:
    double life_left = 0;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;
};
