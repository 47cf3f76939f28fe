/*
 * Moves a touching cube from one pad to its partner, then runs both pads down. A contact handler
 * picks the id slot for the cube's kind and calls transfer, which moves the cube, starts both
 * countdowns and leaves a ghost on the entry portal. From there on_step fades the ghosts and
 * removes them with the portal. A nonzero destroy_self both drives the countdown and shuts the
 * portal to further cubes.
 */
#include "mechanisms/portal.h"

#include "core/checked.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/light_cut.h"
#include "mechanisms/mechanism_look.h"
#include "names/effects.h"

namespace {

// Both names are bound to portal::kind, which is what lets transfer cast the partner it finds to
// portal.
const eng::KindName portal_A{"portalA", &portal::kind};
const eng::KindName portal_B{"portalB", &portal::kind};

constexpr portal_member kPortals[] = {
    {"portalA", &portal_B},
    {"portalB", &portal_A},
};

const eng::KindName yellow_copycat{"cubo_copycat", &copycat_body::kind};

constexpr double kEntryCountdown = 10;
constexpr double kExitCountdown = 5;
constexpr double kGhostFade = 0.2;
constexpr int kPulseSteps = 30;
constexpr double kLight = 48;
constexpr double kAlpha = 0.25;
constexpr double kFrames = 0.25;

constexpr view_looks kLooks{{
    {"spr_portal", "spr_12x12_colision_mask", 1},
    {"spr_portal_2D_HD", "spr_72x72_colision_mask", rules::hd_scale},
    {"spr_portal_25D_HD", "spr_72x72_colision_mask", rules::hd_scale},
}};

}  // namespace

ENGINE_FAMILY(portal, eng::Instance, kPortals, eng::contact<&portal::meet_player>(),
              eng::contact<&portal::meet_copycat>())
ENGINE_KIND(portal_pulse, eng::Instance)
VIEW_RECEIVER_FAMILY(portal, kPortals, view_rank::portals, false)

void portal::apply_view() {
    wear_look(*this, kLooks[core::whole_or<size_t>(HD, 0)]);
    frame_speed = kFrames;
    alpha = kAlpha;
}

// Creating a portal leaves the goal's count of cubes as it was.
void portal::on_create() {
    destroy_self = 0;
    alarm[0] = kPulseSteps;
    start_in_version_view();
    if (HD != 0) depth = -y;
}

void portal::on_alarm(int n) {
    if (n != 0) return;
    alarm[0] = kPulseSteps;
    eng::create<portal_pulse>(centre_x(*this, 1), centre_y(*this, 1));
}

void portal::on_end_step() { cut_light(*this, kLight); }

// The ghost cubes this portal made that still live.
template <class F>
void portal::each_ghost(F&& f) {
    // A slot of 0 is skipped, and so is an id for which find returns no ghost.
    for (int* id : {&cube_blue_buffer, &cube_yellow_buffer, &cube_red_buffer})
        if (eng::Instance* ghost = *id ? eng::world().find(*id) : nullptr) f(*ghost);
}

void portal::on_step() {
    take_view();
    if (destroy_self <= 0) return;
    destroy_self -= 1;
    // The entry portal's nine countdown steps take off 1.8 in all, so a ghost that starts at alpha
    // 1 is down to about 0 after five.
    each_ghost([](eng::Instance& g) { g.alpha -= kGhostFade; });
    if (destroy_self == 1) {
        each_ghost([](eng::Instance& g) { eng::destroy(&g); });
        eng::destroy(this);
    }
}

void portal::meet_player(cubo_player& cube) { transfer(cube, cube_blue_buffer); }

void portal::meet_copycat(copycat_body& cube) {
    transfer(cube, cube.is(yellow_copycat) ? cube_yellow_buffer : cube_red_buffer);
}

// The cube goes on from the exit portal with its speed, heading, gravity and
// Move; a held copy of it stays behind and fades. The copy is a cube of its
// kind for every rule while it lasts, but the goal does not wait for it.
void portal::transfer(eng::Instance& cube, int& ghost_of_kind) {
    // The moved cube now stands on the exit and its ghost on the entry; the running countdowns
    // keep their contacts from starting another transfer.
    if (destroy_self != 0 || destroyed()) return;
    eng::Instance* exit = eng::first(*member().partner);
    // Nothing has been changed yet, so without a partner the cube keeps its place and the portal
    // stays ready.
    if (!exit) return;
    auto& other = static_cast<portal&>(*exit);
    eng::create(names::Implosion_Big, x, y);
    eng::create(names::impact_soft, other.x, other.y);
    cube.x = other.x;
    cube.y = other.y;
    other.destroy_self = kExitCountdown;
    destroy_self = kEntryCountdown;
    eng::Instance* ghost = eng::create(cube.kind_of(), x, y);
    ghost_of_kind = ghost->id;
    eng::for_each<cubo_goal>([](cubo_goal& g) { g.cubo_count -= 1; });
    auto& held = static_cast<cube_body&>(*ghost);
    // Move at 1 keeps the ghost from passing for a resting cube, which a moving platform would
    // shift along.
    held.Move = 1;
    held.wear_view(HD);
    held.Resize = 1;
}

void portal::describe(eng::FieldVisitor& f) {
    f("destroy_self", destroy_self);
    f("cube_blue_buffer", cube_blue_buffer);
    f("cube_yellow_buffer", cube_yellow_buffer);
    f("cube_red_buffer", cube_red_buffer);
    f("HD", HD);
    f("Resize", Resize);
}

// ------------------------------------------------------------------ the ring

void portal_pulse::on_create() {
    sprite = eng::assets::sprite("spr_portal_pulse");
    frame_speed = 0;
    sprite_size = 1;
    alpha = 0.5;
}

void portal_pulse::on_step() {
    sprite_size += 0.02;
    xscale = yscale = sprite_size;
    // From 0.5 this takes about 20 steps, by when the ring has grown to about 1.4 times its first
    // size.
    alpha -= 0.025;
    if (alpha <= 0) eng::destroy(this);
}

void portal_pulse::describe(eng::FieldVisitor& f) { f("sprite_size", sprite_size); }
