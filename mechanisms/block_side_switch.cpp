#include "mechanisms/block_side_switch.h"

#include <array>
#include <cstdlib>
#include <iterator>

#include "core/rules.h"
#include "engine/world/world.h"
#include "level/cube_body.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "mechanisms/sliding_blocks.h"

namespace {

// A top or bottom switch spares a cube moving toward its block, a right or
// left one a cube moving away from it.
constexpr std::array<side_row, 4> kSides{{
    {0, 1, 270, facing::up, 1},      // top: the blocks go down
    {-1, 0, 180, facing::right, 1},  // right: they go left
    {0, -1, 90, facing::down, -1},   // bottom: they go up
    {1, 0, 0, facing::left, -1},     // left: they go right
}};

const eng::KindName small_block{"movable_wall_small", &sliding_block::kind};
const eng::KindName big_block{"movable_wall", &sliding_block::kind};

constexpr const char* kSmall2d = "spr_movable_wall_small_switch_2D_HD";
constexpr const char* kSmall25d = "spr_movable_wall_small_switch_25D_HD";
constexpr const char* kBig2d = "spr_movable_wall_switch_2D_HD";
constexpr const char* kBig25d = "spr_movable_wall_switch_25D_HD";

constexpr side_switch_member kSwitches[] = {
    {"movable_wall_small_top", &small_block, block_side::top, kSmall2d, kSmall25d},
    {"movable_wall_small_right", &small_block, block_side::right, kSmall2d, kSmall25d},
    {"movable_wall_small_bottom", &small_block, block_side::bottom, kSmall2d, kSmall25d},
    {"movable_wall_small_left", &small_block, block_side::left, kSmall2d, kSmall25d},
    {"movable_wall_switch_T", &big_block, block_side::top, kBig2d, kBig25d},
    {"movable_wall_switch_R", &big_block, block_side::right, kBig2d, kBig25d},
    {"movable_wall_switch_B", &big_block, block_side::bottom, kBig2d, kBig25d},
    {"movable_wall_switch_L", &big_block, block_side::left, kBig2d, kBig25d},
};

// The members by name, in the table's order; the view switch reaches each
// block (sliding_blocks.cpp) before its switches.
const eng::KindName kSwitchNames[] = {
    eng::KindName{"movable_wall_small_top", &block_side_switch::kind},
    eng::KindName{"movable_wall_small_right", &block_side_switch::kind},
    eng::KindName{"movable_wall_small_bottom", &block_side_switch::kind},
    eng::KindName{"movable_wall_small_left", &block_side_switch::kind},
    eng::KindName{"movable_wall_switch_T", &block_side_switch::kind},
    eng::KindName{"movable_wall_switch_R", &block_side_switch::kind},
    eng::KindName{"movable_wall_switch_B", &block_side_switch::kind},
    eng::KindName{"movable_wall_switch_L", &block_side_switch::kind},
};
static_assert(std::size(kSwitchNames) == std::size(kSwitches));

}  // namespace

ENGINE_FAMILY(block_side_switch, eng::Instance, kSwitches,
              eng::contact<&block_side_switch::meet_cube>(),
              eng::contact<&block_side_switch::meet_shot>("Player_Bullet_LD"))
VIEW_RECEIVER_FAMILY(block_side_switch, kSwitches, [](const side_switch_member& m) {
    return m.block == &small_block ? view_rank::small_block_switches : view_rank::block_switches;
}, false)

const side_row& side_of(block_side s) { return kSides[static_cast<size_t>(s)]; }

const eng::KindName& side_switch_of(const eng::Kind& block, block_side side) {
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        if (&kSwitches[i].block->get() == &block && kSwitches[i].side == side) return kSwitchNames[i];
    std::abort();  // every block kind has its four switches in the table
}

void block_side_switch::apply_view() {
    const side_switch_member& m = member();
    const view_looks looks{{{"spr_movable_wall_switch", nullptr, 1},
                            {m.flat_art, nullptr, rules::hd_scale},
                            {m.art_25d, nullptr, rules::hd_scale}}};
    wear_facing_look(*this, side_of(m.side).faces, looks[HD == 0 ? 0 : HD == 1 ? 1 : 2], HD);
}

// A switch made after the player changed the view starts in the view of
// Version_QZ all the same; later switches step its HD like any other's.
void block_side_switch::on_create() {
    start_in_version_view();
    if (HD != 0) depth = -y;
}

void block_side_switch::on_step() {
    take_view();
    const side_row& s = side_of(member().side);
    if (!eng::place_meeting(*this, x + s.to_block_x, y + s.to_block_y, *member().block))
        eng::destroy(this);
}

void block_side_switch::meet_cube(cube_body& cube) {
    if (cube.meets_mechanisms()) touched_by(cube);
}

void block_side_switch::touched_by(const eng::Instance& cube) {
    const side_row& s = side_of(member().side);
    const double along = s.to_block_x != 0 ? cube.hspeed : cube.vspeed;
    if (along * s.spared_by < 1) eng::destroy(this);
}

void block_side_switch::meet_shot(eng::Instance& shot) {
    if (destroyed() || shot.destroyed()) return;
    launch_blocks(*member().block, side_of(member().side).launch);
    eng::destroy(&shot);
    eng::destroy(this);
}

void block_side_switch::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
