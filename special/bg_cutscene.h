#pragma once
// The backdrop behind a cutscene: of the room's background layers 1 to 7,
// each a world's backdrop, it shows the one of the world the level in play
// belongs to (none on a world's tenth level), at a random offset, drawn at
// 1/6 and drifting up and to the left, and hides the others. It chooses at
// its creation and once more in its first step, with new offsets.
#include "engine/world/instance.h"

class bg_cutscene : public eng::Instance {
    ENGINE_KIND_DECL(bg_cutscene)
public:
    double do_once = 1;

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;
};

// The layer the backdrop shows for a level, or -1 for none.
int cutscene_backdrop_layer(double current_level);
