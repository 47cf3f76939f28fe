#include "core/core_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/debug_mode.h"
#include "core/requests.h"
#include "core/save_file.h"
#include "core/texts.h"
#include "engine/io/files.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"

ENGINE_KIND(CoreData, eng::Instance)

namespace {

// The build's input, unless the run asks for another with --platform. A value
// that is not 0, 1 or 2 keeps the build's.
double build_platform(double build) {
    const std::string v = eng::run_flag("--platform");
    if (v.empty()) return build;
    if (v == "0" || v == "1" || v == "2") return std::atof(v.c_str());
    std::fprintf(stderr, "cubo: --platform %s is not 0, 1 or 2; using %g\n", v.c_str(), build);
    eng::refuse_flag();
    return build;
}

}  // namespace

CoreData& core_data() {
    if (CoreData* c = eng::first<CoreData>()) return *c;
    return *eng::create<CoreData>(0, 0);
}

void CoreData::set_creation_values() {
    each_field([](std::string_view, auto& field, const core::Saved&, auto creation) {
        field = creation();
    });
    Game_Platform = build_platform(Game_Platform);
    // Gains are computed, not applied: no sound is touched at creation.
    core::compute_gains(*this);
    core::set_text_placeholders(*this);
}

void CoreData::on_create() {
    // There is only ever one store; a room entered again does not make a second.
    if (eng::another_exists<CoreData>(this)) {
        eng::destroy(this);
        return;
    }
    persistent = true;
    core::clear_erase_pending();
    set_creation_values();
    if (eng::files::exists(kSaveFileName)) eng::create<load_game_request>(x, y);
    alpha = 0;
}

void CoreData::on_begin_step() { serve_updates(); }

void CoreData::serve_updates() {
    if (update_volumes == 1) core::serve_volumes(*this);
    if (update_language == 1) core::serve_language(*this);
}

void CoreData::on_step() { time_played += 1; }

void CoreData::on_room_start() {
    if (save_order == 1) {
        eng::create<save_game_request>(x, y);
        save_order = 0;
    }
}

void CoreData::on_key_press(eng::Key k) { debug_key_press(*this, k); }
void CoreData::on_key_release(eng::Key k) { debug_key_release(*this, k); }

void CoreData::describe(eng::FieldVisitor& f) {
    each_field([&](std::string_view name, auto& field, const core::Saved&, auto) { f(name, field); });
}
