#pragma once
// The two world arrows of the level select, at its left and right edges:
// pointing at one puts the cursor on it, clicking one does so and confirms,
// which turns the page when the world that way is open. They bob sideways
// all the time, and show by their look whether the page can be turned: the
// previous arrow is gone in the first world, the next one dim while the next
// world is locked and gone in the last. The twins are one body; the table in
// the .cpp gives what each changes.
#include "core/dialog_arrows.h"
#include "engine/world/family.h"

struct world_arrow_member {
    const char* kind;
    double btn_type;      // its cursor kind
    double way;           // -1 back, 1 forward: the side it swings to first and its mirror
    double locked_alpha;  // while the world that way is locked (not the last world)
};

class world_arrow : public swinging_arrow {
    ENGINE_FAMILY_DECL(world_arrow, world_arrow_member)
public:
    double btn_type = 0;
    double status = 0;  // 1 under the cursor, 0 usable, -1 not
    double current_world = 1;
    double max_number_worlds = 7;
    double MODE = 1;
    double animation_on_off = 1;
    // The next arrow's copies of the level select's progress.
    double world_size = 10;
    double number_levels_unlocked = 1;

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

    // Whether the page this way can be turned from the world on show.
    bool usable() const;

private:
    void show_status();
};
