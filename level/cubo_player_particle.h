#pragma once
// A trail mark a sliding cube leaves behind: it stands where it was made,
// fades and removes itself.
#include "engine/instance.h"

class cubo_player_particle : public eng::Instance {
    ENGINE_KIND_DECL(cubo_player_particle)
public:
    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor&) override {}
};
