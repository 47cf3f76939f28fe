/*
 * Runs the level select from a copy of the game's progress taken at creation. start_music reads
 * CoreData itself, as copy_progress has not yet filled mode_; the icons come after the copy
 * because they are placed by mode_ and current_world. From then on keys either move the cursor or
 * reach confirm, which acts on btn_type. Two alarms close what creation opened: one lifts the
 * block on the direction keys, the other stops the faded tracks.
 */
#include "levelselect/level_select.h"

#include <string>

#include "core/core_data.h"
#include "core/game_progress.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "core/texts.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "levelselect/back_button.h"
#include "levelselect/bg_main_menu.h"
#include "levelselect/level_entry.h"
#include "levelselect/level_icon.h"
#include "levelselect/menu_sound.h"
#include "levelselect/message_box.h"
#include "levelselect/saved_progress.h"
#include "levelselect/world_arrows.h"
#include "names/effects.h"

ENGINE_KIND(level_select, eng::Instance)

namespace {

// The scenery's star field (a subsystem below, reached by name as the room
// markers are).
const eng::KindName previous_world_arrow{"previous_world_arrow", &world_arrow::kind};
const eng::KindName next_world_arrow{"next_world_arrow", &world_arrow::kind};

constexpr int kMusicAlarm = 0, kBlockAlarm = 1;
// At the 30 steps a second that record_dialog counts by, 150 steps are 5 seconds, the same as
// kMusicFadeMs. Change both together, or the tracks are cut off while still fading or play on in
// silence.
constexpr int kMusicHandOver = 150;  // steps, the length of the fades below
constexpr double kMusicFadeMs = 5000;
constexpr int kOpeningBlock = 15;    // steps in which the direction keys are refused

// Where the second game's grid stands lower.
constexpr double kSecondGameIconY = 66;
// The main game's last world holds three levels, shown as one row further in.
constexpr double kShortWorldDx = 48, kShortWorldDy = 24;
// The notice box, from the view's top-left corner.
constexpr double kMessageBoxX = 128, kMessageBoxY = 96;

const eng::Sound* music(const char* name) { return eng::assets::sound(name); }

// Adds a single digit to the name, so w must stay within 0 to 9: world 3 gives "music_world_03".
std::string world_track(int w) { return std::string("music_world_0") + static_cast<char>('0' + w); }

bool keyboard() { return on_platform(rules::Platform::keyboard_mouse); }

}  // namespace

level_select* the_level_select() { return eng::first<level_select>(); }

// With ten levels a world, world 3 runs from (3 - 1) * 10 + 1 = 21 to 3 * 10 = 30.
double level_select::first_level() const { return (current_world - 1) * world_size + 1; }
double level_select::last_level() const { return current_world * world_size; }

// The alarm holds one count, so a later call replaces one still running, even with a shorter wait;
// on_alarm then lifts the block.
void level_select::block_for(int steps) {
    block_selection = 1;
    alarm[kBlockAlarm] = steps;
}

// ------------------------------------------------------------------ creation

void level_select::on_create() {
    start_music();
    copy_progress();
    btn_type = on_grid;

    const double W = eng::world().room_width(), H = eng::world().room_height();
    eng::create<back_button>(24, 9);
    eng::create(previous_world_arrow, 18, H / 2 - 8);
    eng::create(next_world_arrow, W - 18, H / 2 - 8);

    number_rows = 2;
    number_columns = 5;
    first_level_icon_x = 62;
    first_level_icon_y = menu::second_game(mode_) ? kSecondGameIconY : 58;
    lvl_icon_xdistance = 48;
    lvl_icon_ydistance = 48;
    make_icons(first_level_icon_x, first_level_icon_y);
    // Start places one room width to either side of the grid. A level_icon that finds itself left
    // of 0 or right of the room slides by exactly one width, which brings it onto the grid.
    first_level_newset_leftx = first_level_icon_x - W;
    first_level_newset_lefty = first_level_icon_y;
    first_level_newset_rightx = first_level_icon_x + W;
    first_level_newset_righty = first_level_icon_y;

    eng::create<bg_main_menu>(0, 0);
    if (!menu::second_game(mode_)) eng::create(names::background_star_creator, 0, 0);
    block_for(kOpeningBlock);
}

