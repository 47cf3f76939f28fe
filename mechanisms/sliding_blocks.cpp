/*
 * Runs the sliding blocks through a cycle of resting, being launched and sliding. A block at rest
 * keeps trying to grow side switches, and launch_blocks sets move and pulls every block of one
 * size the same way. While move is 1, on_step clears the switches away. The switches belong to a
 * size, not to a single block.
 */
#include "mechanisms/sliding_blocks.h"

#include "core/checked.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "level/slide.h"
#include "mechanisms/block_side_switch.h"
#include "mechanisms/mechanism_look.h"

namespace {

constexpr view_looks block_looks(const char* classic, const char* flat, const char* art_25d,
                                 const char* classic_mask, const char* hd_mask) {
    return {{{classic, classic_mask, 1}, {flat, hd_mask, rules::hd_scale}, {art_25d, hd_mask, rules::hd_scale}}};
}

constexpr block_member kBlocks[] = {
    {"movable_wall_small", 1,
     block_looks("spr_movable_wall_small", "spr_movable_wall_small_2D_HD", "spr_movable_wall_small_25D_HD",
                 "spr_12x12_colision_mask", "spr_72x72_colision_mask")},
    {"movable_wall", 2,
     block_looks("spr_movable_wall", "spr_movable_wall_2D_HD", "spr_movable_wall_25D_HD",
                 "spr_24x24_colision_mask", "spr_144x144_colision_mask")},
};

}  // namespace

ENGINE_FAMILY(sliding_block, eng::Instance, kBlocks, block_body::contacts())
VIEW_RECEIVER_FAMILY(sliding_block, kBlocks, [](const block_member& m) {
    return m.cells == 1 ? view_rank::small_blocks : view_rank::blocks;
}, false)

void sliding_block::on_create() {
    start_block();
    hp = 100;
}

void sliding_block::on_step() {
    take_view();
    // This removes all four side switches of this block's size, including those grown by another
    // block of that size.
    if (move == 1)
        for (int s = 0; s < 4; ++s)
            eng::for_each(side_switch_of(kind_of(), static_cast<block_side>(s)),
                          [](eng::Instance& i) { eng::destroy(&i); });
    if (move == 0 && !moving()) grow_switches();
    cap();
}

// On an axis with no wall of any kind a cell away on either side, the block
// grows that axis' two switches, each only while none of its kind stands in
// the room: the first block of its size at rest that qualifies has it.
void sliding_block::grow_switches() {
    // Both sides must be free: a block with a wall on its left grows no switch on its right
    // either.
    const bool free_across = !wall_at(*this, 0, rules::cell) && !wall_at(*this, 0, -rules::cell);
    const bool free_along = !wall_at(*this, rules::cell, 0) && !wall_at(*this, -rules::cell, 0);
    // From the block's middle to the switch's middle is half the block plus half a cell: one cell
    // for the small block, one and a half for the large.
    const double n = cells(), reach = n * rules::cell / 2 + rules::cell / 2;
    for (int s = 0; s < 4; ++s) {
        const side_row& side = side_of(static_cast<block_side>(s));
        const bool vertical = side.to_block_y != 0;
        if (!(vertical ? free_across : free_along)) continue;
        const eng::KindName& kind = side_switch_of(kind_of(), static_cast<block_side>(s));
        // A resting block comes here every step, so without this test it would add another switch
        // each time.
        if (eng::exists(kind)) continue;
        // to_block points from the switch to the block, so subtracting it sets the switch on the
        // outer side.
        eng::create(kind, centre_x(*this, n) - side.to_block_x * reach,
                    centre_y(*this, n) - side.to_block_y * reach);
    }
}

// The cast below needs `size` to be a sliding_block kind.
void launch_blocks(const eng::Kind& size, double direction) {
    eng::for_each(&size, [direction](eng::Instance& i) {
        auto& b = static_cast<sliding_block&>(i);
        b.move = 1;
        pull_toward(b, direction);
    });
}

void sliding_block::describe(eng::FieldVisitor& f) {
    f("move", move);
    f("hp", hp);
    f("HD", HD);
    f("Resize", Resize);
}
