#include "levelselect/level_select.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/platform_gate.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "levelselect/level_entry.h"

ENGINE_KIND(level_select, eng::Instance)

namespace {

CoreData* core_data() { return eng::first<CoreData>(); }

bool keyboard_platform() { return on_platform(rules::Platform::keyboard_mouse); }

bool second_game(const CoreData& c) { return c.MODE == 2; }

double world_size_of(const CoreData& c) { return second_game(c) ? c.world_size_mb : c.world_size; }

// The world page shown: the finisher, the board's unlock rules and the world
// cutscene all take it as the world of the level entered from it.
double& page_of(CoreData& c) { return second_game(c) ? c.current_world_mb : c.current_world; }

}  // namespace

double level_select::highest_open() const {
    const CoreData* c = core_data();
    if (!c) return 1;
    return second_game(*c) ? c->number_levels_unlocked_mb : c->number_levels_unlocked;
}

void level_select::on_create() {
    CoreData* c = core_data();
    if (!c) {
        level_selected = 1;
        return;
    }
    level_selected = second_game(*c) ? c->last_level_played_mb : c->last_level_played;
    // A level played last off the page shown starts the cursor on the page's first level.
    const double size = world_size_of(*c), page = page_of(*c);
    const double first = (page - 1) * size + 1;
    if (size > 0 && (level_selected < first || level_selected > page * size)) level_selected = first;
    // A hand-edited save must not put the cursor on a level that is not open.
    level_selected = std::clamp(level_selected, 1.0, std::max(1.0, highest_open()));
}

// The cursor stepping off a page's first or last level turns to the next page,
// so the page shown stays the world of the highlighted level.
void level_select::follow_page() {
    CoreData* c = core_data();
    if (!c) return;
    const double size = world_size_of(*c);
    if (size > 0) page_of(*c) = std::ceil(level_selected / size);
}

void level_select::on_key_press(eng::Key k) {
    if (!keyboard_platform()) return;
    CoreData* c = core_data();
    switch (k) {
        case eng::Key::Right:
            level_selected = std::min(level_selected + 1, std::max(1.0, highest_open()));
            follow_page();
            break;
        case eng::Key::Left:
            level_selected = std::max(1.0, level_selected - 1);
            follow_page();
            break;
        case eng::Key::Space:
        case eng::Key::Enter:
            if (c && level_may_be_entered(*c, level_selected)) enter_level_room(*c, level_selected);
            break;
        case eng::Key::Escape:
            if (c) {
                c->Version_QZ = 1;
                c->MODE = 1;
                c->HD = 1;
            }
            eng::world().goto_room("Title_Screen");
            break;
        default: break;
    }
}

void level_select::on_draw() {
    namespace d = eng::draw;
    d::set_font(8);
    d::set_halign(eng::HAlign::Center);
    d::set_valign(eng::VAlign::Middle);
    d::set_colour(0xFFFFFF);
    d::text(eng::world().room_width() / 2, eng::world().room_height() / 2, label());
    d::reset_state();
}

std::string level_select::label() const { return "LEVEL " + core::whole_text(level_selected); }

void level_select::describe(eng::FieldVisitor& f) { f("level_selected", level_selected); }
