#include "special/cutscene.h"

#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/requests.h"
#include "engine/draw.h"
#include "engine/world.h"

ENGINE_KIND(cutscene, eng::Instance)
ENGINE_KIND(cutscene_unlocked_level_dialog, eng::Instance)

namespace {
constexpr int kCutsceneSteps = 60;
constexpr int kDialogSteps = 90;
}  // namespace

void cutscene::on_create() {
    if (CoreData* c = eng::first<CoreData>()) core::set_at(c->cutscenes_played, c->current_world, 1);
    alarm[0] = kCutsceneSteps;
}

void cutscene::on_alarm(int n) {
    if (n == 0) eng::create<cutscene_unlocked_level_dialog>(x, y);
}

void cutscene_unlocked_level_dialog::on_create() { alarm[0] = kDialogSteps; }

void cutscene_unlocked_level_dialog::on_alarm(int n) {
    if (n != 0) return;
    eng::create<save_game_request>(0, 0);
    eng::world().goto_room("Menu");
}

std::string cutscene_unlocked_level_dialog::line() const {
    const CoreData* c = eng::first<CoreData>();
    if (!c) return "";
    const auto& t = c->menu_level_unlocked_dlg;
    const double tenth = c->current_world * c->world_size;
    return (t.size() > 0 ? t[0] : std::string("LEVEL ")) + core::whole_text(tenth) +
           (t.size() > 1 ? t[1] : std::string(" IS NOW UNLOCKED"));
}

void cutscene_unlocked_level_dialog::on_draw() {
    if (!eng::exists<CoreData>()) return;
    namespace d = eng::draw;
    d::set_font(8);
    d::set_halign(eng::HAlign::Center);
    d::set_valign(eng::VAlign::Middle);
    d::set_colour(0xFFFFFF);
    d::text(eng::world().room_width() / 2, eng::world().room_height() / 2, line());
    d::reset_state();
}
