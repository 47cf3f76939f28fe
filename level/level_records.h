#pragma once
// The record of one attempt at a level: the counters that moves, shots, broken
// walls and the key add to, and the level's two targets. One invisible instance
// stands in every level room; each room start (a restart too) is a new try.
#include "engine/world/instance.h"

class level_records : public eng::Instance {
    ENGINE_KIND_DECL(level_records)
public:
    double player_number_moves = 0;             // counted moves of this attempt
    double player_number_shots = 0;             // shots fired in this attempt
    double player_number_blocks_destroyed = 0;  // walls broken in this attempt
    double collectible_collected = 0;           // 1 once a cube took the key
    double number_moves = 0;                    // moves target (star 1)
    double number_blocks_destroyed = 0;         // broken-walls target (star 2)

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};
