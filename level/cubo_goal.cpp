#include "level/cubo_goal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/formation_query.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_in_play.h"
#include "level/light_cut.h"
#include "level/slide.h"
#include "names/effects.h"

ENGINE_KIND(cubo_goal, eng::Instance, eng::contact<&cubo_goal::meet_player>(),
            eng::contact<&cubo_goal::meet_copycat>(),
            eng::contact<&cubo_goal::meet_special_cube>("special_level_cubo"))
ENGINE_KIND(cubo_goal_shadow, eng::Instance)

namespace {

// The goal turns about its centre, so it stands at the centre of its cell,
// while cubes and effects stand at their cell's top-left corner.
constexpr double kHalfCell = rules::cell / 2;

void implode_here(const eng::Instance& goal) {
    eng::create(names::Implosion_Big, goal.x - kHalfCell, goal.y - kHalfCell);
}

bool starts_in_high_definition() {
    return core_data().Version_QZ >= 1;
}

bool on_special_level() {
    return special_level(core_data());
}

bool copycats_left() {
    return eng::exists<copycat_body>();
}

void finish_level() {
    eng::for_each<level_finisher>([](level_finisher& f) { f.show_level_score = 1; });
}

// The goal and its shadow lie behind the cubes, whose depth is -y: `layer`
// puts the shadow a hair behind the goal (1) or over it (-1).
double goal_depth(const eng::Instance& self, double layer) {
    return 2 * eng::world().room_height() - self.y + layer;
}

// Once the first countdown has run out, a spark every step, thrown up to
// `reach` px either way from the centre and drawn just over its thrower.
template <class Spark>
void spark_when_due(eng::Instance& self, double& timer, double reach) {
    timer -= 1;
    if (timer > 0) return;
    eng::World& w = eng::world();
    auto* spark = eng::create<Spark>(self.x + w.random_range(-reach, reach),
                                     self.y + w.random_range(-reach, reach));
    spark->depth = self.depth - 0.5;
}

constexpr view_looks kGoalLooks{{
    {"spr_cubo_goal", nullptr, 1},
    {"spr_cubo_goal_HD", "spr_36x36_colision_mask", rules::hd_scale},
    {"spr_cubo_goal_HD", "spr_36x36_colision_mask", rules::hd_scale},
}};

// On a special level: the goal's frame 0 and the shadow's frame 1.
constexpr view_looks kSpecialGoalLooks{{
    {"spr_cubo_goal_special_level", "spr_12x12_colision_mask", 1},
    {"spr_cubo_goal_special_level_HD", "spr_12x12_colision_mask", rules::hd_scale},
    {"spr_cubo_goal_special_level_25HD", "spr_12x12_colision_mask", rules::hd_scale},
}};

// The shadow of the ordinary goal draws its own scale, mirrored.
constexpr const char* kShadowSprites[3] = {"spr_cubo_goal", "spr_cubo_goal_shadow_HD",
                                           "spr_cubo_goal_shadow_HD"};

const view_look& look_of(const view_looks& looks, double hd) {
    return looks[core::whole_or<size_t>(hd, 0)];
}

const eng::KindName goal_kind{"cubo_goal"};

const eng::KindName goal_shadow_kind{"cubo_goal_shadow"};

}  // namespace

VIEW_RECEIVER(cubo_goal, goal_kind, view_rank::goal, false)
VIEW_RECEIVER(cubo_goal_shadow, goal_shadow_kind, view_rank::goal_shadow, false)

// --- the goal ---

void cubo_goal::on_create() {
    snap_to_grid(*this);
    cubo_count = 0;
    behaviour = 1;
    size = 1;
    resize = 1;
    rotate = 0;
    timer = 5;
    level_end_animation = 0;
    countdown_for_end_animation = 5;
    Resize = 0;

    HD = starts_in_high_definition() ? 1 : 0;
    wear_look(*this, look_of(kGoalLooks, HD));
    if (HD == 1) alpha = 1;
    frame_speed = 0.5;
    depth = goal_depth(*this, 0);

    if (on_special_level()) {
        behaviour = 2;
        sprite = eng::assets::sprite("spr_cubo_goal_special_level_HD");
        frame = 0;
        frame_speed = 0;
        mask = eng::assets::sprite("spr_12x12_colision_mask");
    }
    eng::create<cubo_goal_shadow>(x, y);
}

