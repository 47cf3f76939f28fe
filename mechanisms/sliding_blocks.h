#pragma once
// The sliding blocks and the steerable wall, as far as cubes meet them: solid
// blocks that stop a sliding cube without wear. One body, a table of looks.
#include "engine/family.h"
#include "engine/instance.h"

struct block_member {
    const char* kind;
    const char* sprite;    // classic art
    const char* sprite_hd; // high-definition art
    double cells;          // 1: one cell, 2: two by two
};

class sliding_block : public eng::Instance {
    ENGINE_FAMILY_DECL(sliding_block, block_member)
public:
    double HD = 0;
    double Resize = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void apply_look();
};
