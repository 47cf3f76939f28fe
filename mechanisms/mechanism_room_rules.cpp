// The mechanisms' rules of level rooms: a flipper switch's wall comes before
// the switch (a flipper switch looks for it at its creation), and portals come
// in one pair, one portalA and one portalB.
#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/world/names.h"
#include "level/level_room_rules.h"
#include "level/slide.h"
#include "mechanisms/wall_switch.h"

namespace {

const eng::KindName portal_A{"portalA"};
const eng::KindName portal_B{"portalB"};

using Defs = std::vector<eng::RoomInstanceDef>;

const eng::Kind* kind_of(const eng::RoomInstanceDef& d) { return eng::find_kind(d.kind); }

bool is(const eng::RoomInstanceDef& d, const eng::Kind* k) {
    const eng::Kind* dk = kind_of(d);
    return dk && dk->is(k);
}

// A wall's cell and a flipper switch's mount cell: walls stand at their
// cell's top-left corner, a switch at the centre of its own cell.
bool wall_holds(const eng::RoomInstanceDef& wall, const eng::RoomInstanceDef& sw, facing f) {
    const facing_row& row = facing_of(f);
    const double half = rules::cell / 2;
    const double l = sw.x - half + row.mount_dx, t = sw.y - half + row.mount_dy;
    return wall.x < l + rules::cell && l < wall.x + rules::cell && wall.y < t + rules::cell &&
           t < wall.y + rules::cell;
}

eng::RoomRuleBreak flipper_walls_first(const Defs& defs) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const eng::Kind* k = kind_of(defs[i]);
        if (!k || !k->is(&wall_switch::kind()) || !k->row) continue;
        const auto& m = *static_cast<const wall_switch_member*>(k->row);
        if (!m.needs_wall_at_creation) continue;
        bool before = false, after = false;
        for (size_t j = 0; j < defs.size(); ++j)
            if (j != i && is(defs[j], wall_kind) && wall_holds(defs[j], defs[i], m.faces)) (j < i ? before : after) = true;
        if (!before)
            return rule_break_at(defs[i], defs[i].kind +
                                              (after ? " comes before the wall it hangs on"
                                                     : " has no wall where it hangs") +
                                              ": its wall must be created first, or the switch goes at once");
    }
    return {};
}

eng::RoomRuleBreak one_portal_pair(const Defs& defs) {
    int a = 0, b = 0;
    const eng::RoomInstanceDef* last = nullptr;
    for (const auto& d : defs) {
        if (is(d, portal_A)) ++a, last = &d;
        if (is(d, portal_B)) ++b, last = &d;
    }
    if ((a == 0 && b == 0) || (a == 1 && b == 1)) return {};
    return rule_break_at(*last, "portals come in one pair, one portalA and one portalB; this room has " +
                                    std::to_string(a) + " portalA and " + std::to_string(b) + " portalB");
}

[[maybe_unused]] const bool registered =
    add_level_room_rule(&flipper_walls_first) && add_level_room_rule(&one_portal_pair);

}  // namespace
