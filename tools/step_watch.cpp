#include "tools/step_watch.h"

#include <algorithm>

#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/slide.h"

namespace level_check {

namespace {

// Testers that look at a wall for its looks only: the walls tiling their art
// and the probe a broken wall drops on each neighbour to ask for new art.
const eng::KindName art_probe{"block_sprite_checker"};

bool is_wall(const eng::Instance& i) { return i.is(wall_kind); }

bool looks_only(const eng::Instance& tester) { return is_wall(tester) || tester.is(art_probe); }

}  // namespace

StepWatch::StepWatch() : before_(eng::overlap_watcher()) { eng::watch_overlaps(this); }
StepWatch::~StepWatch() { eng::watch_overlaps(before_); }

void StepWatch::saw_wall(const eng::Instance& w) {
    if (std::find(walls_.begin(), walls_.end(), w.id) == walls_.end()) walls_.push_back(w.id);
}

void StepWatch::instances(const eng::Instance& self, double, double, const eng::Instance& other, bool met) {
    if (met && is_wall(other) && !looks_only(self)) saw_wall(other);
}

// A point or a rectangle tested by whatever instance acts now.
void StepWatch::region(const eng::Instance& i, bool met) {
    if (!met || !is_wall(i)) return;
    const eng::Instance* tester = eng::world().acting();
    if (tester && looks_only(*tester)) return;
    saw_wall(i);
}

}  // namespace level_check