void cubo_goal::apply_view() {
    const view_look& l = look_of(behaviour == 2 ? kSpecialGoalLooks : kGoalLooks, HD);
    wear_look(*this, l);
    if (behaviour == 2) {
        frame = 0;
        frame_speed = 0;
        return;
    }
    xscale = yscale = size * l.scale;
    frame_speed = 0.5;
}

void cubo_goal::on_step() {
    take_view();
    if (behaviour == 1) ordinary_step();
}

// An arrival shows the sizes 1.75, 1.5, 1.25, 0.8, 0.85, 0.9, 0.95 and 1.
void cubo_goal::pulse() {
    if (resize == 1 && size > 1) {
        size -= 0.25;
        if (size <= 1) {
            resize = 0;
            size = 0.75;
        }
    }
    if (resize == 0 && size < 1) size += 0.05;
}

void cubo_goal::ordinary_step() {
    const double unit = HD == 0 ? 1 : rules::hd_scale;
    if (level_end_animation == 0) {
        pulse();
        rotate -= 2.5;
        xscale = yscale = size * unit;
        angle = rotate;

        spark_when_due<cubo_goal_particle>(*this, timer, 16);

        const level_finisher* f = eng::first<level_finisher>();
        if (eng::exists<fade_in>() && f && f->show_level_score == 1) {
            countdown_for_end_animation -= 1;
            if (countdown_for_end_animation < 0) level_end_animation = 1;
        }
    }
    if (level_end_animation == 1) {
        // Balloons out until the board covers the room.
        xscale = yscale = size * unit;
        angle = rotate;
        size += 3;
        rotate -= 7.5;
    }
}

void cubo_goal::meet_copycat(copycat_body& copycat) {
    cubo_count -= 1;
    size = 2;
    resize = 1;
    implode_here(*this);
    eng::destroy(&copycat);
    // Copycats may come in before the player. The last one in finishes the
    // level only when every cube came in: after a crash the count stays
    // above 0, and the lost attempt restarts.
    if (cubo_count == 0 && !eng::exists<cubo_player>() && !copycats_left()) finish_level();
}

void cubo_goal::meet_player(cubo_player& player) {
    cubo_count -= 1;
    implode_here(*this);
    size = 2;
    resize = 1;
    eng::destroy(&player);
    if (cubo_count == 0 && !copycats_left()) {
        finish_level();
    } else {
        // In too early: the others are still out, so the attempt is lost.
        eng::create<fade_in>(x, y);
    }
}

// The goal takes the formation only with its eight outer slots all live.
void cubo_goal::meet_special_cube(eng::Instance& cube) {
    if (!core::formation_complete(cube)) return;
    finish_level();
    core::take_formation(cube, x - kHalfCell, y - kHalfCell);  // the cube on the goal's cell
}

void cubo_goal::describe(eng::FieldVisitor& f) {
    f("cubo_count", cubo_count);
    f("behaviour", behaviour);
    f("size", size);
    f("resize", resize);
    f("rotate", rotate);
    f("timer", timer);
    f("level_end_animation", level_end_animation);
    f("countdown_for_end_animation", countdown_for_end_animation);
    f("Resize", Resize);
    f("HD", HD);
}

// --- the shadow ---

void cubo_goal_shadow::on_create() {
    snap_to_grid(*this);
    rotate = 45;
    timer = 5;
    alpha = 0.2;
    behaviour = 1;
    Resize = 1;
    HD = 1;
    if (starts_in_high_definition()) {
        sprite = eng::assets::sprite("spr_cubo_goal_shadow_HD");
        xscale = yscale = rules::hd_scale;
    }
    depth = goal_depth(*this, 1);
    if (on_special_level()) {
        // Glows over the goal instead of turning behind it.
        behaviour = 2;
        alpha = 0.25;
        glow = 1;
        depth = goal_depth(*this, -1);
    }
}

