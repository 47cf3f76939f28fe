#pragma once
// Lamps: invisible lights that stand in a room and cut their light into the
// darkness every end step. `bulb` and `bulb_title_screen` stand where rooms
// place them (the title's lamp moves to the room's middle and lights a wide
// ellipse there); `bulb_goal` comes with world 2's star field. One body; the
// table in the .cpp gives each one's light.
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct lamp_member {
    const char* kind;
    double height, width;    // of its light
    bool at_room_centre;     // moves to the middle of the room at its creation
};

class lamp : public eng::Instance {
    ENGINE_FAMILY_DECL(lamp, lamp_member)
public:
    double size = 0;  // the height of its light

    void on_create() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;
};
