#pragma once
// The room's eight backdrop slots: slot 0 is the backdrop of the intro and of
// the levels, slots 1 to 7 those of worlds 1 to 7; their art and starting
// settings are the room's. The scenery shows one by `show_backdrop_slot`.
// Three objects do it at their creation and once more at their first step:
// the intro's backdrop, and the title's and the options screen's, which show
// the world of the player's progress alone (the options screen with its star
// field). One body; the table in the .cpp gives what each does.
#include "engine/world/family.h"
#include "engine/world/instance.h"

// Gives slot s (0 to 7) its look: alpha 1, scale 1/6 and a drift of a quarter
// pixel a step up and to the left. With `random_offset` it also stands at a
// random offset within the room; `alone` makes it the one slot shown.
void show_backdrop_slot(int s, bool random_offset, bool alone);

struct backdrop_member {
    const char* kind;
    bool progress_world;  // the slot of the progress world; else slot 0
    bool random_offset, alone;
    bool star_field;      // also makes the progress world's star field, once
};

class backdrop_setter : public eng::Instance {
    ENGINE_FAMILY_DECL(backdrop_setter, backdrop_member)
public:
    double do_once = 1;  // 1 until the first step has shown the slot again

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

private:
    void show();
};
