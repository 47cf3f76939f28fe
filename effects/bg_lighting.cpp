#include "effects/bg_lighting.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "engine/draw.h"
#include "engine/world.h"

ENGINE_KIND(bg_lighting, eng::Instance)

uint32_t darkness_colour() {
    const CoreData* core = eng::first<CoreData>();
    const double level = core ? core->current_level : 0;
    uint32_t c = eng::rgb(0, 0, 0);
    if (level > 0 && level < 11) c = eng::rgb(192, 192, 192);
    if (level == 1) c = eng::rgb(255, 255, 255);
    if (level > 10) c = eng::rgb(192, 192, 192);
    return c;
}

void bg_lighting::on_create() {
    visible = true;
    depth = -1000000;  // over everything of the room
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

void bg_lighting::on_step() {
    eng::draw::surface_set_target(light_surface());
    eng::draw::clear(darkness_colour(), 1);
    eng::draw::surface_reset_target();
}

void bg_lighting::on_draw() {
    const eng::View& v = eng::world().view();
    const eng::Blend before = eng::draw::blend();
    eng::draw::set_blend(eng::Blend::Subtract);
    eng::draw::surface_draw(light_surface(), v.x, v.y);
    eng::draw::set_blend(before);
}

void bg_lighting::describe(eng::FieldVisitor& f) { f("light", light); }
