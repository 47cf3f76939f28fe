#include "level/level_finisher.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/requests.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/fade_in.h"

ENGINE_KIND(level_finisher, eng::Instance)

namespace {

bool save_pending() { return eng::exists<save_game_request>(); }

// All nine ordinary levels of world w hold their key star.
bool world_keys_complete(const CoreData& c, double w) {
    const double size = c.world_size;
    for (double l = (w - 1) * size + 1; l <= w * size - 1; ++l)
        if (core::at_or(c.level_stars_2d_array_data, l, 0, 0) != 1) return false;
    return true;
}

bool level_room_name(const std::string& name) {
    return name.rfind("Level_", 0) == 0 && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6]));
}

// Going on from a level leads to the room of `level` only: the room after
// this one in the order may be a later level (the ones between are not built
// yet) or a room that is no level at all. A room that is no level goes on to
// whatever follows it.
bool next_room_is_level(double level) {
    const eng::World& w = eng::world();
    const auto& rooms = w.rooms();
    if (w.room() < 0 || !level_room_name(rooms[static_cast<size_t>(w.room())].name)) return true;
    for (size_t i = static_cast<size_t>(w.room()) + 1; i < rooms.size(); ++i)
        if (rooms[i].in_order) return rooms[i].name == "Level_" + core::whole_text(level);
    return true;
}

}  // namespace

const char* menu_path_room(const CoreData& c) {
    if (c.MODE == 2) return "Menu";
    const double level = c.current_level, w = c.current_world;
    if (level < rules::last_special_level && level != w * c.world_size && world_keys_complete(c, w) &&
        core::at_or(c.cutscenes_played, w, 1) == 0)
        return "Level_Cutscene_A";
    return "Menu";
}

void level_finisher::on_create() {
    show_level_score = go_back_to_menu = pause_and_quit = 0;
    go_back_to_replay_level = go_to_next_level = 0;
    alpha = 0;
}

void level_finisher::on_step() {
    if (go_back_to_menu == 0 && show_level_score == 1 && !eng::exists<fade_in>())
        eng::create<fade_in>(0, 0);
    if (go_back_to_menu == 1 && pause_and_quit == 0 && !save_pending()) leave_by_menu_path();
    if (go_back_to_menu == 1 && pause_and_quit == 1 && !eng::exists<fade_in>())
        eng::create<fade_in>(0, 0)->level_quit = 1;
    if (go_back_to_replay_level == 1 && !save_pending()) eng::world().restart_room();
    if (go_to_next_level == 1 && !save_pending()) go_on_by_next_path();
}

void level_finisher::leave_by_menu_path() {
    const char* room = menu_path_room(core_data());
    // A missing cutscene room must not strand the player in the level.
    if (!eng::world().goto_room(room)) eng::world().goto_room("Menu");
}

void level_finisher::go_on_by_next_path() {
    CoreData& c = core_data();
    // The second game is never continued level to level: it goes to the menu.
    if (c.MODE == 2 || c.current_level >= rules::last_final_level) {
        go_back_to_menu = 1;
        go_to_next_level = 0;
        return;
    }
    const double size = c.world_size;
    if (c.current_level == c.current_world * size - 1) {
        // A ninth level never leads into its tenth: the menu path decides.
        go_back_to_menu = 1;
        go_to_next_level = 0;
        return;
    }
    go_back_to_menu = 0;
    go_to_next_level = 0;
    // A room outside the game's order has none after it, and the level after
    // this one may not be built yet (the order then goes on to a later
    // level): the menu, at once, with the level in play left as it was.
    const double left = c.current_level;
    if (!next_room_is_level(left + 1) || !eng::world().goto_next_room()) {
        eng::world().goto_room("Menu");
        return;
    }
    c.current_level = left + 1;
    // Leaving the last level of a world; 0 is no level and leaves no world.
    if (left >= 1 && size > 0 && std::fmod(left, size) == 0) c.current_world += 1;
}

void level_finisher::describe(eng::FieldVisitor& f) {
    f("show_level_score", show_level_score);
    f("go_back_to_menu", go_back_to_menu);
    f("pause_and_quit", pause_and_quit);
    f("go_back_to_replay_level", go_back_to_replay_level);
    f("go_to_next_level", go_to_next_level);
}
