#pragma once
// The transporters: one-cell pads that catch a cube and carry it. The cubes
// do the riding (level/cube_body.h); a pad only has to be of the transporter
// kind, stand where a riding cube sits (the top-left corner of its cell, as a
// cube stands) and touch over one cell.
//
// `cubo_transporter_D` is the pad that moves down and the kind every pad
// belongs to: the cubes meet any pad through it and the view switch reaches
// them all through it. The six pads are one body; the table in the .cpp holds
// what each one changes: its motion, its alpha and animation, and whether it
// stays hidden until a purple switch shows it.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class cubo_wall_master;

struct transporter_member {
    const char* kind;
    double hspeed, vspeed;  // its motion from its creation, px a step
    bool turns_across;      // a wall reverses its horizontal motion, else its vertical one
    double hd_alpha;        // its alpha in the high-definition views (0.25 in the classic one)
    double classic_frames;  // its animation in the classic view, frames a step
    bool hidden;            // neither seen nor touched until shown
};

class cubo_transporter_D : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(cubo_transporter_D, transporter_member)
public:
    double activate = 1;  // the hidden pad: 0 until a purple switch shows it

    void on_create() override;
    void on_step() override;
    void meet_wall(cubo_wall_master& wall);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
};

// A purple switch's press: every hidden pad shows itself at its next step,
// in the view it then holds.
void show_hidden_transporters();