// The menu's track rises while the tracks of the title and of the levels fade
// out under it; those are let go once the fades are over.
void level_select::start_music() {
    const CoreData& c = core_data();
    const bool second = menu::second_game(c.MODE);
    const eng::Sound* menu_track = music("music_main_menu");
    if (eng::audio::is_playing(menu_track)) eng::audio::stop(menu_track);
    eng::audio::set_gain(music("music_title_screen"), 0, kMusicFadeMs);
    const int worlds = rules::worlds(second ? rules::second_game_levels : rules::main_game_levels);
    for (int w = 1; w <= worlds; ++w) eng::audio::set_gain(music(world_track(w).c_str()), 0, kMusicFadeMs);

    eng::audio::play(menu_track, true, 1);
    // The gain drops to 0 at once before the timed rise; without this the track would not start
    // from silence.
    eng::audio::set_gain(menu_track, 0);
    eng::audio::set_gain(menu_track, core::applied_gain(c.vol_music_main_menu), kMusicFadeMs);
    alarm[kMusicAlarm] = kMusicHandOver;
}

void level_select::copy_progress() {
    const CoreData& c = core_data();
    mode_ = c.MODE;
    const core::ConstProgress game = core::progress(c, mode_);
    world_size = game.world_size;
    current_world = game.current_world;
    max_number_worlds = game.max_number_worlds;
    number_levels_unlocked = game.number_levels_unlocked;
    level_selected = game.last_level_played;
    // The level played last may lie in another world than the one on show: with world 3 current
    // and level 8 played last, the cursor starts on 21.
    if (level_selected < first_level() || level_selected > last_level()) level_selected = first_level();
    message_box_display = c.message_box_display;
}

// The world's ten icons from the place of the first, row by row; each works
// out its level from its place.
void level_select::make_icons(double left_x, double top_y) {
    // The shift centres the three icons: columns at 110, 158 and 206 share their middle, 158, with
    // the full grid's 62 to 254, and 24 px is half the distance between two rows. The full set is
    // still made; icons past the last level hide themselves in their first step.
    double dx = 0, dy = 0;
    if (!menu::second_game(mode_) && current_world == rules::worlds(rules::main_game_levels)) {
        dx = kShortWorldDx;
        dy = kShortWorldDy;
    }
    const int rows = static_cast<int>(number_rows), columns = static_cast<int>(number_columns);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // The number is set only after create returns, so the icon reads it in first_step, not
            // in on_create. Row 1, column 2 gives 1 * 5 + 2 + 1 = 8.
            level_icon* icon = eng::create<level_icon>(left_x + lvl_icon_xdistance * column + dx,
                                                       top_y + lvl_icon_ydistance * row + dy);
            icon->screen_level_number = row * columns + column + 1;
        }
}

void level_select::on_alarm(int n) {
    if (n == kBlockAlarm) {
        block_selection = 0;
    } else if (n == kMusicAlarm) {
        eng::audio::stop(music("music_title_screen"));
        for (int w = 1; w <= rules::worlds(rules::main_game_levels); ++w)
            eng::audio::stop(music(world_track(w).c_str()));
    }
}

// ------------------------------------------------------------------ the notice box

void level_select::on_step() {
    if (message_box_display == 1 && !eng::exists<message_box>()) {
        const eng::View& v = eng::world().view();
        eng::create<message_box>(v.x + kMessageBoxX, v.y + kMessageBoxY);
    }
}

// ------------------------------------------------------------------ keys

