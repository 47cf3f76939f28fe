#pragma once
// What the sliding blocks and the steerable wall share. A block slides under
// a pull of 1 px a step, capped at 12, until it runs into a solid wall or
// another block: then it stops flush, shakes the view, drops impact probes
// into the cells just beyond its leading face (they wear a weak wall there)
// and settles for a few steps. A moving block crushes a cube in the open and
// the attempt is lost; a cube with a wall right ahead of the block stops the
// block instead. While a block moves the view cannot be switched.
//
// A block stands at the top-left corner of its cells, as walls and cubes do;
// its probes and side switches are placed from its middle.
#include <vector>

#include "engine/world/instance.h"
#include "engine/world/kind.h"
#include "level/view_receiver.h"

class cube_body;
class cubo_wall_master;
class sliding_block;
class controlable_wall;

class block_body : public eng::Instance, public view_receiver {
public:
    double move = 0;  // 1 from a launch (or push) until its settling ends

    void on_begin_step() override;
    void on_alarm(int n) override;

    void meet_wall(cubo_wall_master& wall);
    void meet_sliding_block(sliding_block& block);
    void meet_steerable_wall(controlable_wall& block);
    // A closed door stops it as a block would: it is no wall, so it takes no wear.
    void meet_door(eng::Instance& door);
    // The cubes the mechanisms act on: the player cube and the copycats.
    void meet_cube(cube_body& cube);
    void meet_shot(eng::Instance& shot);
    // The collision handlers above, one row each, for a block's kind.
    static std::vector<eng::Contact> contacts();

    // Its size in cells each way.
    virtual double cells() const = 0;

protected:
    // Its looks by view; not animated in any.
    virtual const view_looks& looks() const = 0;
    void apply_view() override;
    // Solid, at rest, in the view Version_QZ asks for; drawn at -y when that
    // is a high-definition one.
    void start_block();
    // Steps of settling after a stop on a wall or a block.
    virtual double settle_after_obstacle() const = 0;
    // What the player's shot does to it; it is gone in any case.
    virtual void shot_by(eng::Instance& shot);

    // Flush against what stopped it, on the grid, at rest, settling `settle` steps.
    void block_stop(double settle);
    // The cap of 12 px a step on each axis, snapping when it cuts.
    void cap();
    // Whether it moves (a speed other than 0 on either axis).
    bool moving() const { return hspeed != 0 || vspeed != 0; }
    // Every cube of the level held in place (Move 1, blocked_movement 1), or freed.
    static void hold_cubes(bool held);

private:
    void meet_obstacle();
    void drop_probes(double h, double v);
};

// Every player cube may (1) or may not (0) switch the view.
void every_player_may_switch(double may);

// The impact probe: a one-cell square a block drops beyond its leading face at
// a stop. The first wall it touches loses a hit point when it is already worn
// (below 4); then the probe is gone. It is gone after 3 steps in any case.
class movable_wall_colision_checker : public eng::Instance {
    ENGINE_KIND_DECL(movable_wall_colision_checker)
public:
    void on_create() override;
    void on_alarm(int n) override;
    void meet_wall(cubo_wall_master& wall);
};
