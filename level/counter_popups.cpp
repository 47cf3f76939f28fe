#include "level/counter_popups.h"

#include "core/core_data.h"
#include "core/dialog_styles.h"
#include "engine/drawing/draw.h"
#include "engine/world/world.h"
#include "level/level_in_play.h"

ENGINE_KIND(counter_moves_dialog, dialog_box)
ENGINE_KIND(blocks_destroyed_dialog, dialog_box)

void counter_popup::on_create() {
    const CoreData& core = core_data();
    // No attempt is counted in a room without records (a wall broken on the
    // title screen), so there is no count to show.
    if (!eng::exists<level_records>()) {
        eng::destroy(this);
        return;
    }
    if (core.MODE == 2) {
        eng::destroy(this);
        return;
    }
    if (special_level(core) && core.special_level_achievement_system != 1) {
        eng::destroy(this);
        return;
    }
    dialog_box::on_create();
    // The number sits a little right of and above the place it marks.
    x_offset += 0.5;
    y_offset -= 2;
    if (core.HD != 0) depth = -eng::world().room_height();
}

void counter_popup::settings() {
    use_style(dialog_styles::counter_popup);
    // Read once: a pop-up already standing keeps its number.
    const level_records* records = eng::first<level_records>();
    const double value = records ? records->*counter() : 0;
    dialog_input = {eng::text::number(value)};
}
