#include "walls/cubo_wall_master.h"

#include <array>
#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/counter_popups.h"
#include "level/level_records.h"
#include "walls/block_sprite_checker.h"
#include "walls/cubo_wall_decoration_hole.h"
#include "walls/wall_tile_rule.h"
#include "names/effects.h"

namespace {

// The twelve wall objects. Everything else is the body.
constexpr std::array<wall_variant, 12> kWallVariants{{
    // kind                 hp  z_depth  starts in view 2 on Version_QZ 2
    {"cubo_wall_04_high",   4,   1,      false},
    {"cubo_wall_master",    4,   0,      false},
    {"cubo_wall_04_low",    4,  -1,      false},
    {"cubo_wall_03_high",   3,   1,      true},
    {"cubo_wall_03",        3,   0,      true},
    {"cubo_wall_03_low",    3,  -1,      true},
    {"cubo_wall_02_high",   2,   1,      true},
    {"cubo_wall_02",        2,   0,      true},
    {"cubo_wall_02_low",    2,  -1,      false},
    {"cubo_wall_01_high",   1,   1,      false},
    {"cubo_wall_01",        1,   0,      false},
    {"cubo_wall_01_low",    1,  -1,      false},
}};

// The classic view shows one art for every wall, which is also its creation
// look: one cell at scale 1, whatever view the wall is yet to take. The
// others keep the art of the wall's hit points, which the tile rule picks.
constexpr view_looks kWallLooks{{
    {"spr_cubo_wall", nullptr, 1},
    {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
    {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
}};

// The classic view's opacity by art number (index 0: no art, no change).
constexpr std::array<double, 5> kClassicAlpha{0, 1, 0.75, 0.5, 0.25};

// The art set of hit points `hp` in `view` (1 flat, 2 the 2.5D look) for a
// wall of height `z_depth`; "" when the hit points have none.
std::string art_set(double hp, double view, double z_depth) {
    const int k = wall_art_number(hp);
    if (k == 0) return "";
    const std::string base = "spr_wall_0" + std::to_string(k);
    if (view == 1) return base + "_2D_HD";
    if (z_depth > 0) return base + "HD_High";
    if (z_depth < 0) return base + "HD_Low";
    return base + "HD";
}

double height_band(double z_depth, double view) {
    if (z_depth > 0) return rules::band::raised_walls;
    if (z_depth < 0) return view == 2 ? rules::band::sunk_walls_sunken : rules::band::sunk_walls;
    return rules::band::normal_walls;
}

const eng::KindName walls{"cubo_wall_master", &cubo_wall_master::kind};

}  // namespace

ENGINE_FAMILY(cubo_wall_master, eng::Instance, kWallVariants)
VIEW_RECEIVER(cubo_wall_master, walls, view_rank::walls, true)

int wall_art_number(double hp) {
    if (hp >= 4 && hp < 5) return 1;
    if (hp >= 3 && hp < 4) return 2;
    if (hp >= 2 && hp < 3) return 3;
    if (hp >= 1 && hp < 2) return 4;
    return 0;
}

void cubo_wall_master::on_create() {
    const wall_variant& v = member();
    // A raised wall lays the floor mark under itself before anything else.
    if (v.z_depth > 0) eng::create<cubo_wall_decoration_hole>(x, y);
    hp = v.hp;
    Resize = 0;
    HD = 0;
    check_my_sprite = 1;
    z_depth = v.z_depth;
    // Every wall starts solid; only raised and sunk walls change it, by view.
    solid = true;
    wear_look(*this, kWallLooks[0]);
    frame = 0;
    frame_speed = 0;
    const double version = core_data().Version_QZ;
    if (version == 1) start_in(1, art_set(hp, 1, z_depth).c_str());
    if (version == 2 && v.starts_in_depth_view) start_in(2, art_set(hp, 2, 0).c_str());
    // The depth of its height; a sunk wall takes that of the 2.5D view only
    // when it first applies that view.
    depth = rules::band_depth(y, height_band(z_depth, 0), eng::world().room_height());
    initial_x = x;
    initial_y = y;
}

// The starting view of the high-definition art: its set at frame 0, until the
// tile rule of the first step picks the frame that joins the neighbours.
void cubo_wall_master::start_in(double view, const char* art) {
    sprite = eng::assets::sprite(art);
    frame = 0;
    frame_speed = 0;
    wear_look(*this, kWallLooks[static_cast<size_t>(view)]);
    HD = view;
}

void cubo_wall_master::apply_view() {
    wear_look(*this, kWallLooks[core::whole_or<size_t>(HD, 0)]);
    if (HD == 0) {
        frame = 0;
        frame_speed = 0;
        // The build setting that hides worn walls in the classic view (0 as
        // shipped: no wall ever moves).
        const CoreData& core = core_data();
        if (core.Activate_Perspective_Rules > 0 && hp <= core.Activate_Perspective_Rules) {
            x = -1000;
            y = -1000;
        }
        if (z_depth != 0) solid = true;
    } else {
        x = initial_x;
        y = initial_y;
        alpha = 1;
        if (z_depth != 0) solid = HD != 2;
    }
    if (z_depth < 0) depth = rules::band_depth(y, height_band(z_depth, HD), eng::world().room_height());
}

// The art of the current hit points for this wall's view and height, at the
// frame of its neighbours. Hit points with no art leave the look as it is.
void cubo_wall_master::choose_art() {
    const std::string art = art_set(hp, HD, z_depth);
    if (!art.empty()) {
        sprite = eng::assets::sprite(art);
        frame = wall_tile_frame(wall_neighbours_of(*this));
        frame_speed = 0;
    }
    check_my_sprite = 0;
}

void cubo_wall_master::on_step() {
    take_view();
    if (HD == 0) {
        if (const int k = wall_art_number(hp)) alpha = kClassicAlpha[static_cast<size_t>(k)];
    } else if (HD == 1 || HD == 2) {
        alpha = 1;
        if (check_my_sprite == 1) choose_art();
    }
    if (hp <= 0) break_apart();
}

// A raised wall broke over the mark it laid at its creation, and adds none.
void cubo_wall_master::lay_floor_mark() {
    if (z_depth > 0 && !eng::place_empty(*this, x, y, &cubo_wall_decoration_hole::kind())) return;
    eng::create<cubo_wall_decoration_hole>(x, y);
}

void cubo_wall_master::break_apart() {
    lay_floor_mark();
    // The neighbours choose their frames again without this wall: left, up,
    // down, right. The classic view has no frames to choose.
    if (HD == 1 || HD == 2) {
        const double c = rules::cell;
        eng::create<block_sprite_checker>(x - c, y);
        eng::create<block_sprite_checker>(x, y - c);
        eng::create<block_sprite_checker>(x, y + c);
        eng::create<block_sprite_checker>(x + c, y);
    }
    eng::create(names::Explosion_01, x, y);
    eng::create(names::Explosion_02, x, y);
    eng::for_each<level_records>([](level_records& r) { r.player_number_blocks_destroyed += 1; });
    // The pop-up reads the count as it is created, this wall included.
    eng::create<blocks_destroyed_dialog>(x, y);
    eng::destroy(this);
}

void cubo_wall_master::describe(eng::FieldVisitor& f) {
    f("hp", hp);
    f("z_depth", z_depth);
    f("HD", HD);
    f("Resize", Resize);
    f("check_my_sprite", check_my_sprite);
    f("initial_x", initial_x);
    f("initial_y", initial_y);
}
