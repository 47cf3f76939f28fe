#pragma once
// The flash: a faint white blink laid over the whole view for four steps,
// made by the big explosion and the implosions. It places itself on the view,
// so it stays on the screen while the view shakes.
#include "engine/world/instance.h"

class Flash : public eng::Instance {
    ENGINE_KIND_DECL(Flash)
public:
    void on_create() override;
    void on_step() override;
};
