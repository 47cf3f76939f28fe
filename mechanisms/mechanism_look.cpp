#include "mechanisms/mechanism_look.h"

#include <array>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/slide.h"

namespace {

// The frames follow the high-definition art: 0 left, 1 up, 2 right, 3 down.
constexpr std::array<facing_row, 4> kFacings{{
    // mount (px)          frame side   classic turn
    {rules::cell, 0, 0, true, 0, -1},    // left: wall to the right, mirrored
    {0, rules::cell, 1, false, 90, 1},   // up: wall below
    {-rules::cell, 0, 2, true, 0, 1},    // right: wall to the left, as drawn
    {0, -rules::cell, 3, false, -90, 1},  // down: wall above
}};

}  // namespace

const facing_row& facing_of(facing f) { return kFacings[static_cast<size_t>(f)]; }

void wear_facing_look(eng::Instance& i, facing f, const view_look& look, double hd) {
    const facing_row& row = facing_of(f);
    wear_look(i, look);
    i.frame_speed = 0;
    if (hd == 0) {
        i.frame = 0;
        i.angle = row.classic_angle;
        i.xscale *= row.classic_xscale;
    } else {
        i.frame = row.hd_frame;
        i.angle = 0;
    }
}

bool wall_at(const eng::Instance& i, double dx, double dy) {
    return eng::place_meeting(i, i.x + dx, i.y + dy, wall_kind) != nullptr;
}

bool presses(facing f, const eng::Instance& cube) {
    return facing_of(f).side_mount ? cube.vspeed == 0 : cube.hspeed == 0;
}

double centre_x(const eng::Instance& i, double cells) { return i.x + cells * rules::cell / 2; }
double centre_y(const eng::Instance& i, double cells) { return i.y + cells * rules::cell / 2; }

double version_view() {
    return core_data().Version_QZ;
}
