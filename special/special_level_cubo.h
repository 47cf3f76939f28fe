#pragma once
// The player's cube of a special level: the centre of a 3 by 3 formation whose
// slots it gathers. The goal takes it only with all eight outer slots live.
// (Its moves, shots and key pickup come with the special levels themselves.)
#include <vector>

#include "engine/instance.h"

class special_level_cubo : public eng::Instance {
    ENGINE_KIND_DECL(special_level_cubo)
public:
    // Ids of the formation's slots in keypad order, [1] to [9]; [5] is the cube.
    std::vector<int> attached_cubos = std::vector<int>(10, 0);
    double level_finished = 0;  // 1 once it stands on the goal with its formation full
    double Move = 0;            // 1 while it slides

    void on_create() override;
    void describe(eng::FieldVisitor& f) override;
};

// One slot of the formation; live once a block is attached there.
class special_level_attacherB : public eng::Instance {
    ENGINE_KIND_DECL(special_level_attacherB)
public:
    double activated = 0;
    void describe(eng::FieldVisitor& f) override;
};
