#pragma once
// The sliding blocks and the steerable wall, as far as cubes meet them: solid
// blocks that stop a sliding cube without wear. One body, a table of looks.
#include "engine/instance.h"

struct block_member {
    const char* kind;
    const char* sprite;    // classic art
    const char* sprite_hd; // high-definition art
    double cells;          // 1: one cell, 2: two by two
};

class sliding_block : public eng::Instance {
public:
    double HD = 0;
    double Resize = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual const block_member& member() const = 0;

private:
    void apply_look();
};

#define SLIDING_BLOCK_KIND(name)                               \
    class name : public sliding_block {                        \
        ENGINE_KIND_DECL(name)                                 \
    protected:                                                 \
        const block_member& member() const override;           \
    };

SLIDING_BLOCK_KIND(movable_wall_small)
SLIDING_BLOCK_KIND(movable_wall)
SLIDING_BLOCK_KIND(controlable_wall)
