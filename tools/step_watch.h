#pragma once
// The walls whose hit points or presence one step of the game depended on.
//
// A wall is looked at when a shape test between it and something else comes
// out true: a cube, a shot, a probe or a slot meeting it, a press asking
// whether the next cell holds a wall. A test that finds a wall apart from the
// other shape depends neither on the wall's hit points nor on whether it
// still stands, and a wall the collision phase never pairs with anything is
// too far from everything to matter. Tests made by walls themselves (the
// tiling of their art) and by the probe that only asks a wall for new art
// look at nothing in play.
#include <vector>

#include "engine/world/instance.h"

namespace level_check {

class StepWatch : public eng::OverlapWatcher {
public:
    // Starts watching (and stops at the end of its life).
    StepWatch();
    ~StepWatch() override;
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

    // Forgets what was seen: call before each step.
    void clear() { walls_.clear(); }
    // Ids of the walls looked at since the last clear, each once.
    const std::vector<int>& walls() const { return walls_; }

    void instances(const eng::Instance& self, double at_x, double at_y, const eng::Instance& other,
                   bool met) override;
    void region(const eng::Instance& i, bool met) override;

private:
    void saw_wall(const eng::Instance& w);
    eng::OverlapWatcher* before_;
    std::vector<int> walls_;
};

}  // namespace level_check
