/*
 * Runs a cutscene from a step counter and turns the ring of cubes as one body. The director keeps
 * one running angle and radius and applies each change to itself and to the orbiting cubes alike,
 * so its own values decide when the spin turns back and when the cubes are let go. spin_clock_wise
 * chooses the phase: 1 spins in, -1 winds back, 0 leaves the cubes to their own steps. The second
 * class does its work at creation, and adds stars only if the director already stands.
 */
#include "special/cutscene.h"

#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"
#include "special/bg_cutscene.h"
#include "special/cutscene_effects.h"

ENGINE_KIND(cutscene, eng::Instance)
ENGINE_KIND(cutscene_background_star_creator_music, eng::Instance)

namespace {

// The step marks of the timeline.
constexpr double kVortexStep = 120;
// Counted from the vortex, so the central cube comes at step 120 + 105 = 225, 45 steps before the
// ring.
constexpr double kCubeDelay = 105;
constexpr double kRingStep = 270;
// The spin: the radius falls to this, then the spin decays by a thirtieth a
// step; past the turning angle the ring winds back to the release angle.
constexpr double kInnerRadius = 80;
constexpr double kRadiusFall = 2.5;
constexpr double kTurningAngle = -980;
constexpr double kReleaseAngle = -720;
constexpr double kWindBack = 12.5;
constexpr int kMusicStopAlarm = 0;
constexpr int kMusicFadeSteps = 150;
constexpr double kMusicFadeMs = 5000;

// What the two cutscenes' rings differ in.
struct ring {
    int cubes;
    double gap;         // degrees between cubes
    bool from_outside;  // cubes made at twice the room's size, else at its centre
    bool turn_blue;     // the release gives every cube the plain blue art
};
constexpr ring kWorldRing{8, 45, true, true};
constexpr ring kFinalRing{5, 72, false, false};

const ring& ring_of(double kind) { return kind == 2 ? kFinalRing : kWorldRing; }

void stop_world_music() {
    for (int w = 1; w <= 7; ++w) {
        const std::string name = "music_world_0" + std::to_string(w);
        eng::audio::stop(eng::assets::sound(name));
    }
}

}  // namespace

const cutscene* the_cutscene() { return eng::first<cutscene>(); }
double cutscene_kind() {
    const cutscene* c = the_cutscene();
    return c ? c->Cutscene : 1;
}

eng::Instance* create_scenery(const char* name, double x, double y) {
    const eng::Kind* k = eng::find_kind(name);
    return k && k->placeable() ? eng::create(*k, x, y) : nullptr;
}

// ------------------------------------------------------------------ the director

void cutscene::on_create() {
    stop_world_music();
    // The fade takes 5000 ms and the alarm stops the sound after 150 steps, which is the same time
    // at 30 steps a second.
    eng::audio::set_gain(eng::assets::sound("music_main_menu"), 0, kMusicFadeMs);
    alarm[kMusicStopAlarm] = kMusicFadeSteps;
    CoreData& core = core_data();
    Cutscene = core.current_level == rules::first_final_level ? 2 : 1;
    x = eng::world().room_width() / 2;
    y = eng::world().room_height() / 2;
    timeline = 0;
    spin_clock_wise = 1;
    center_distance = eng::world().room_width();
    circle_position = 0;
    circle_position_velocity = 5;
    // Entry 7, the final cutscene's on world 7's page, lives for the run only.
    core::set_at(core.cutscenes_played, core.current_world, 1);
}

void cutscene::on_alarm(int n) {
    if (n == kMusicStopAlarm) eng::audio::stop(eng::assets::sound("music_main_menu"));
}

void cutscene::on_step() {
    // The count rises by exactly one a step, so each equality below holds once.
    timeline += 1;
    if (timeline == kVortexStep) eng::create<cutscene_vortex>(x, y);
    if (timeline == kVortexStep + kCubeDelay) eng::create<cutscene_cubo_player>(x, y);
    if (timeline == kRingStep) build_ring();
    if (spin_clock_wise == 1) spin_in();
    if (spin_clock_wise == -1) wind_back();
}

void cutscene::build_ring() {
    const ring& r = ring_of(Cutscene);
    const eng::World& w = eng::world();
    for (int n = 0; n < r.cubes; ++n) {
        const double cx = r.from_outside ? 2 * w.room_width() : x;
        const double cy = r.from_outside ? 2 * w.room_height() : y;
        auto* cube = eng::create<cutscene_cubo_player_collider>(cx, cy);
        // Must equal the director's own radius from on_create, since both then shrink by the same
        // amounts.
        cube->center_distance = w.room_width();
        // The running angle falls by the gap after each cube: the world ring gets 0, 45, 90 up to
        // 315 degrees, the final one 0, 72 up to 288. Both leave the director at -360, and that
        // negative value is what lets spin_in start.
        cube->circle_position = -circle_position;
        circle_position -= r.gap;
    }
}

