#include "level/light_cut.h"

#include "core/checked.h"
#include "engine/draw.h"
#include "engine/names.h"
#include "engine/world.h"
#include "level/slide.h"

namespace {

const eng::KindName darkness{"bg_lighting"};
const eng::FieldName<double> light_map{darkness, "light"};

}  // namespace

void add_light(double cx, double cy, double S, double W) {
    eng::Instance* b = eng::first(darkness);
    if (!b) return;
    const int map = core::whole_or<int>(*light_map.in(*b), -1);
    if (map < 0 || !eng::draw::surface_exists(map)) return;
    const eng::View& v = eng::world().view();
    const eng::Blend before = eng::draw::blend();
    eng::draw::surface_set_target(map);
    eng::draw::set_blend(eng::Blend::Subtract);
    eng::draw::gradient_ellipse(cx - W / 2 - v.x, cy - S / 2 - v.y, cx + W / 2 - v.x,
                                cy + S / 2 - v.y, eng::c_white, eng::c_black);
    eng::draw::surface_reset_target();
    eng::draw::set_blend(before);
}

void cut_light(const eng::Instance& source, double size) {
    add_light(middle_x(source), middle_y(source), size, size);
}
