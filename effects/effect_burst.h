#pragma once
// The small bursts that mark a hit at one point of a level: the pair
// Explosion_01 and Explosion_02 where something is destroyed, and impact_soft
// where a wall loses a hit point. A burst stays where it was made, turns its
// art, grows and fades, throws its debris once and removes itself when its
// alpha is gone; two of them play the explosion sound and light the darkness
// around them. One body; the table in the .cpp gives what each changes.
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct burst_side {
    double rotate, rot_direction;  // where it starts turning from, and which way
};

struct burst_member {
    const char* kind;
    bool sound;                      // plays snd_explosion at its creation
    const char* art_classic;         // the art when the view was classic at its creation
    const char* art_high_definition;
    burst_side left, right;          // of the player cube (left also with none)
    double turn;                     // degrees a step, up to +-90
    double hd_base, growth;          // scale 1 + s / growth, or (hd_base + s / growth) / 6
    double fade;                     // alpha lost a step, from 0.63
    double depth_above;              // depth: room height - y + this
    double light;                    // light diameter per unit of alpha x 2; 0 for none
};

class effect_burst : public eng::Instance {
    ENGINE_FAMILY_DECL(effect_burst, burst_member)
public:
    double HD = 0;            // 0: the classic art, 1: high definition, fixed at creation
    double spriteimagem = 0;  // the growth clock, 0.1 a step
    double rotate = 0;        // the angle of its art
    double rot_direction = -1;
    double size = 0;          // the diameter of its last light

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void wear_art();
    double scale_now() const;
};
