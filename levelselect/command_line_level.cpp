#include "levelselect/command_line_level.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/game_progress.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "levelselect/level_entry.h"

bool parse_whole_number(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

namespace {

// As the title sets them for each game.
void choose_game(CoreData& c, long mode) {
    c.MODE = static_cast<double>(mode);
    c.Version_QZ = mode == 2 ? 0 : 1;
    c.HD = mode == 2 ? 0 : 1;
}

}  // namespace

bool enter_level_from_command_line(const std::string& level, const std::string& mode) {
    CoreData& c = core_data();
    // The run may go on to another room before any step (`--level`, `--room`):
    // the texts its screens copy and the music gains its tracks fade to are
    // served now, as the first step would.
    c.serve_updates();
    if (level.empty() && mode.empty()) return false;
    long m = 1;
    if (!mode.empty() && (!parse_whole_number(mode, m) || (m != 1 && m != 2))) {
        std::fprintf(stderr, "cubo: --mode must be 1 or 2, not '%s'\n", mode.c_str());
        eng::refuse_flag();
        return false;
    }
    choose_game(c, m);
    if (level.empty()) return false;

    const core::Progress game = core::progress(c, static_cast<double>(m));
    long n = 0;
    const long last = core::whole_or<long>(game.max_number_levels, 0);
    if (!parse_whole_number(level, n) || n < 1 || n > last) {
        std::fprintf(stderr, "cubo: --level must be a level from 1 to %ld of game %ld, not '%s'\n",
                     last, m, level.c_str());
        eng::refuse_flag();
        return false;
    }
    const double world_size = game.world_size;
    game.current_world = world_size > 0 ? std::ceil(n / world_size) : 1;
    if (!enter_level_room(c, static_cast<double>(n))) {
        std::fprintf(stderr, "cubo: the room %s does not exist; staying in %s\n",
                     level_room_name(static_cast<double>(m), static_cast<double>(n)).c_str(),
                     eng::world().room_name().c_str());
        eng::refuse_flag();
        return false;
    }
    return true;
}
