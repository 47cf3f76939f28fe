#include "effects/flash.h"

#include "engine/world/world.h"

ENGINE_KIND(Flash, eng::Instance)

namespace {

constexpr double kStartAlpha = 0.175;
constexpr double kFade = 0.05;
// Its small white image stretched this far covers the view from where it
// stands, about the view's middle.
constexpr double kWide = 660, kHigh = 380;
constexpr double kStepY = 360;  // below the view's top edge, from its first step on
constexpr double kDepth = -1000000 - 0.5;  // over the darkness, so the whole view blinks

}  // namespace

void Flash::on_create() {
    const eng::World& w = eng::world();
    sprite = eng::assets::sprite("spr_flash");
    frame_speed = 0;
    xscale = kWide;
    yscale = kHigh;
    x = eng::world().view().x + w.room_width() / 2;
    y = eng::world().view().y + w.room_height() / 2;
    alpha = kStartAlpha;
    depth = kDepth;
}

void Flash::on_step() {
    eng::World& w = eng::world();
    x = w.view().x + w.room_width() / 2;
    y = w.view().y + kStepY;
    alpha -= kFade;
    if (alpha < 0) eng::destroy(this);
}
