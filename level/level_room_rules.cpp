// What every level room must hold: a room that breaks a rule is refused,
// naming the instance (file, line and, in a map, column) and the rule.
//
// A level room is one that holds a goal or a level controller (a room with a
// cube and neither is a playground for the cube alone). It has
// one level_records and one level_finisher (the pause and the score board read
// them); its goal comes before every cube and portal (the goal's creation
// zeroes the count of cubes that each cube adds to, and a portal takes back
// the one its ghost cube adds).
#include "level/level_room_rules.h"

#include <string>

#include "engine/world/names.h"
#include "names/level.h"
#include "names/special.h"

namespace {

const eng::KindName portals{"portal"};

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

std::vector<LevelRoomRule>& added_rules() {
    static std::vector<LevelRoomRule> rules;
    return rules;
}

// One instance of `k`: a second one is named, or the room's first line when
// there is none.
eng::RoomRuleBreak exactly_one(const Defs& defs, const eng::KindName& k, const std::string& why) {
    const eng::RoomInstanceDef* first = nullptr;
    for (const auto& d : defs) {
        if (!is(d, k)) continue;
        if (first)
            return rule_break_at(d, "a second " + std::string(k.name()) + " (the first at line " +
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
                return rule_break_at(*early, early->kind + " comes before the level's cubo_goal (line " +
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

eng::RoomRuleBreak check_level_room(const eng::RoomDef& room) {
    const Defs& defs = room.instances;
    if (defs.empty() || !level_room(defs)) return {};
    for (auto rule : {+[](const Defs& d) {
                          return exactly_one(d, names::level_records, "which counts the attempt");
                      },
                      +[](const Defs& d) {
                          return exactly_one(d, names::level_finisher, "which ends the level");
                      },
                      &goal_first}) {
        eng::RoomRuleBreak b = rule(defs);
        if (!b.what.empty()) return b;
    }
    for (LevelRoomRule rule : added_rules()) {
        eng::RoomRuleBreak b = rule(defs);
        if (!b.what.empty()) return b;
    }
    return {};
}

[[maybe_unused]] const bool registered = (eng::add_room_rule(&check_level_room), true);

}  // namespace

eng::RoomRuleBreak rule_break_at(const eng::RoomInstanceDef& d, std::string what) {
    return {d.line, d.column, std::move(what)};
}

bool add_level_room_rule(LevelRoomRule rule) {
    added_rules().push_back(rule);
    return true;
}
