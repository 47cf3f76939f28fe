// What the special levels' and the cutscenes' rooms must keep, checked when a
// room is read; a room that breaks one is refused with the rule it breaks.
#include <cmath>
#include <string>

#include "engine/rooms/room_parse.h"

namespace {

constexpr double kRingRadius = 80;   // the ring's radius once spun in
constexpr double kRadiusStep = 2.5;  // what it loses a step on the way

// A special level holds one formation. (That the goal comes before it is a
// rule of every level room.)
eng::RoomRuleBreak one_formation(const eng::RoomDef& room) {
    bool seen = false;
    for (const eng::RoomInstanceDef& d : room.instances) {
        if (d.kind != "special_level_cubo") continue;
        if (seen) return {d.line, d.column, "a second special_level_cubo: a special level holds one formation"};
        seen = true;
    }
    return {};
}

// The director is made first, so everything that looks for it finds it; and
// the ring spins in until its radius is exactly 80, which a room width W
// reaches in steps of 2.5 only when W - 80 is a whole multiple of 2.5.
eng::RoomRuleBreak cutscene_room(const eng::RoomDef& room) {
    for (size_t i = 0; i < room.instances.size(); ++i) {
        const eng::RoomInstanceDef& d = room.instances[i];
        if (d.kind != "cutscene") continue;
        if (i != 0) return {d.line, d.column, "cutscene is not the room's first instance: the director must be made first"};
        const double steps = (room.width - kRingRadius) / kRadiusStep;
        if (steps < 0 || steps != std::floor(steps))
            return {d.line, d.column, "a cutscene room's width less 80 must be a whole multiple of 2.5 (width " +
                                          std::to_string(room.width) + ")"};
    }
    return {};
}

[[maybe_unused]] const bool registered =
    (eng::add_room_rule(&one_formation), eng::add_room_rule(&cutscene_room), true);

}  // namespace
