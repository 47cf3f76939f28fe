// What every level room must hold, checked by the room loader when it reads
// the file: a room that breaks a rule is refused, naming the instance (file,
// line and, in a map, column) and the rule.
//
// A level room is one that holds a goal or a level controller (a room with a
// cube and neither is a playground for the cube alone). It has
// one level_records and one level_finisher (the pause and the score board read
// them); its goal comes before every cube and portal (the goal's creation
// zeroes the count of cubes that each cube adds to, and a portal takes back
// the one its ghost cube adds); a flipper switch's wall comes before the
// switch (a flipper switch looks for it at its creation); and portals come in
// one pair, one portalA and one portalB.
#include <string>

#include "core/rules.h"
#include "engine/names.h"
#include "engine/room_parse.h"
#include "level/slide.h"
#include "mechanisms/wall_switch.h"
#include "names/level.h"
#include "names/special.h"

namespace {

const eng::KindName portals{"portal"};
const eng::KindName portal_A{"portalA"};
const eng::KindName portal_B{"portalB"};

using Defs = std::vector<eng::RoomInstanceDef>;

const eng::Kind* kind_of(const eng::RoomInstanceDef& d) { return eng::find_kind(d.kind); }

bool is(const eng::RoomInstanceDef& d, const eng::Kind* k) {
    const eng::Kind* dk = kind_of(d);
    return dk && dk->is(k);
}

// A cutscene room keeps a finisher to leave by, but is no level.
bool level_room(const Defs& defs) {
    for (const auto& d : defs)
        if (is(d, names::cutscene)) return false;
    for (const auto& d : defs)
        if (is(d, names::cubo_goal) || is(d, names::level_records) || is(d, names::level_finisher))
            return true;
    return false;
}

eng::RoomRuleBreak at(const eng::RoomInstanceDef& d, std::string what) {
    return {d.line, d.column, std::move(what)};
}

// One instance of `k`: a second one is named, or the room's first line when
// there is none.
eng::RoomRuleBreak exactly_one(const Defs& defs, const eng::KindName& k, const std::string& why) {
    const eng::RoomInstanceDef* first = nullptr;
    for (const auto& d : defs) {
        if (!is(d, k)) continue;
        if (first) return at(d, "a second " + std::string(k.name()) + " (the first at line " +
                                    std::to_string(first->line) + "): a level room holds one, " + why);
        first = &d;
    }
    if (!first) return {defs.front().line, defs.front().column,
                        "a level room holds one " + std::string(k.name()) + ", " + why + "; this one has none"};
    return {};
}

// A cube or portal made before the goal would go uncounted when the goal
// zeroes the count; a room with no goal at all has no count to keep.
eng::RoomRuleBreak goal_first(const Defs& defs) {
    const eng::RoomInstanceDef* early = nullptr;
    for (const auto& d : defs) {
        if (is(d, names::cubo_goal)) {
            if (early)
                return at(*early, early->kind + " comes before the level's cubo_goal (line " +
                                      std::to_string(d.line) +
                                      "), which must be created first: it counts the cubes made after it");
            return {};
        }
        if (!early && (is(d, names::cubo_player) || is(d, names::copycat_body) ||
                       is(d, names::special_level_cubo) || is(d, portals)))
            early = &d;
    }
    return {};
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
            return at(defs[i], defs[i].kind + (after ? " comes before the wall it hangs on"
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
    return at(*last, "portals come in one pair, one portalA and one portalB; this room has " +
                         std::to_string(a) + " portalA and " + std::to_string(b) + " portalB");
}

eng::RoomRuleBreak check_level_room(const eng::RoomDef& room) {
    const Defs& defs = room.instances;
    if (defs.empty() || !level_room(defs)) return {};
    for (auto rule : {+[](const Defs& d) {
                          return exactly_one(d, names::level_records, "which counts the attempt");
                      },
                      +[](const Defs& d) {
                          return exactly_one(d, names::level_finisher, "which ends the level");
                      },
                      &goal_first, &flipper_walls_first, &one_portal_pair}) {
        eng::RoomRuleBreak b = rule(defs);
        if (!b.what.empty()) return b;
    }
    return {};
}

[[maybe_unused]] const bool registered = (eng::add_room_rule(&check_level_room), true);

}  // namespace
