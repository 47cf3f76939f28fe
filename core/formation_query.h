#pragma once
// What the goal and the debug mode ask of a special level's formation cube, a
// kind of a subsystem above them (special/), which answers these questions
// for its cube when the game starts.
#include "engine/world/instance.h"

namespace core {

struct formation_answers {
    // The cube's eight outer slots are all live.
    bool (*complete)(const eng::Instance& cube) = nullptr;
    // The goal standing at (x, y) takes the formation: the level is finished
    // for it, and the cube comes to rest there with its slots about it.
    void (*take)(eng::Instance& cube, double x, double y) = nullptr;
    // Every slot comes alive at once.
    void (*make_live)(eng::Instance& cube) = nullptr;
};

// The answers, given once by the formation's subsystem.
formation_answers& formation_query();

inline bool formation_complete(const eng::Instance& cube) {
    return formation_query().complete && formation_query().complete(cube);
}
inline void take_formation(eng::Instance& cube, double x, double y) {
    if (formation_query().take) formation_query().take(cube, x, y);
}
inline void make_formation_live(eng::Instance& cube) {
    if (formation_query().make_live) formation_query().make_live(cube);
}

}  // namespace core
