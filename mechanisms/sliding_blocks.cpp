#include "mechanisms/sliding_blocks.h"

#include <array>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/world.h"

namespace {

constexpr std::array<block_member, 3> kBlocks{{
    {"movable_wall_small", "spr_movable_wall_small", "spr_movable_wall_small_HD", 1},
    {"movable_wall", "spr_movable_wall", "spr_movable_wall_HD", 2},
    {"controlable_wall", "spr_controlable_wall", "spr_controlable_wall_HD", 2},
}};

}  // namespace

ENGINE_FAMILY(sliding_block, eng::Instance, kBlocks)

void sliding_block::apply_look() {
    if (HD <= 0) HD = 0;
    if (HD >= 2) HD = 2;
    const block_member& m = member();
    if (HD == 0) {
        sprite = eng::assets::sprite(m.sprite);
        mask = nullptr;
        xscale = yscale = 1;
    } else {
        sprite = eng::assets::sprite(m.sprite_hd);
        mask = eng::assets::sprite(m.cells == 1 ? "spr_72x72_colision_mask"
                                                : "spr_144x144_colision_mask");
        xscale = yscale = rules::hd_scale;
    }
}

void sliding_block::on_create() {
    solid = true;
    const CoreData* core = eng::first<CoreData>();
    HD = core ? core->Version_QZ : 0;
    apply_look();
    depth = -y;
}

void sliding_block::on_step() {
    if (Resize == 1) {
        apply_look();
        Resize = 0;
    }
}

void sliding_block::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
