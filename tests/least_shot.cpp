// A stand-in for the player's shot while the real one is being built: a small
// square flying straight at 12 px a step with the fields the mechanisms read
// and write. It goes when it hits a solid wall (taking one hit point) or
// leaves the room. Tests fire it with `fire_least_shot`.
#include "least_shot.h"

#include "engine/world.h"
#include "walls/cubo_wall_master.h"

ENGINE_KIND(Player_Bullet_LD, eng::Instance, eng::contact<&Player_Bullet_LD::meet_wall>())

namespace {
const eng::Sprite* shot_sprite() {
    static const eng::Sprite* s = [] {
        eng::Sprite sp;
        sp.name = "least_shot";
        sp.w = sp.h = 2;
        sp.xorigin = sp.yorigin = 1;
        sp.mask_right = sp.mask_bottom = 2;
        sp.frames.push_back(eng::Image{2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)});
        return eng::assets::add_sprite(sp);
    }();
    return s;
}
}  // namespace

void Player_Bullet_LD::on_create() {
    sprite = shot_sprite();
    frame_speed = 0;
    initial_x = x;
    initial_y = y;
    turn_me_back_on = 0;
}

void Player_Bullet_LD::on_step() {
    if (turn_me_back_on == 2) visible = true;
    if (turn_me_back_on >= 1) turn_me_back_on += 1;
    const eng::World& w = eng::world();
    if (x < 0 || y < 0 || x > w.room_width() || y > w.room_height()) eng::destroy(this);
}

void Player_Bullet_LD::meet_wall(cubo_wall_master& wall) {
    if (!wall.solid || destroyed()) return;
    wall.hp -= 1;
    eng::destroy(this);
}

void Player_Bullet_LD::describe(eng::FieldVisitor& f) {
    f("initial_x", initial_x);
    f("initial_y", initial_y);
    f("turn_me_back_on", turn_me_back_on);
}

Player_Bullet_LD* fire_least_shot(double x, double y, double direction) {
    return eng::create<Player_Bullet_LD>(x, y, [&](Player_Bullet_LD& s) { s.set_motion(direction, 12); });
}
