#pragma once
// The level select's drifting backdrop: of the room's background slots, it
// shows the one of the world on show (slot w for world w) and hides the rest,
// each drifting up and to the left a quarter pixel a step.
#include "engine/world/instance.h"

class bg_main_menu : public eng::Instance {
    ENGINE_KIND_DECL(bg_main_menu)
public:
    double re_check = 1;  // 1 asks the next step to show the world on show again

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

private:
    void apply();
};
