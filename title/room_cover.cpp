#include "title/room_cover.h"

#include <array>

#include "engine/world/world.h"
#include "title/title_choice.h"

namespace {

constexpr double kFadeStep = 0.0335;

constexpr std::array<room_cover_member, 3> kCovers{{
    // kind                        alpha  timer  rises
    {"fade_in_to_intro",           1,     45,    false},
    {"fade_in_to_title_screen",    0,     150,   true},
    {"fade_out_to_title_screen",   1,     0,     false},
}};

}  // namespace

ENGINE_FAMILY(room_cover, eng::Instance, kCovers)

void room_cover::on_create() {
    // One black pixel whose origin is its lower right corner, stretched from
    // the room's far corner past its near edges, wherever the cover was made.
    eng::World& w = eng::world();
    x = w.room_width();
    y = w.room_height();
    sprite = eng::assets::sprite("spr_fade");
    xscale = w.room_width() + 12;
    yscale = w.room_height() + 12;
    alpha = member().alpha;
    fade_in_timer = member().timer;
    depth = title::depth_cover;
}

void room_cover::on_step() {
    fade_in_timer -= 1;
    if (fade_in_timer >= 0) return;
    if (member().rises) {
        if (alpha < 1) alpha += kFadeStep;
        else alpha = 1;
    } else {
        if (alpha > 0) alpha -= kFadeStep;
        else alpha = 0;
    }
}

void room_cover::describe(eng::FieldVisitor& f) { f("fade_in_timer", fade_in_timer); }
