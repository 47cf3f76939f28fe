#include "tools/check_actions.h"

#include "engine/runner.h"
#include "engine/world.h"

namespace level_check {

namespace {

// A move key starts only cubes at rest; while every cube slides it does
// nothing at all, so it is not tried.
const std::vector<Action>& move_keys() {
    static const std::vector<Action> keys{
        {{"key", "Left"}, true},
        {{"key", "Up"}, true},
        {{"key", "Right"}, true},
        {{"key", "Down"}, true},
    };
    return keys;
}

std::vector<eng::ScriptEvent> as_script(const Action& a, long step) {
    eng::ScriptEvent e{step, {std::to_string(step)}, 0};
    e.words.insert(e.words.end(), a.event.begin(), a.event.end());
    return {e};
}

}  // namespace

// The formation switches its view at any moment: in the 2.5D view its
// slots pass the raised and sunk walls.
const std::vector<Action>& view_keys() {
    static const std::vector<Action> keys{{{"key", "E"}, false}, {{"key", "Q"}, false}};
    return keys;
}

std::vector<Action> actions_now(const PlayState& state) {
    std::vector<Action> out;
    for (const Action& a : move_keys())
        if (!a.starts_cubes || state.some_cube_rests) out.push_back(a);
    static const eng::Kind* formation = eng::find_kind("special_level_cubo");
    if (formation && eng::exists(formation))
        for (const Action& a : view_keys()) out.push_back(a);
    return out;
}

void apply_before_step(const Action& a, long step) { eng::apply_script_step(as_script(a, step), step); }

void apply_after_step(const Action& a, long step) {
    eng::apply_script_step(as_script(a, step), step + 1);
}

std::string script_line(const Action& a, long step) {
    std::string line = std::to_string(step);
    for (const std::string& w : a.event) line += " " + w;
    return line;
}

}  // namespace level_check
