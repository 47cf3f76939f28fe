#include "input/aim_cursor.h"

#include <algorithm>
#include <utility>

#include "core/rules.h"
#include "input/pad_reader.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/slide.h"

ENGINE_KIND(gamepad_host_level_cursor, eng::Instance)
ENGINE_KIND(gamepad_host_bullet, Player_Bullet_LD,
            eng::contact<&gamepad_host_bullet::meet_wall>("cubo_wall_master"))

namespace {

constexpr double kPlaceAcross = 48, kPlaceDown = 24;  // px beside the player
constexpr double kShrink = 2, kTurn = 10, kFade = 0.1;

}  // namespace

void gamepad_host_level_cursor::on_create() {
    sprite = eng::assets::sprite("spr_gamepad_host_level_cursor");
    frame_speed = 0;
    depth = -10000;  // over the level
    alpha = 0;  // idle and hidden; its first step takes its size and angle
}

void gamepad_host_level_cursor::keep_shown() {
    alpha = 1;
    fade_out_timer = shown_steps;
}

void gamepad_host_level_cursor::on_step() {
    place();
    if (alpha > 0) turn_and_shrink();
    if (rules::faded_out(alpha)) reset();
}

// The first aim puts it beside the player cube; with none (a special level)
// it stays where it is and waits.
void gamepad_host_level_cursor::place() {
    const cubo_player* p = eng::first<cubo_player>();
    if (jump != 1 || !p) return;
    x = middle_x(*p) + kPlaceAcross * hjump;
    y = middle_y(*p) + kPlaceDown * vjump;
    jump = 2;
}

void gamepad_host_level_cursor::turn_and_shrink() {
    fade_out_timer -= 1;
    if (fade_out_timer <= 0) alpha -= kFade;
    if (size != 1) size -= kShrink;
    if (const cubo_player* p = eng::first<cubo_player>()) rotating_direction = x >= middle_x(*p) ? 1 : -1;
    rotating_speed += rotating_direction == 1 ? -kTurn : kTurn;
    xscale = yscale = size;
    angle = rotating_speed;
}

// Idle again where it stands.
void gamepad_host_level_cursor::reset() {
    alpha = 0;
    jump = hjump = vjump = 0;
    size = initial_size;
    rotating_speed = initial_angle;
    xscale = yscale = size;
    angle = 0;
}

void gamepad_host_level_cursor::describe(eng::FieldVisitor& f) {
    f("fade_out_timer", fade_out_timer);
    f("jump", jump);
    f("hjump", hjump);
    f("vjump", vjump);
    f("initial_size", initial_size);
    f("size", size);
    f("initial_angle", initial_angle);
    f("rotating_direction", rotating_direction);
    f("rotating_speed", rotating_speed);
}

// ------------------------------------------------------------------ the shot

// The keyboard's shot aims at the pointer; this one at the reticle, or, with
// none standing, at its own muzzle, which sends it to the right.
void gamepad_host_bullet::on_create() {
    Player_Bullet_LD::on_create();
    const gamepad_host_level_cursor* c = eng::first<gamepad_host_level_cursor>();
    move_towards(c ? c->x : x, c ? c->y : y, rules::shot_speed);
    angle = direction();
}

// Any wall it touches, solid or not.
void gamepad_host_bullet::meet_wall(eng::Instance& wall) { strike(wall, false); }

void fire_pad_shot(const eng::Instance& piece) {
    eng::create<gamepad_host_bullet>(middle_x(piece), middle_y(piece));
}

// ------------------------------------------------------------------ the aim

namespace {

// px the reticle moves a step for how far the right stick is pushed: the
// first row whose bound the push stays under.
constexpr std::pair<double, double> kAimSteps[] = {{0.15, 0}, {0.4, 1}, {0.65, 2}, {0.9, 3}};
constexpr double kFullAimStep = 4;

double aim_step(double push) {
    for (auto [below, px] : kAimSteps)
        if (push < below) return px;
    return kFullAimStep;
}

}  // namespace

void aim_with(gamepad_host_level_cursor& c, const pad_reader& pad) {
    const double rx = pad.value(pad_right_stick_x), ry = pad.value(pad_right_stick_y);
    const struct {
        double push, dx, dy;
    } sides[] = {{ry < 0 ? -ry : 0, 0, -1}, {rx > 0 ? rx : 0, 1, 0}, {ry > 0 ? ry : 0, 0, 1}, {rx < 0 ? -rx : 0, -1, 0}};
    for (const auto& s : sides) {
        const double px = aim_step(s.push);
        if (px == 0) continue;
        c.x += s.dx * px;
        c.y += s.dy * px;
        c.keep_shown();
        if (c.jump == 0) {
            c.jump = 1;
            if (s.dx != 0) c.hjump = s.dx;
            else c.vjump = s.dy;
        }
    }
    const eng::World& w = eng::world();
    c.x = std::clamp<double>(c.x, 0.0, w.room_width());
    c.y = std::clamp<double>(c.y, 0.0, w.room_height());
}

void show_every_cursor() {
    eng::for_each<gamepad_host_level_cursor>([](gamepad_host_level_cursor& c) {
        c.keep_shown();
        c.jump = 2;
    });
}
