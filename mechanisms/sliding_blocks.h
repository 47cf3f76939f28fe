#pragma once
// The sliding blocks, one cell (`movable_wall_small`) and two by two
// (`movable_wall`). A block at rest grows side switches on its free sides;
// the player's shot on one launches every block of that size away from that
// side. They slide, stop, probe and crush by the block body. One body; each
// row names the member, its size and its looks.
#include "engine/world/family.h"
#include "engine/world/names.h"
#include "mechanisms/block_body.h"

struct block_member {
    const char* kind;
    double cells;
    view_looks looks;
};

class sliding_block : public block_body {
    ENGINE_FAMILY_DECL(sliding_block, block_member)
public:
    double hp = 100;  // nothing wears it

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
    double cells() const override { return member().cells; }

protected:
    double settle_after_obstacle() const override { return 15; }
    const view_looks& looks() const override { return member().looks; }

private:
    void grow_switches();
};

// A side switch's launch: every block of kind `size` (wherever it stands and
// whatever it does) is pulled toward `direction` until something stops it.
void launch_blocks(const eng::Kind& size, double direction);
