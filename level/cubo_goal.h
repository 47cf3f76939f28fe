#pragma once
// The exit of a level. It keeps `cubo_count`, the cubes still out, swallows
// every cube that touches it and, once the last one is in, tells the level's
// finisher to show the score. The player entering while others are still out
// loses the attempt. Its shadow turns the other way behind it; both draw
// sparks that home on the goal. It turns about its centre, so it stands at
// the centre of its cell (the cell's top-left corner + 6, 6).
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class copycat_body;
class cubo_player;

class cubo_goal : public eng::Instance, public view_receiver {
    ENGINE_KIND_DECL(cubo_goal)
public:
    double cubo_count = 0;   // cubes still out
    double behaviour = 1;    // 1 the ordinary goal, 2 the special levels' goal
    double size = 1;         // drawn size factor (over 6 in the high-definition looks)
    double resize = 1;       // pulse phase: 1 shrinking back toward 1, 0 growing back to 1
    double rotate = 0;       // drawn angle, degrees
    double timer = 5;        // countdown to the first spark
    double level_end_animation = 0;          // 1 while ballooning out at the level's end
    double countdown_for_end_animation = 5;  // end steps left before ballooning

    void on_create() override;
    void on_step() override;
    void meet_player(cubo_player& player);
    void meet_copycat(copycat_body& copycat);
    // The formation cube of a special level, which this code knows by name.
    void meet_special_cube(eng::Instance& cube);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;

private:
    void ordinary_step();
    void pulse();
};

class cubo_goal_shadow : public eng::Instance, public view_receiver {
    ENGINE_KIND_DECL(cubo_goal_shadow)
public:
    double behaviour = 1;
    double rotate = 45;
    double timer = 5;
    double glow = 1;  // special levels: 1 brightening, -1 dimming

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
};

// The sparks of the goal and of its shadow: one body, a row each.
struct goal_spark_member;

class goal_spark : public eng::Instance {
public:
    double Xsize = 1, Ysize = 1;  // drawn scale on each axis

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual const goal_spark_member& member() const = 0;
};

class cubo_goal_particle : public goal_spark {
    ENGINE_KIND_DECL(cubo_goal_particle)
protected:
    const goal_spark_member& member() const override;
};

class cubo_goal_shadow_particle : public goal_spark {
    ENGINE_KIND_DECL(cubo_goal_shadow_particle)
protected:
    const goal_spark_member& member() const override;
};
