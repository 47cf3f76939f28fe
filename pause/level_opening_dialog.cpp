#include "pause/level_opening_dialog.h"

#include "core/core_data.h"
#include "core/texts.h"
#include "engine/world.h"
#include "level/level_in_play.h"

ENGINE_KIND(level_opening_dialog, eng::Instance)

void level_opening_dialog::on_create() {
    visible = false;
    const CoreData* core = eng::first<CoreData>();
    if (!core || core->level_intro_dialog_read == 1 ||
        core::level_dialog_pages(*core, core->MODE, level_in_play(*core)).empty()) {
        eng::destroy(this);
    }
}

void level_opening_dialog::on_end_step() {
    if (CoreData* core = eng::first<CoreData>()) core->level_intro_dialog_read = 1;
    eng::destroy(this);
}
