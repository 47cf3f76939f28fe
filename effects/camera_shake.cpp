#include "effects/camera_shake.h"

#include <algorithm>

#include "core/core_data.h"
#include "engine/world.h"

ENGINE_KIND(camera_shake_soft, eng::Instance)
ENGINE_KIND(camera_shake_hard, eng::Instance)

namespace {
constexpr double kCycles = 3, kStepsPerCycle = 3;
}

void camera_shake::on_create() {
    visible = false;
    const CoreData* core = eng::first<CoreData>();
    if (core && core->screen_shake_ON == 0) {
        eng::destroy(this);
        return;
    }
    const eng::View& v = eng::world().view();
    view_x0 = v.x;
    view_y0 = v.y;
    strength = std::max(v.w, v.h) * 0.01 * power();
}

void camera_shake::on_step() {
    eng::View& v = eng::world().view();
    const int phase = static_cast<int>(shake_step) % static_cast<int>(kStepsPerCycle);
    if (phase == 0) {
        const double dir = eng::world().random(360);
        off_x = eng::lengthdir_x(strength, dir);
        off_y = eng::lengthdir_y(strength, dir);
        v.x = view_x0 + off_x;
        v.y = view_y0 + off_y;
    } else if (phase == 1) {
        v.x = view_x0 - off_x;
        v.y = view_y0 - off_y;
    } else {
        v.x = view_x0;
        v.y = view_y0;
    }
    shake_step += 1;
    if (shake_step >= kCycles * kStepsPerCycle) eng::destroy(this);
}

void camera_shake::describe(eng::FieldVisitor& f) {
    f("shake_step", shake_step);
    f("strength", strength);
    f("view_x0", view_x0);
    f("view_y0", view_y0);
}