void level_select::on_key_press(eng::Key k) {
    switch (k) {
        // The letter keys come back through this handler as arrows and so meet the same block and
        // notice gates; Space likewise meets Enter's platform gate.
        case eng::Key::W: if (keyboard()) on_key_press(eng::Key::Up); break;
        case eng::Key::S: if (keyboard()) on_key_press(eng::Key::Down); break;
        case eng::Key::A: if (keyboard()) on_key_press(eng::Key::Left); break;
        case eng::Key::D: if (keyboard()) on_key_press(eng::Key::Right); break;
        case eng::Key::Space: on_key_press(eng::Key::Enter); break;
        case eng::Key::Enter: if (keyboard()) confirm(); break;
        case eng::Key::Up:
        case eng::Key::Down:
        case eng::Key::Left:
        case eng::Key::Right:
            if (!keyboard() || block_selection != 0) break;
            // While the notice is up the keys only hold themselves back.
            if (message_box_display == 1) block_for(3);
            else move_cursor(k);
            break;
        default: break;
    }
}

// ------------------------------------------------------------------ the confirm

void level_select::confirm() {
    // The notice comes before the cursor: while it is up, a confirm does nothing else. Both flags
    // are cleared, since on_step makes the box from the member and copy_progress would bring
    // CoreData's value back at the next creation.
    CoreData& c = core_data();
    if (message_box_display == 1) {
        if (!eng::exists<message_box>()) return;
        c.message_box_display = 0;
        message_box_display = 0;
        return;
    }
    if (btn_type == on_back_button) {
        // Checked before the mode is changed, so a missing title room leaves the current game in
        // play.
        if (!eng::world().room_exists("Title_Screen")) return;
        // The title always opens on the main game.
        c.Version_QZ = 1;
        c.MODE = 1;
        c.HD = 1;
        eng::world().goto_room("Title_Screen");
    } else if (btn_type == on_previous_arrow) {
        if (current_world > 1) page(-1);
    } else if (btn_type == on_next_arrow) {
        const double worlds = core::progress(c, mode_).max_number_worlds;
        // The next world opens once its first level is unlocked: from world 2 with ten levels a
        // world, 20 unlocked levels refuse the page (20 < 20 fails) and 21 allow it.
        if (current_world < worlds && current_world * world_size < number_levels_unlocked) page(1);
    } else if (btn_type == on_grid) {
        enter_highlighted_level();
    }
}

// The entry is noted even when it is refused, so the next visit starts on
// that level.
void level_select::enter_highlighted_level() {
    CoreData& c = core_data();
    note_level_entry(c, mode_, level_selected);
    // Only the main game holds back the last level of a world: in world 2 that is 2 * 10 = 20,
    // refused with a sound until its keys are complete. World and size are read from CoreData
    // here, not from the copies.
    if (!menu::second_game(mode_) && level_selected == c.current_world * c.world_size &&
        !menu::world_keys_complete(c, mode_, level_selected)) {
        play_menu_sound(menu_sound::no_select);
        return;
    }
    const std::string room = level_room_name(mode_, level_selected);
    // A missing room is passed over in silence; unlike in enter_level_room, the entry noted above
    // stands.
    if (eng::world().room_exists(room)) eng::world().goto_room(room);
}

void level_select::describe(eng::FieldVisitor& f) {
    f("world_size", world_size);
    f("current_world", current_world);
    f("max_number_worlds", max_number_worlds);
    f("number_levels_unlocked", number_levels_unlocked);
    f("level_selected", level_selected);
    f("btn_type", btn_type);
    f("block_selection", block_selection);
    f("message_box_display", message_box_display);
    f("number_rows", number_rows);
    f("number_columns", number_columns);
    f("first_level_icon_x", first_level_icon_x);
    f("first_level_icon_y", first_level_icon_y);
    f("lvl_icon_xdistance", lvl_icon_xdistance);
    f("lvl_icon_ydistance", lvl_icon_ydistance);
    f("first_level_newset_leftx", first_level_newset_leftx);
    f("first_level_newset_lefty", first_level_newset_lefty);
    f("first_level_newset_rightx", first_level_newset_rightx);
    f("first_level_newset_righty", first_level_newset_righty);
}
