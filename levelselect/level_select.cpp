#include "levelselect/level_select.h"

#include <algorithm>
#include <string>

#include "core/core_data.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "levelselect/level_entry.h"

ENGINE_KIND(level_select, eng::Instance)

namespace {

CoreData* core_data() { return eng::first<CoreData>(); }

bool keyboard_platform() {
    const CoreData* c = core_data();
    return c && c->Game_Platform == 0;
}

}  // namespace

double level_select::highest_open() const {
    const CoreData* c = core_data();
    if (!c) return 1;
    return c->MODE == 2 ? c->number_levels_unlocked_mb : c->number_levels_unlocked;
}

void level_select::on_create() {
    const CoreData* c = core_data();
    level_selected = c ? (c->MODE == 2 ? c->last_level_played_mb : c->last_level_played) : 1;
    level_selected = std::clamp(level_selected, 1.0, std::max(1.0, highest_open()));
}

void level_select::on_key_press(eng::Key k) {
    if (!keyboard_platform()) return;
    CoreData* c = core_data();
    switch (k) {
        case eng::Key::Right:
            level_selected = std::min(level_selected + 1, std::max(1.0, highest_open()));
            break;
        case eng::Key::Left: level_selected = std::max(1.0, level_selected - 1); break;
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
    d::text(eng::world().room_width() / 2, eng::world().room_height() / 2,
            "LEVEL " + std::to_string(static_cast<long long>(level_selected)));
    d::reset_state();
}

void level_select::describe(eng::FieldVisitor& f) { f("level_selected", level_selected); }
