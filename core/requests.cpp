#include "core/requests.h"

#include <cstdio>

#include "core/save_file.h"
#include "engine/io/files.h"
#include "engine/world/world.h"

ENGINE_KIND(request_object, eng::Instance)
ENGINE_KIND(load_game_request, request_object)
ENGINE_KIND(save_game_request, request_object)
ENGINE_KIND(delete_game_request, request_object)
ENGINE_KIND(save_last_level_played_request, request_object)

namespace {
bool g_erase_pending = false;
}

namespace core {
bool erase_pending() { return g_erase_pending; }
void clear_erase_pending() { g_erase_pending = false; }
}  // namespace core

void load_game_request::on_create() {
    if (eng::files::exists(kSaveFileName)) load_game(kSaveFileName);
    eng::destroy(this);
}

void save_game_request::on_create() {
    // Between an erase and the restart it asked for, a save would bring the
    // erased progress back into a new file.
    if (!core::erase_pending()) save_game(kSaveFileName);
    eng::destroy(this);
}

void delete_game_request::on_create() {
    if (eng::files::exists(kSaveFileName) && !eng::files::remove(kSaveFileName))
        std::fprintf(stderr, "cubo: could not delete the save file %s\n",
                     std::string(kSaveFileName).c_str());
    g_erase_pending = true;
    // Served after the step; a second request in the same step changes nothing.
    eng::world().restart_game();
}
