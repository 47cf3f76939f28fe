#include "level/light_cut.h"

#include "core/checked.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/slide.h"
#include "names/effects.h"

bool darkness_here() { return eng::exists(names::bg_lighting); }

void add_light(double cx, double cy, double S, double W) {
    eng::Instance* b = eng::first(names::bg_lighting);
    if (!b) return;
    const int map = core::whole_or<int>(*names::bg_lighting_light.in(*b), -1);
    if (map < 0 || !eng::draw::surface_exists(map)) return;
    // The map lies on the view: its pixel (0, 0) is the view's corner.
    const eng::View& v = eng::world().view();
    eng::draw::surface_set_target(map);
    eng::draw::set_blend(eng::Blend::Subtract);
    // At full strength whatever alpha the last drawing left: the cut is its colour alone.
    eng::draw::target().gradient_ellipse(cx - W / 2 - v.x, cy - S / 2 - v.y, cx + W / 2 - v.x,
                                         cy + S / 2 - v.y, eng::c_white, eng::c_black, 1,
                                         eng::Blend::Subtract);
    eng::draw::surface_reset_target();
    eng::draw::set_blend(eng::Blend::Normal);
}

void cut_light(const eng::Instance& source, double size) {
    const middle_point m = middle(source);
    add_light(m.x, m.y, size, size);
}
