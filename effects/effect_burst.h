#pragma once
// The short-lived effects that cubes, walls and the goal leave where something
// happened: each is created at a place with nothing passed, shows itself for a
// while and removes itself. One body; the table in the .cpp gives what each
// member changes (life, sound, whether only one may live, its light).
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
public:
    double life_left = 0;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual const burst_member& member() const = 0;
    virtual bool another_lives() const = 0;
};

#define EFFECT_BURST_KIND(name)                                 \
    class name : public effect_burst {                          \
        ENGINE_KIND_DECL(name)                                  \
    protected:                                                  \
        const burst_member& member() const override;            \
        bool another_lives() const override;                    \
    };

EFFECT_BURST_KIND(impact_soft)
EFFECT_BURST_KIND(implosion_small)
EFFECT_BURST_KIND(Explosion_01)
EFFECT_BURST_KIND(Explosion_02)
EFFECT_BURST_KIND(Explosion_Big)
EFFECT_BURST_KIND(Implosion_Big)
