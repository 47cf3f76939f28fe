#include "mechanisms/sliding_blocks.h"

#include "core/checked.h"
#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world.h"

namespace {

// The high-definition art serves views 1 and 2.
constexpr view_looks block_looks(const char* classic, const char* hd, const char* mask) {
    return {{{classic, nullptr, 1}, {hd, mask, rules::hd_scale}, {hd, mask, rules::hd_scale}}};
}

constexpr block_member kBlocks[] = {
    {"movable_wall_small",
     block_looks("spr_movable_wall_small", "spr_movable_wall_small_HD", "spr_72x72_colision_mask")},
    {"movable_wall",
     block_looks("spr_movable_wall", "spr_movable_wall_HD", "spr_144x144_colision_mask")},
    {"controlable_wall",
     block_looks("spr_controlable_wall", "spr_controlable_wall_HD", "spr_144x144_colision_mask")},
};

const eng::KindName small_block{"movable_wall_small", &sliding_block::kind};
const eng::KindName big_block{"movable_wall", &sliding_block::kind};
const eng::KindName steered_wall{"controlable_wall", &sliding_block::kind};

}  // namespace

ENGINE_FAMILY(sliding_block, eng::Instance, kBlocks)
VIEW_RECEIVER(sliding_block, small_block, view_rank::small_blocks, false)
VIEW_RECEIVER(sliding_block, big_block, view_rank::blocks, false)
VIEW_RECEIVER(sliding_block, steered_wall, view_rank::steered_wall, false)

void sliding_block::apply_view() { wear_look(*this, member().looks[core::whole_or<size_t>(HD, 0)]); }

void sliding_block::on_create() {
    solid = true;
    const CoreData* core = eng::first<CoreData>();
    HD = clamp_view(core ? core->Version_QZ : 0);
    apply_view();
    depth = -y;
}

void sliding_block::on_step() {
    take_view();
}

void sliding_block::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
