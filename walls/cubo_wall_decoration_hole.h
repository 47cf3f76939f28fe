#pragma once
// The floor mark: what a broken wall leaves on the floor of its cell, and what
// a raised wall lays under itself from its creation on. It draws behind the
// raised and normal walls in every view, behind the sunk walls in the classic
// and flat views and over them in the 2.5D view. It is no wall: nothing meets
// it, and it stays until the room ends.
#include "engine/world/instance.h"

class cubo_wall_decoration_hole : public eng::Instance {
    ENGINE_KIND_DECL(cubo_wall_decoration_hole)
public:
    void on_create() override;
};
