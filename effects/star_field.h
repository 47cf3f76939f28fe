#pragma once
// Star fields: the small stars behind the intro, the title, the options, the
// level select and the levels, one kind a world and one for the intro. A
// field is made at once and lives until its room ends, or until the level
// select pages to another world and replaces it; world 2's field brings its
// lamp, `bulb_goal`, once a room. The stars are one body; the table in the
// .cpp gives each kind's art and how it moves: rising, warp (flying out of
// the room's middle, growing, and starting again), drifting outward, or still.
#include "engine/world/family.h"
#include "engine/world/instance.h"

enum class star_motion { still, rising, warp, drifting };

struct star_member {
    const char* kind;
    const char* sprite;
    star_motion motion;
};

class field_star : public eng::Instance {
    ENGINE_FAMILY_DECL(field_star, star_member)
public:
    // A warp star's start again, and what it gains a step.
    double x_initial = 0, y_initial = 0;
    double alpha_speed = 0, scale_speed = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
    // A star that stands still does nothing in a step.
    static uint32_t unused_handlers(const star_member& m) {
        return m.motion == star_motion::still ? uint32_t{eng::StepHandler} : 0u;
    }

private:
    void start_rising();
    void start_radial();
};

// The star field of world w (1 to 7), each star made at a random point of the
// room: 250 stars of the world's kind, or for world 2 its lamp at the room's
// middle (when none stands yet) and 400. Any other w makes nothing.
void make_star_field(int w);

// Makes the field its room asks for at its creation, and goes: the title's
// (the world of the highest unlocked level) and the level select's (the world
// on show).
class background_star_creator : public eng::Instance {
    ENGINE_KIND_DECL(background_star_creator)
public:
    void on_create() override;
};
