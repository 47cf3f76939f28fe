#pragma once
// The pieces the formation gathers with:
// - `special_level_attacherB`, a slot: one of the eight outer cells of the
//   formation, parked outside the room while dead and live once a loose block
//   is taken into its cell; it slides with the cube, stops the whole formation
//   on a wall or a loose block and takes the key and the star tokens;
// - `special_level_attacherA`, a loose block placed in the room;
// - `special_level_attacherB_hit_auxiliar`, the probe a leading slot drops on
//   the cell ahead in the step after a stop: on a loose block it sweeps the
//   formation for cells to attach, on a weak wall it wears it;
// - `special_level_attacherA_destroyer`, the cell clearer that removes the
//   loose block of a newly attached cell.
#include "engine/world/instance.h"
#include "special/contact_counters.h"

class collectible;
class special_level_cubo;
class star_token;

class special_level_attacherA : public eng::Instance {
    ENGINE_KIND_DECL(special_level_attacherA)
public:
    void on_create() override;
    void on_end_step() override;
};

class special_level_attacherB : public eng::Instance {
    ENGINE_KIND_DECL(special_level_attacherB)
public:
    double my_position = 0;  // its cell, 1..4 or 6..9
    double activated = 0;    // 1 once live; never back
    double can_collide = 0;  // 1 while it leads its line in the current move
    double collided = 0;     // 1 once the formation stopped in the current move
    double hit_hdirection = 0, hit_vdirection = 0;  // the move's direction (y down)
    double break_walls = 1;
    contact_counters keys;
    double size = 128;  // its light's diameter

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

    void meet_wall(eng::Instance& wall);
    void meet_loose_block(special_level_attacherA& block);
    void meet_level_key(collectible& key);
    void meet_star_token(star_token& token);

private:
    special_level_cubo* cube() const;
    bool moving() const { return gravity != 0 || hspeed != 0 || vspeed != 0; }
    void begin_stop(special_level_cubo* cube);
    // The cube stopped and brought to the cell this slot's place implies,
    // with every live slot about it.
    void bring_cube_here(special_level_cubo& cube);
    void drop_probes();
};

class special_level_attacherB_hit_auxiliar : public eng::Instance {
    ENGINE_KIND_DECL(special_level_attacherB_hit_auxiliar)
public:
    void on_create() override;
    void on_end_step() override;
    void meet_loose_block(special_level_attacherA& block);
    void meet_wall(eng::Instance& wall);
};

class special_level_attacherA_destroyer : public eng::Instance {
    ENGINE_KIND_DECL(special_level_attacherA_destroyer)
public:
    void on_create() override;
    void meet_loose_block(special_level_attacherA& block);
};

// The cells that attach in a sweep of the formation at the cube: `cells` in
// their order, each when a loose block stands on it, it is not live, and one
// of its two ring neighbours is live.
void sweep_formation(special_level_cubo& cube, const int* cells, int count);
