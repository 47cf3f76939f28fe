#pragma once
// The side switches of the sliding blocks: a block at rest grows one on each
// free side (one of each kind in the room). The player's shot on a switch
// launches every block of its size away from that side. A cube that touches
// it breaks it, except one that moves toward the block through a top or
// bottom switch, or away from it through a right or left one. It goes too
// when no block of its size stands against it any more, and while a block of
// its size moves. One body; each row names the member, its block and its
// side. A switch turns about its middle, so it stands at the centre of its cell.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "engine/world/names.h"
#include "level/view_receiver.h"
#include "mechanisms/mechanism_look.h"

class cube_body;

enum class block_side { top, right, bottom, left };

struct side_row {
    double to_block_x, to_block_y;  // the way from the switch to its block
    double launch;                  // where the blocks go, degrees
    facing faces;
    double spared_by;               // a cube spares it moving +1 or -1 along the axis
};
const side_row& side_of(block_side s);

// The side switch kind of `side` for the blocks of kind `block`.
const eng::KindName& side_switch_of(const eng::Kind& block, block_side side);

struct side_switch_member {
    const char* kind;
    const eng::KindName* block;  // the block kind it hangs on and launches
    block_side side;
    const char* flat_art;
    const char* art_25d;
};

class block_side_switch : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(block_side_switch, side_switch_member)
public:
    void on_create() override;
    void on_step() override;
    // The cubes the mechanisms act on: the player cube and the copycats.
    void meet_cube(cube_body& cube);
    void meet_shot(eng::Instance& shot);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;

private:
    void touched_by(const eng::Instance& cube);
};
