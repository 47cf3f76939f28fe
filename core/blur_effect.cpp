#include "core/blur_effect.h"

#include <cstdio>
#include <string>

#include "core/checked.h"
#include "engine/drawing/draw.h"
#include "engine/run/runner.h"
#include "engine/drawing/shader.h"
#include "engine/world/world.h"

ENGINE_KIND(blur_effect, eng::Instance)

namespace {

constexpr double kAmountStep = 0.08;  // a step while Q or A is held

int horizontal() { return eng::shader::find("shd_gaussian_horizontal"); }
int vertical() { return eng::shader::find("shd_gaussian_vertical"); }
int surface_id(double surface) { return core::whole_or<int>(surface, -1); }

void give(int shader, double resolution, double amount, double w, double h, double blur) {
    eng::shader::set(shader);
    eng::shader::set_uniform(core::whole_or<int>(resolution, -1), w, h);
    eng::shader::set_uniform(core::whole_or<int>(amount, -1), blur);
    eng::shader::reset();
}

// Draws `from` onto the screen at its corner through `shader`.
void pass(int shader, int from) {
    eng::shader::set(shader);
    eng::draw::surface_draw(from, 0, 0);
    eng::shader::reset();
}

std::string decimals(double v, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", n, v);
    return buf;
}

}  // namespace

void blur_effect::on_create() {
    eng::draw::set_colour(eng::c_white);
    const int h = horizontal(), v = vertical();
    uni_resolution_hoz = eng::shader::uniform(h, "resolution");
    uni_blur_amount_hoz = eng::shader::uniform(h, "blur_amount");
    uni_resolution_vert = eng::shader::uniform(v, "resolution");
    uni_blur_amount_vert = eng::shader::uniform(v, "blur_amount");
    const eng::View& view = eng::world().view();
    var_resolution_x = view.w;
    var_resolution_y = view.h;
    var_blur_amount = 1;
    surf = eng::draw::surface_create(core::whole_or<int>(view.w, 1), core::whole_or<int>(view.h, 1));
    // The room goes into surf from now on, and the screen holds only what
    // is drawn over it: the passes below.
    eng::world().set_view_surface(surface_id(surf));
    make_copy_surface();
}

void blur_effect::make_copy_surface() {
    const eng::World& w = eng::world();
    Surface = eng::draw::surface_create(core::whole_or<int>(w.room_width(), 1),
                                        core::whole_or<int>(w.room_height(), 1));
}

void blur_effect::on_step() {
    if (eng::input::key_held(eng::Key::Q)) var_blur_amount += kAmountStep;
    if (eng::input::key_held(eng::Key::A)) var_blur_amount -= kAmountStep;
}

void blur_effect::on_draw() {
    if (!eng::draw::surface_exists(surface_id(Surface))) make_copy_surface();
}

// The room's picture blurred down onto the screen, then the screen copied and
// blurred across: the two passes make one round blur. The read-outs come last,
// so that they stay sharp.
void blur_effect::on_draw_gui() {
    give(horizontal(), uni_resolution_hoz, uni_blur_amount_hoz, var_resolution_x, var_resolution_y,
         var_blur_amount);
    give(vertical(), uni_resolution_vert, uni_blur_amount_vert, var_resolution_x, var_resolution_y,
         var_blur_amount);
    // A frame nobody looks at (a headless step) shows nothing to blur.
    if (!eng::draw::target().drawing()) return;
    const int copy = surface_id(Surface);
    if (eng::draw::surface_exists(copy) && eng::draw::surface_exists(surface_id(surf))) {
        eng::draw::surface_set_target(copy);
        eng::draw::clear(eng::c_black, 0);
        eng::draw::surface_draw(surface_id(surf), 0, 0);
        eng::draw::surface_reset_target();
        pass(vertical(), copy);
        eng::draw::surface_copy_frame(copy);
        pass(horizontal(), copy);
    }
    eng::draw::set_halign(eng::HAlign::Left);
    eng::draw::set_valign(eng::VAlign::Top);
    eng::draw::text(0, 0, "Real FPS: " + decimals(eng::real_fps(), 1));
    eng::draw::text(0, 12, "Blur amount(Q & A to adjust): " + decimals(var_blur_amount, 2));
}

void blur_effect::describe(eng::FieldVisitor& f) {
    f("uni_resolution_hoz", uni_resolution_hoz);
    f("uni_blur_amount_hoz", uni_blur_amount_hoz);
    f("uni_resolution_vert", uni_resolution_vert);
    f("uni_blur_amount_vert", uni_blur_amount_vert);
    f("var_resolution_x", var_resolution_x);
    f("var_resolution_y", var_resolution_y);
    f("var_blur_amount", var_blur_amount);
    f("surf", surf);
    f("Surface", Surface);
}
