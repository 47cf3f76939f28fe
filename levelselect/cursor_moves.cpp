// The level select's cursor on the direction keys: one table a direction,
// whose rows are tried from the top until one fits. A row moves the cursor
// (or turns the page through the confirm), plays its sound, and may refuse
// the keys for the next three steps. The rows for the back button and the
// arrows come first in every table, so the rows after them see the cursor on
// the grid.
#include <algorithm>
#include <cmath>
#include <span>

#include "levelselect/level_select.h"
#include "levelselect/menu_sound.h"

namespace {

constexpr int kMoveBlock = 3;  // steps

// What the rows look at, taken before the row acts.
struct cursor {
    level_select& s;
    double on, level, f, l, U;
    double p() const { return level - (s.current_world - 1) * s.world_size; }
};

// `by_level` is Right's own: a refusal when the level already was U.
enum class row_sound { none, select, other_select, no_select, by_level };

struct cursor_row {
    bool (*fits)(const cursor&);
    void (*act)(cursor&);
    row_sound sound;
    bool block;
};

bool on_back(const cursor& c) { return c.on == level_select::on_back_button; }
bool on_previous(const cursor& c) { return c.on == level_select::on_previous_arrow; }
bool on_next(const cursor& c) { return c.on == level_select::on_next_arrow; }
bool on_arrow(const cursor& c) { return on_previous(c) || on_next(c); }
bool always(const cursor&) { return true; }
bool left_column(const cursor& c) { return c.p() == 1 || c.p() == 6; }
bool right_column(const cursor& c) { return c.p() == 5 || c.p() == 10; }

void nothing(cursor&) {}
void to_grid_first(cursor& c) {
    c.s.btn_type = level_select::on_grid;
    c.s.level_selected = c.f;
}
void to_grid(cursor& c) { c.s.btn_type = level_select::on_grid; }
void to_back(cursor& c) { c.s.btn_type = level_select::on_back_button; }
void to_previous(cursor& c) { c.s.btn_type = level_select::on_previous_arrow; }
void to_next(cursor& c) { c.s.btn_type = level_select::on_next_arrow; }
// The confirm key's handler, behind its gate: a gamepad's push onto an arrow
// turns no page.
void confirm(cursor& c) { c.s.on_key_press(eng::Key::Enter); }

const cursor_row kDown[] = {
    {on_back, to_grid_first, row_sound::select, false},
    {on_arrow, nothing, row_sound::no_select, false},
    {[](const cursor& c) { return c.level == c.l || c.level == c.U; }, nothing, row_sound::no_select, false},
    {[](const cursor& c) { return c.level + 5 > c.U; },
     [](cursor& c) { c.s.level_selected = std::min(c.U, c.l); }, row_sound::select, false},
    {always, [](cursor& c) { c.s.level_selected = std::min(c.level + 5, c.l); }, row_sound::select, true},
};

const cursor_row kUp[] = {
    {on_back, nothing, row_sound::no_select, false},
    {on_previous, to_back, row_sound::other_select, false},
    {on_next, nothing, row_sound::no_select, false},
    {[](const cursor& c) { return c.level == c.f; }, to_back, row_sound::other_select, false},
    {always, [](cursor& c) { c.s.level_selected = std::max(c.level - 5, c.f); }, row_sound::select, true},
};

const cursor_row kRight[] = {
    {on_back, to_grid_first, row_sound::select, false},
    {on_previous, to_grid, row_sound::no_select, false},
    {on_next, confirm, row_sound::none, false},
    {[](const cursor& c) { return c.U > c.l && right_column(c); }, to_next, row_sound::other_select, false},
    {always, [](cursor& c) { c.s.level_selected = std::min({c.level + 1, c.l, c.U}); }, row_sound::by_level,
     true},
};

const cursor_row kLeft[] = {
    {on_back, nothing, row_sound::no_select, false},
    {on_previous, confirm, row_sound::none, false},
    {on_next, to_grid, row_sound::select, false},
    {[](const cursor& c) { return c.level == 1; }, to_back, row_sound::other_select, false},
    {[](const cursor& c) { return c.s.current_world > 1 && left_column(c); }, to_previous,
     row_sound::other_select, false},
    {always, [](cursor& c) { c.s.level_selected = c.level - 1; }, row_sound::select, true},
};

std::span<const cursor_row> table_of(eng::Key k) {
    switch (k) {
        case eng::Key::Down: return kDown;
        case eng::Key::Up: return kUp;
        case eng::Key::Right: return kRight;
        case eng::Key::Left: return kLeft;
        default: return {};
    }
}

menu_sound sound_of(row_sound s, const cursor& c) {
    switch (s) {
        case row_sound::select: return menu_sound::select;
        case row_sound::other_select: return menu_sound::other_select;
        case row_sound::no_select: return menu_sound::no_select;
        case row_sound::by_level: return c.level == c.U ? menu_sound::no_select : menu_sound::select;
        case row_sound::none: break;
    }
    return menu_sound::none;
}

}  // namespace

bool level_select::move_cursor(eng::Key direction) {
    cursor c{*this, btn_type, level_selected, first_level(), last_level(), number_levels_unlocked};
    for (const cursor_row& row : table_of(direction)) {
        if (!row.fits(c)) continue;
        const menu_sound sound = sound_of(row.sound, c);
        row.act(c);
        play_menu_sound(sound);
        if (row.block) block_for(kMoveBlock);
        return !row.block;
    }
    return false;
}
