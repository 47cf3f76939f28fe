/*
 * Dresses the formation in the art of one view. A pass picks the view's row of looks, puts them on
 * the cube, the loose blocks and the slots, then notes which slots are live and gives each live
 * piece its joined sprite and a frame worked out from its neighbours. The cube runs the pass after
 * a view change and whenever check_sprites is set, so a slot must be marked live before the pass
 * to be counted.
 */
#include "special/formation_art.h"

#include <array>
#include <string>

#include "core/checked.h"
#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"
#include "level/view_receiver.h"
#include "special/formation.h"
#include "special/formation_slots.h"
#include "special/special_level_cubo.h"

namespace {

// What a view gives the pieces: the cube's mask and scale (a look with no
// sprite), the loose blocks' look and the slots' mask and scale.
struct view_art {
    const char* prefix;  // of the joined sprites
    view_look cube;
    view_look loose_block;
    view_look slot;
};

// The row number is the view itself, 0 to 2, so the order of the rows matters.
constexpr std::array<view_art, 3> kViews{{
    {"spr_special_level_cubo_position",
     {nullptr, "spr_cubo_player", 1},
     {"spr_special_level_cubo_attacher", "spr_12x12_colision_mask", 1},
     {nullptr, "spr_12x12_colision_mask", 1}},
    {"spr_special_level_cubo_HD_position",
     {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
     {"spr_special_level_cubo_HD_attacher", "spr_72x72_colision_mask", rules::hd_scale},
     {nullptr, "spr_72x72_colision_mask", rules::hd_scale}},
    {"spr_special_level_cubo_25HD_position",
     {nullptr, "spr_72x72_colision_mask", rules::hd_scale},
     {"spr_special_level_cubo_25HD_attacher", "spr_72x72_colision_mask", rules::hd_scale},
     {nullptr, "spr_72x72_colision_mask", rules::hd_scale}},
}};

// The 27 names, made once.
const std::string& sprite_name(int k, int view) {
    // Static storage keeps the strings in place, so the pointers joined_sprite hands out stay
    // valid after it returns.
    static const auto names = [] {
        std::array<std::array<std::string, 10>, 3> n;
        for (int v = 0; v < 3; ++v)
            for (const formation::cell& c : formation::kCells)
                if (c.k != 0) n[v][c.k] = std::string(kViews[v].prefix) + c.letter;
        return n;
    }();
    return names[static_cast<size_t>(view)][static_cast<size_t>(k)];
}

}  // namespace

const char* joined_sprite(int k, int view) { return sprite_name(k, view).c_str(); }

int joined_frame(int k, const bool (&live)[10]) {
    const formation::cell& c = formation::kCells[static_cast<size_t>(k)];
    if (k == 5) {
        // With 2 and 6 live the bits are 1 + 4 = 5, and kCubeFrames[5] is frame 6.
        const int bits = (live[2] ? 1 : 0) | (live[4] ? 2 : 0) | (live[6] ? 4 : 0) | (live[8] ? 8 : 0);
        return bits == 0 ? -1 : formation::kCubeFrames[static_cast<size_t>(bits)];
    }
    const bool a = live[c.first], b = live[c.second];
    // For corner 1, whose edges are 2 and 4: both live give 2, only edge 2 gives 0, only edge 4
    // gives 1, neither gives -1.
    if (c.corner) return a && b ? 2 : a ? 0 : b ? 1 : -1;
    // Unlike a corner, an edge with no live neighbour still gets a frame, 0; both corners live
    // give 3.
    return (a ? 1 : 0) + (b ? 2 : 0);
}

void formation_art_pass(special_level_cubo& cube, double view) {
    if (view < 0 || view > 2) return;
    const int v = core::whole_or<int>(view, 0);
    const view_art& art = kViews[static_cast<size_t>(v)];
    wear_look(cube, art.cube);
    eng::for_each<special_level_attacherA>([&](special_level_attacherA& b) { wear_look(b, art.loose_block); });
    eng::for_each<special_level_attacherB>([&](special_level_attacherB& s) { wear_look(s, art.slot); });

    // Entry 5 stays false, which is harmless because no cell names the cube as a ring neighbour.
    bool live[10] = {};
    for (int k : formation::kSlots) live[k] = cube.live(k);
    for (int k = 1; k <= 9; ++k) {
        if (k != 5 && !live[k]) continue;
        const int frame = joined_frame(k, live);
        // Skips the sprite as well as the frame, so a cube without live edges keeps the plain
        // sprite apply_view gave it.
        if (frame < 0) continue;
        eng::Instance* piece = k == 5 ? static_cast<eng::Instance*>(&cube) : cube.slot(k);
        if (!piece) continue;
        piece->sprite = eng::assets::sprite(sprite_name(k, v));
        piece->frame = frame;
    }
}