void cutscene::spin_in() {
    if (!(circle_position < 0) || !eng::exists<cutscene_cubo_player_collider>()) return;
    const auto turn_all = [&](double by) {
        circle_position += by;
        eng::for_each<cutscene_cubo_player_collider>([&](cutscene_cubo_player_collider& c) {
            c.circle_position += by;
        });
    };
    // From -360 at 5 degrees a step the angle reaches -985 on the 125th step, when the radius has
    // fallen by 312.5. In a room wider than 392.5 px the wind-back thus starts before the radius
    // gets to 80, and the decay below does not run.
    if (center_distance > kInnerRadius) {
        center_distance -= kRadiusFall;
        eng::for_each<cutscene_cubo_player_collider>([](cutscene_cubo_player_collider& c) {
            c.center_distance -= kRadiusFall;
        });
        turn_all(-circle_position_velocity);
    }
    // An exact comparison: it is met only if the room's width less 80 is a multiple of 2.5. In the
    // step that reaches 80 the ring turns twice, by 5 and then by about 4.83.
    if (center_distance == kInnerRadius) {
        circle_position_velocity -= circle_position_velocity / 30;
        turn_all(-circle_position_velocity);
    }
    if (circle_position < kTurningAngle) spin_clock_wise = -1;
}

void cutscene::wind_back() {
    // From -985 it takes 22 steps of 12.5 to reach -710, the first in the very step that ended the
    // spin; the release follows in the step after.
    if (circle_position < kReleaseAngle) {
        if (!eng::exists<cutscene_cubo_player_collider>()) return;
        circle_position += kWindBack;
        eng::for_each<cutscene_cubo_player_collider>([](cutscene_cubo_player_collider& c) {
            c.circle_position += kWindBack;
        });
        return;
    }
    spin_clock_wise = 0;
    const bool blue = ring_of(Cutscene).turn_blue;
    eng::for_each<cutscene_cubo_player_collider>([&](cutscene_cubo_player_collider& c) {
        c.collide = 1;
        if (blue) c.update_cube_sprites = 1;
    });
    if (blue)
        eng::for_each<cutscene_cubo_player>([](cutscene_cubo_player& c) { c.update_cube_sprites = 1; });
}

void cutscene::describe(eng::FieldVisitor& f) {
    f("Cutscene", Cutscene);
    f("timeline", timeline);
    f("spin_clock_wise", spin_clock_wise);
    f("center_distance", center_distance);
    f("circle_position", circle_position);
    f("circle_position_velocity", circle_position_velocity);
}

// ------------------------------------------------------------------ the star field

namespace {

// The star field of each band of ten levels: its star kind and count.
struct star_band {
    const char* star;
    int count;
    bool bulb;  // a bulb_goal at the room's centre first
};
constexpr star_band kBands[] = {
    {"star_world_01", 250, false}, {"star_world_02", 400, true}, {"star_world_03", 250, false},
    {"star_world_04", 250, false}, {"star_world_05", 250, false}, {"star_world_06", 250, false},
    {"star_world_07", 250, false},
};

}  // namespace

void cutscene_background_star_creator_music::on_create() {
    eng::create<bg_cutscene>(x, y);
    const double level = core_data().current_level;
    if (eng::exists<cutscene>() && level >= 1 && level <= 70) {
        // The range test above keeps the index within the seven bands; level 61 gives 60 / 10 = 6,
        // the last.
        const star_band& b = kBands[core::whole_or<size_t>((level - 1) / 10, 0)];
        eng::World& w = eng::world();
        const eng::Kind* bulb = eng::find_kind("bulb_goal");
        if (b.bulb && bulb && eng::count(bulb) == 0)
            create_scenery("bulb_goal", w.room_width() / 2, w.room_height() / 2);
        for (int i = 0; i < b.count && eng::find_kind(b.star); ++i) {
            // Two initialisers draw x before y, an order that the arguments of one call would not
            // guarantee.
            const double sx = w.random(w.room_width()), sy = w.random(w.room_height());
            create_scenery(b.star, sx, sy);
        }
    }
    stop_world_music();
    eng::destroy(this);
}
