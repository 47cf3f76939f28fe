#pragma once
// The level's opening text, in its least form: it stands through the level's
// first step when the level has lines not yet read in this entry (the cubes
// take no move key while it stands), then closes and marks them read.
#include "engine/instance.h"

class level_opening_dialog : public eng::Instance {
    ENGINE_KIND_DECL(level_opening_dialog)
public:
    void on_create() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor&) override {}
};
