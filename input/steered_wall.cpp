#include "input/steered_wall.h"

#include "core/rules.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/names.h"
#include "engine/world.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/slide.h"

const eng::KindName steered_wall{"controlable_wall"};

namespace {

constexpr double kSlideGain = 0.5;

// Its fields are looked up on the instance: they come with the mechanisms.
double* field(eng::Instance& i, const char* name) { return eng::field_of<double>(i, name); }

bool steered(eng::Instance& wall) {
    const double* controlable = field(wall, "controlable");
    return controlable && *controlable == 1;
}

template <class F>
void each_cube(F&& f) {
    eng::for_each<cubo_player>([&](cubo_player& c) { f(c); });
    eng::for_each<copycat_body>([&](copycat_body& c) { f(c); });
}

}  // namespace

void steer_wall(eng::Instance& wall, double angle) {
    if (!steered(wall)) return;
    each_cube([](cube_body& c) { c.Move = c.blocked_movement = 1; });
    cubo_player* player = eng::first<cubo_player>();
    double* move = field(wall, "move");
    if (!player || !move || *move != 0) return;
    player->can_change_perspective = 0;
    snap_to_grid(wall);
    pull_toward(wall, angle);
    *move = 1;
    const double ax = wall.x + eng::lengthdir_x(rules::cell, angle);
    const double ay = wall.y + eng::lengthdir_y(rules::cell, angle);
    if (eng::place_empty(wall, ax, ay, wall_kind)) {
        const eng::Sound* s = eng::assets::sound("snd_slide");
        eng::audio::play(s, false);
        eng::audio::set_gain(s, kSlideGain);
    }
}

void release_steered_walls() {
    eng::for_each(steered_wall, [](eng::Instance& wall) {
        if (!steered(wall)) return;
        each_cube([](cube_body& c) { c.Move = c.blocked_movement = 0; });
        *field(wall, "controlable") = 0;
    });
}
