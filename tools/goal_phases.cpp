/*
 * Sorts the waits still open at the last rest node by the box each would give the turning goal, so
 * a step need be played again only where the angle can matter. A caller takes goal_takers before
 * the step and hands those boxes to goal_wait_groups after it. To replay a group,
 * turn_goal_by_waiting turns the goal before the step, and waits_after_turning renumbers the group
 * to match.
 */
#include "tools/goal_phases.h"

#include <algorithm>
#include <memory>

#include "engine/world/world.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/slide.h"

namespace level_check {

namespace {

// The goal's turn a step (cubo_goal.cpp).
constexpr double kTurn = 2.5;
// A box near the goal's reach by this much still counts as near.
constexpr double kNear = 1;

const eng::KindName formation_cube{"special_level_cubo"};

bool takes(const eng::Instance& i) {
    return i.is<cubo_player>() || i.is<copycat_body>() || i.is(formation_cube);
}

// The bounds are strict: level with each other, a box ending at 10 is near one starting at 10.5,
// but not one starting at 11.
bool meets(const eng::Rect& a, const eng::Rect& b) {
    return a.left - kNear < b.right && b.left - kNear < a.right && a.top - kNear < b.bottom &&
           b.top - kNear < a.bottom;
}

bool same(const eng::Rect& a, const eng::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

eng::Instance* turning_goal() {
    cubo_goal* g = eng::first<cubo_goal>();
    return g && g->behaviour == 1 && g->level_end_animation == 0 ? g : nullptr;
}

std::vector<eng::Rect> goal_takers() {
    std::vector<eng::Rect> out;
    for (eng::Instance* i : eng::world().list())
        if (!i->destroyed() && takes(*i) && i->has_mask()) out.push_back(i->bbox());
    return out;
}

std::vector<GoalWaits> goal_wait_groups(const GoalWaits& waits, const std::vector<eng::Rect>& before) {
    eng::Instance* goal = turning_goal();
    if (!goal || waits.count() <= 1) return {waits};
    // The goal's box for each wait, from a copy outside the world.
    std::unique_ptr<eng::Instance> copy(goal->clone_instance());
    std::vector<std::pair<int, eng::Rect>> boxes;
    // Grows to cover the box of every open wait, so a piece clear of it is clear of the goal at
    // each of those angles.
    eng::Rect reach = goal->bbox();
    for (int w = 0; w < kGoalPhases; ++w) {
        if (!waits[static_cast<size_t>(w)]) continue;
        copy->angle = goal->angle - kTurn * w;
        const eng::Rect b = copy->bbox();
        boxes.push_back({w, b});
        reach = {std::min(reach.left, b.left), std::min(reach.top, b.top), std::max(reach.right, b.right),
                 std::max(reach.bottom, b.bottom)};
    }
    bool near = false;
    for (const eng::Rect& b : before) near = near || meets(b, reach);
    for (const eng::Rect& b : goal_takers()) near = near || meets(b, reach);
    if (!near) return {waits};
    std::vector<GoalWaits> groups;
    std::vector<eng::Rect> group_box;
    // Waits come in rising order, so wait 0, when open, is in the first group.
    for (const auto& [w, b] : boxes) {
        size_t g = 0;
        while (g < group_box.size() && !same(group_box[g], b)) ++g;
        if (g == group_box.size()) {
            group_box.push_back(b);
            groups.emplace_back();
        }
        groups[g].set(static_cast<size_t>(w));
    }
    return groups;
}

void turn_goal_by_waiting(int w) {
    if (w == 0) return;
    if (cubo_goal* g = eng::first<cubo_goal>()) {
        g->rotate -= kTurn * w;
        g->angle = g->angle - kTurn * w;
    }
}

GoalWaits waits_after_turning(const GoalWaits& waits, int w) {
    GoalWaits out;
    // Wait v becomes v - w, wrapped: for v = 3 and w = 10 the remainder is -7, and adding 144
    // makes it 137.
    for (int v = 0; v < kGoalPhases; ++v)
        if (waits[static_cast<size_t>(v)]) out.set(static_cast<size_t>(((v - w) % kGoalPhases + kGoalPhases) % kGoalPhases));
    return out;
}

}  // namespace level_check
