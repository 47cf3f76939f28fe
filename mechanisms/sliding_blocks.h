#pragma once
// The sliding blocks and the steerable wall, as far as cubes meet them: solid
// blocks that stop a sliding cube without wear. One body, a table of looks.
#include "engine/family.h"
#include "engine/instance.h"
#include "level/view_receiver.h"

struct block_member {
    const char* kind;
    view_looks looks;
};

// The members: movable_wall_small (one cell), movable_wall and
// controlable_wall (two by two).
class sliding_block : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(sliding_block, block_member)
public:
    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
};