void cubo_goal_shadow::apply_view() {
    if (behaviour == 2) {
        const view_look& l = look_of(kSpecialGoalLooks, HD);
        sprite = eng::assets::sprite(l.sprite);
        frame = 1;
        frame_speed = 0;
        xscale = yscale = l.scale;
        return;
    }
    sprite = eng::assets::sprite(kShadowSprites[core::whole_or<size_t>(HD, 0)]);
    frame_speed = 0.5;
}

void cubo_goal_shadow::on_step() {
    take_view();
    if (behaviour == 2) {
        // A triangle wave between about 0.01 and 0.49.
        if (alpha < 0.01) glow = 1;
        if (alpha > 0.49) glow = -1;
        alpha += 0.01 * glow;
        return;
    }
    rotate += 5;
    angle = rotate;
    // Mirrored, at twice the goal's resting size.
    xscale = HD == 0 ? -2 : -1.0 / 3;
    yscale = HD == 0 ? 2 : 1.0 / 3;
    spark_when_due<cubo_goal_shadow_particle>(*this, timer, 24);
}

void cubo_goal_shadow::on_end_step() {
    add_light(x, y, rules::cube_light, rules::cube_light);
}

void cubo_goal_shadow::describe(eng::FieldVisitor& f) {
    f("behaviour", behaviour);
    f("rotate", rotate);
    f("timer", timer);
    f("glow", glow);
    f("Resize", Resize);
    f("HD", HD);
}

// --- the sparks ---

struct goal_spark_member {
    const char* sprite;
    double alpha_at_start;
    double size_low, size_high;  // each axis, random
    double loss;                 // alpha and size lost a step
    // The sprite, found by its name at the first spark: a sprite once made
    // stays for the whole run, and a spark is made every step.
    mutable const eng::Sprite* found = nullptr;
};

namespace {
const goal_spark_member kGoalSpark{"spr_cubo_goal_particle", 1.25, 0.5, 1, 0.025};
const goal_spark_member kShadowSpark{"spr_cubo_goal_shadow_particle", 0.25, 1.5, 3, 0.0125};
}  // namespace

ENGINE_KIND(cubo_goal_particle, eng::Instance)
ENGINE_KIND(cubo_goal_shadow_particle, eng::Instance)
const goal_spark_member& cubo_goal_particle::member() const { return kGoalSpark; }
const goal_spark_member& cubo_goal_shadow_particle::member() const { return kShadowSpark; }

void goal_spark::on_create() {
    const goal_spark_member& m = member();
    eng::World& w = eng::world();
    if (!m.found) m.found = eng::assets::sprite(m.sprite);
    sprite = m.found;
    alpha = m.alpha_at_start;
    Xsize = w.random_range(m.size_low, m.size_high);
    Ysize = w.random_range(m.size_low, m.size_high);
    xscale = Xsize;
    yscale = Ysize;
}

void goal_spark::on_step() {
    const goal_spark_member& m = member();
    const cubo_goal* goal = eng::first<cubo_goal>();
    alpha -= m.loss;
    xscale = Xsize;
    yscale = Ysize;
    Xsize = std::max(0.0, Xsize - m.loss);
    Ysize = std::max(0.0, Ysize - m.loss);
    const bool home = goal && std::abs(x - goal->x) <= 2 && std::abs(y - goal->y) <= 2;
    if (alpha < 0 || home) {
        eng::destroy(this);
        return;  // gone before it moves: its heading would never be used
    }
    if (goal) move_towards(goal->x, goal->y, 1);
}

void goal_spark::describe(eng::FieldVisitor& f) {
    f("Xsize", Xsize);
    f("Ysize", Ysize);
}
