#pragma once
// The re-tiling probe: a breaking wall drops one on each of its four
// neighbouring cells, so that the wall standing there chooses its tile frame
// again without it. It marks the first wall it meets and is gone.
#include "walls/wall_probe.h"

class cubo_wall_master;

class block_sprite_checker : public wall_probe {
    ENGINE_KIND_DECL(block_sprite_checker)
public:
    void on_create() override;
    void meet_wall(cubo_wall_master& wall);

protected:
    double life() const override { return 5; }
};
