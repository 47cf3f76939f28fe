#include "mechanisms/moving_platform.h"

#include "core/rules.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/slide.h"

namespace {

constexpr platform_member kPlatforms[] = {
    {"CUBO_PlataformLR2", 1, 0, true, "spr_platform_lr"},
    {"CUBO_PlataformLR3", 1, 0, false, "spr_platform_lr"},
    {"CUBO_PlataformTD2", 0, 1, false, "spr_platform_td"},
    {"CUBO_PlataformTD3", 0, 1, false, "spr_platform_td"},
};

// A side-held player is nudged this far the new way when the platform turns,
// so that it does not stay pressed into the platform.
constexpr double kTurnNudge = 2;

// The cells around a platform where a resting player is shifted with it: above,
// below, left, right.
constexpr double kBeside[4][2] = {{0, -rules::cell}, {0, rules::cell}, {-rules::cell, 0}, {rules::cell, 0}};

double sign(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

ENGINE_FAMILY(moving_platform, eng::Instance, kPlatforms,
              eng::contact<&moving_platform::meet_marker>("cubo_wall_invisible"),
              eng::contact<&moving_platform::meet_player>())
ENGINE_KIND(cubo_wall_invisible, eng::Instance)

void moving_platform::on_create() {
    const platform_member& m = member();
    sprite = eng::assets::sprite(m.sprite);
    frame_speed = 0;
    // An obstacle the cubes stop against; they meet it by name.
    solid = true;
    hspeed = m.hspeed;
    vspeed = m.vspeed;
    depth = -y;
}

// The marker turns the platform back along its axis.
void moving_platform::meet_marker(eng::Instance&) {
    snap_to_grid(*this);
    if (member().hspeed != 0) hspeed = -hspeed;
    else vspeed = -vspeed;
    if (Hhold_cubo_player == 0) return;
    if (cubo_player* p = eng::first<cubo_player>()) p->x += kTurnNudge * sign(hspeed);
}

// LR2 holds a player it touches on each axis on which the two stand apart.
void moving_platform::meet_player(cubo_player& p) {
    if (!member().holds) return;
    if (y < p.y) Vhold_cubo_player = 1;
    if (y > p.y) Vhold_cubo_player = -1;
    if (x > p.x) Hhold_cubo_player = -1;
    if (x < p.x) Hhold_cubo_player = 1;
    if (y != p.y || x != p.x) p.create_particles = 0;
    // A platform that ran into a resting player stands in it by its own step
    // of motion: the player is set against its side, so the hold pushes it
    // along instead of the platform passing through it.
    if (Hhold_cubo_player != 0 && p.Move == 0 && eng::place_meeting_instance(p, p.x, p.y, *this)) {
        const eng::Rect box = bbox();
        const eng::Rect cube = p.bbox();
        p.x += Hhold_cubo_player < 0 ? box.left - cube.right : box.right - cube.left;
    }
}

void moving_platform::on_step() {
    if (member().holds) hold_step();
    else shift_step();
}

// LR2 carries the player it holds by setting its horizontal speed; a hold ends
// once the player is no longer within 1 px of that side.
void moving_platform::hold_step() {
    cubo_player* p = eng::first<cubo_player>();
    if (!p) {
        Vhold_cubo_player = Hhold_cubo_player = 0;
        return;
    }
    const double v = hspeed;
    if (Vhold_cubo_player != 0) {
        if (p->Move == 0) {
            p->create_particles = 0;
            // About to turn at a marker: the player turns with it.
            const bool turns = eng::place_meeting(*this, x + v, y, &cubo_wall_invisible::kind()) != nullptr;
            p->hspeed = turns ? p->hspeed - 2 * v : v;
        }
        if (!eng::place_meeting_instance(*this, x, y + Vhold_cubo_player, *p)) {
            Vhold_cubo_player = 0;
            p->hspeed -= v;
            p->create_particles = 1;
        }
    }
    if (Hhold_cubo_player != 0) {
        p->hspeed = v;
        if (!eng::place_meeting_instance(*this, x + Hhold_cubo_player, y, *p)) {
            Hhold_cubo_player = 0;
            p->create_particles = 1;  // it keeps the speed the hold gave it
        }
    }
}

// The other platforms shift a resting player in any of the four cells beside
// them by their own motion of this step; each cell is tested on its own.
void moving_platform::shift_step() {
    eng::for_each<cubo_player>([&](cubo_player& p) {
        for (const auto& off : kBeside)
            if (p.Move == 0 && eng::place_meeting_instance(*this, x + off[0], y + off[1], p)) {
                p.x += hspeed;
                p.y += vspeed;
            }
    });
}

void moving_platform::describe(eng::FieldVisitor& f) {
    if (!member().holds) return;
    f("Vhold_cubo_player", Vhold_cubo_player);
    f("Hhold_cubo_player", Hhold_cubo_player);
}

// Never seen, but it keeps its touch area for the platforms.
void cubo_wall_invisible::on_create() {
    sprite = eng::assets::sprite("spr_wall_invisible");
    frame_speed = 0;
    alpha = 0;
}
