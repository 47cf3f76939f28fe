#include "pause/pause.h"

#include "core/core_data.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "level/level_finisher.h"
#include "level/level_records.h"

ENGINE_KIND(pause, eng::Instance)

void pause::on_create() {
    visible = false;
    eng::world().deactivate_all_except(
        {&pause::kind(), &CoreData::kind(), &level_records::kind(), &level_finisher::kind()});
    eng::audio::pause_all();
}

void pause::resume() {
    eng::world().activate_all();
    eng::audio::resume_all();
    eng::destroy(this);
}

void pause::on_key_press(eng::Key k) {
    if (k == eng::Key::Enter || k == eng::Key::Escape) resume();
}
