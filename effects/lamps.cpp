/*
 * Keeps each lamp undrawn and, at every end step in a dark room, hands its position and its table
 * row's light to the darkness.
 */
#include "effects/lamps.h"

#include <array>

#include "core/rules.h"
#include "engine/world/world.h"
#include "level/light_cut.h"

namespace {

constexpr std::array<lamp_member, 3> kLamps{{
    // kind               height             width              at the room's middle
    {"bulb",              rules::cube_light, rules::cube_light, false},
    {"bulb_title_screen", 384,               768,               true},
    {"bulb_goal",         rules::cube_light, rules::cube_light, false},
}};

}  // namespace

ENGINE_FAMILY(lamp, eng::Instance, kLamps)

void lamp::on_create() {
    alpha = 0;
    visible = false;
    if (member().at_room_centre) {
        x = eng::world().room_width() / 2;
        y = eng::world().room_height() / 2;
    }
}

void lamp::on_end_step() {
    if (!darkness_here()) return;
    // Only a copy for describe: the light below is read from the table, so changing this field
    // does not change it.
    size = member().height;
    add_light(x, y, member().height, member().width);
}

void lamp::describe(eng::FieldVisitor& f) { f("size", size); }
