#include "walls/cubo_wall_master.h"

#include <array>
#include <string>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "effects/effect_burst.h"
#include "engine/names.h"
#include "engine/world.h"
#include "level/counter_popups.h"
#include "level/level_records.h"

namespace {

const eng::KindName Explosion_01{"Explosion_01"};
const eng::KindName Explosion_02{"Explosion_02"};

// The twelve wall objects: hit points and height. Everything else is the body.
constexpr std::array<wall_variant, 12> kWallVariants{{
    {"cubo_wall_04_high", 4, 1},
    {"cubo_wall_master", 4, 0},
    {"cubo_wall_04_low", 4, -1},
    {"cubo_wall_03_high", 3, 1},
    {"cubo_wall_03", 3, 0},
    {"cubo_wall_03_low", 3, -1},
    {"cubo_wall_02_high", 2, 1},
    {"cubo_wall_02", 2, 0},
    {"cubo_wall_02_low", 2, -1},
    {"cubo_wall_01_high", 1, 1},
    {"cubo_wall_01", 1, 0},
    {"cubo_wall_01_low", 1, -1},
}};

std::string art_two_digits(double hp) { return "0" + std::to_string(wall_art_number(hp)); }

}  // namespace

ENGINE_FAMILY(cubo_wall_master, eng::Instance, kWallVariants)

int wall_art_number(double hp) {
    if (hp >= 4 && hp < 5) return 1;
    if (hp >= 3 && hp < 4) return 2;
    if (hp >= 2 && hp < 3) return 3;
    if (hp >= 1 && hp < 2) return 4;
    return 0;
}

double wall_alpha_for_hp(double hp) {
    if (hp >= 4) return 1;
    if (hp >= 3) return 0.75;
    if (hp >= 2) return 0.5;
    return 0.25;
}

void cubo_wall_master::on_create() {
    const wall_variant& v = member();
    hp = v.hp;
    Resize = 0;
    HD = 0;
    check_my_sprite = 1;
    z_depth = v.z_depth;
    // Every wall starts solid; only raised and sunk walls change it, by view.
    solid = true;
    sprite = eng::assets::sprite("spr_cubo_wall");
    mask = nullptr;
    frame = 0;
    frame_speed = 0;
    const CoreData* core = eng::first<CoreData>();
    if (core && core->Version_QZ == 1) {
        sprite = eng::assets::sprite("spr_wall_" + art_two_digits(hp) + "_2D_HD");
        frame = 0;
        frame_speed = 0;
        mask = eng::assets::sprite("spr_72x72_colision_mask");
        xscale = yscale = rules::hd_scale;
        HD = 1;
    }
    const double H = eng::world().room_height();
    depth = z_depth > 0 ? -y - H : z_depth < 0 ? -y + H : -y;
    initial_x = x;
    initial_y = y;
}

namespace {

// The classic view shows one art for every wall; the others keep the art of
// the wall's hit points, which `choose_art` picks.
constexpr view_looks kWallLooks{{
    {"spr_cubo_wall", nullptr, 1},
    {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
    {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
}};

const eng::KindName walls{"cubo_wall_master", &cubo_wall_master::kind};

}  // namespace

VIEW_RECEIVER(cubo_wall_master, walls, view_rank::walls, true)

void cubo_wall_master::apply_view() {
    const double H = eng::world().room_height();
    wear_look(*this, kWallLooks[core::whole_or<size_t>(HD, 0)]);
    if (HD == 0) {
        frame = 0;
        frame_speed = 0;
        const CoreData* core = eng::first<CoreData>();
        if (core && core->Activate_Perspective_Rules > 0 && hp <= core->Activate_Perspective_Rules) {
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
    if (z_depth < 0) depth = HD == 2 ? -y + 3 * H : -y + H;
}

// The art of the current hit points for this wall's view and height. The tile
// frame that joins neighbours is the tile rule's; until then frame 0.
void cubo_wall_master::choose_art() {
    if (wall_art_number(hp) != 0) {
        std::string name = "spr_wall_" + art_two_digits(hp);
        if (HD == 1) name += "_2D_HD";
        else if (z_depth > 0) name += "HD_High";
        else if (z_depth < 0) name += "HD_Low";
        else name += "HD";
        sprite = eng::assets::sprite(name);
        frame = 0;
        frame_speed = 0;
    }
    check_my_sprite = 0;
}

void cubo_wall_master::break_apart() {
    eng::create(Explosion_01, x, y);
    eng::create(Explosion_02, x, y);
    eng::for_each<level_records>([](level_records& r) { r.player_number_blocks_destroyed += 1; });
    eng::create<blocks_destroyed_dialog>(x, y);
    eng::destroy(this);
}

void cubo_wall_master::on_step() {
    take_view();
    if (HD == 0) {
        alpha = wall_alpha_for_hp(hp);
    } else if (HD == 1 || HD == 2) {
        alpha = 1;
        if (check_my_sprite == 1) choose_art();
    }
    if (hp <= 0) break_apart();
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
