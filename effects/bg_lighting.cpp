#include "effects/bg_lighting.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "names/levelselect.h"
#include "names/title.h"

ENGINE_KIND(bg_lighting, eng::Instance)

namespace {

// A rule holds in a room that holds its marker, for one level, or for the
// levels strictly between its bounds: `current_level` of CoreData, which
// keeps the main game's level played last. Each rule that holds sets the
// colour, so a later one wins: the levels win over the rooms, and level 1,
// with nothing left where no light falls, over its world.
struct darkness_rule {
    const eng::KindName* marker;  // nullptr: a rule of levels
    double above, below;          // the band; equal for one level
    int grey;
};
const darkness_rule kRules[] = {
    {&names::intro_dialog_narration, 0, 0, 192},
    {&names::PlimskScreenObject, 0, 0, 192},
    {&names::level_select, 0, 0, 0},
    {nullptr, 0, 11, 192},
    {nullptr, 1, 1, 255},
    {nullptr, 10, 21, 192},
    {nullptr, 20, 31, 192},
    {nullptr, 30, 41, 192},
    {nullptr, 40, 51, 128},
    {nullptr, 50, 61, 128},
    {nullptr, 60, 71, 128},
};

bool holds(const darkness_rule& r, double level) {
    if (r.marker) return eng::exists(*r.marker);
    if (r.above == r.below) return level == r.above;
    return level > r.above && level < r.below;
}

// Over every drawing of the room but the score board's.
constexpr double kDepth = -1000000;

}  // namespace

uint32_t choose_darkness() {
    const double level = core_data().current_level;
    for (const darkness_rule& r : kRules)
        if (holds(r, level)) eng::draw::set_colour(eng::rgb(r.grey, r.grey, r.grey));
    return eng::draw::colour();
}

void bg_lighting::on_create() {
    visible = true;
    depth = kDepth;
    light_surface();
}

int bg_lighting::light_surface() {
    const int id = core::whole_or<int>(light, -1);
    if (id >= 0 && eng::draw::surface_exists(id)) return id;
    const eng::View& v = eng::world().view();
    // Ours even when a light source's cut is what finds it lost.
    const int made = eng::draw::surface_create(core::whole_or<int>(v.w, 0),
                                               core::whole_or<int>(v.h, 0), this);
    light = made;
    return made;
}

void bg_lighting::on_destroy() {
    const int id = core::whole_or<int>(light, -1);
    if (id >= 0 && eng::draw::surface_exists(id)) eng::draw::surface_free(id);
    light = -1;
}

// The whole map in the darkness colour, opaque: what the last step cut is gone.
void bg_lighting::on_step() {
    const uint32_t colour = choose_darkness();
    eng::draw::surface_set_target(light_surface());
    eng::draw::set_blend(eng::Blend::Normal);
    eng::draw::clear(colour, 1);
    eng::draw::surface_reset_target();
}

void bg_lighting::on_draw() {
    const eng::View& v = eng::world().view();
    eng::draw::set_blend(eng::Blend::Subtract);
    eng::draw::surface_draw_ext(light_surface(), v.x, v.y, 1, 1, eng::c_white, 1);
    eng::draw::set_blend(eng::Blend::Normal);
}

void bg_lighting::describe(eng::FieldVisitor& f) { f("light", light); }
