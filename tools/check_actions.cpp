#include "tools/check_actions.h"

#include "engine/io/input.h"

namespace level_check {

// Two move keys in one step are no more than the first: each cube at rest
// takes the first the step delivers and slides for the next. A move key and
// a view key together are more than either: the player cube takes its keys
// before the copycats do, so a press that moves the player nowhere (into a
// wall) switches the view in the same step as it starts the copycats, which
// then forbid the switch for as long as they slide; the formation switches
// its view while it slides, so the view its first step slides in is a choice
// too. So these are every choice one step holds.
const std::vector<Action>& every_action() {
    static const std::vector<Action> keys = [] {
        const std::pair<const char*, int> moves[] = {{"Left", 180}, {"Up", 90}, {"Right", 0}, {"Down", 270}};
        std::vector<Action> out;
        for (const auto& [k, d] : moves) out.push_back({{k}, true, false, d});
        for (const char* v : {"Q", "E"}) out.push_back({{v}, false, true, -1});
        for (const char* v : {"Q", "E"})
            for (const auto& [k, d] : moves) out.push_back({{k, v}, true, true, d});
        return out;
    }();
    return keys;
}

void apply_before_step(const Action& a, long) {
    for (const std::string& k : a.keys) eng::input::inject_key(eng::key_from_name(k), true);
}

void apply_after_step(const Action& a, long) {
    for (const std::string& k : a.keys) eng::input::inject_key(eng::key_from_name(k), false);
}

std::vector<std::string> script_lines(const Action& a, long step) {
    std::vector<std::string> out;
    for (const std::string& k : a.keys) out.push_back(std::to_string(step) + " key " + k);
    return out;
}

}  // namespace level_check
