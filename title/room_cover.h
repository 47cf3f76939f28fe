#pragma once
// The black covers of the intro and the title: a sheet over the whole room
// that waits out its timer and then fades away (or in) by 0.0335 a step,
// uncovering (or covering) the room in 30 steps. A cover stays, spent, until
// its room ends. One body; the table in the .cpp gives each cover's start.
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct room_cover_member {
    const char* kind;
    double alpha;  // at creation
    double timer;  // steps before the fade begins
    bool rises;    // covers the room rather than uncovering it
};

class room_cover : public eng::Instance {
    ENGINE_FAMILY_DECL(room_cover, room_cover_member)
public:
    double fade_in_timer = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};
