// The collision phase's look-up must never leave out a pair that meets:
// checked against testing every pair, on rooms of boxes of every sort (turned,
// scaled, far outside the room, without a mask, moved after they were taken).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/world/broad_phase.h"
#include "engine/world/world.h"
#include "test_world.h"

namespace {

const eng::Sprite* box_sprite(int w, int h) {
    eng::Sprite sp;
    sp.name = "broad_box_" + std::to_string(w) + "x" + std::to_string(h);
    sp.w = w;
    sp.h = h;
    sp.xorigin = w / 2.0;
    sp.yorigin = h / 2.0;
    sp.mask_right = w;
    sp.mask_bottom = h;
    sp.frames.resize(1);
    sp.frames[0].w = w;
    sp.frames[0].h = h;
    sp.frames[0].px.assign(static_cast<size_t>(w) * h, 0xFFFFFFFF);
    return eng::assets::add_sprite(sp);
}

class broad_thing : public eng::Instance {
    ENGINE_KIND_DECL(broad_thing)
};
ENGINE_KIND(broad_thing, eng::Instance)

// Indices of the instances that truly meet list[self], as the phase tests them.
std::vector<uint32_t> meeting(const std::vector<eng::Instance*>& list, size_t self) {
    std::vector<uint32_t> out;
    const eng::Instance& a = *list[self];
    for (size_t b = 0; b < list.size(); ++b)
        if (b != self && a.overlaps_at(a.x, a.y, *list[b])) out.push_back(static_cast<uint32_t>(b));
    return out;
}

TEST(BroadPhase, NeverLeavesOutAPairThatMeets) {
    cubo_test::bare_world();
    eng::world().add_room(cubo_test::room("R"));
    eng::world().start();
    const eng::Sprite* sprites[] = {box_sprite(12, 12), box_sprite(72, 72), box_sprite(4, 30),
                                    box_sprite(400, 8)};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(-60, 300), unit(0, 1);
    for (int round = 0; round < 20; ++round) {
        for (eng::Instance* p : eng::world().list()) eng::destroy(p);
        eng::world().sweep();
        for (int k = 0; k < 120; ++k) {
            auto* t = eng::create<broad_thing>(pos(rng), pos(rng) / 2);
            t->sprite = sprites[rng() % 4];
            const double r = unit(rng);
            if (r < 0.1) t->sprite = nullptr;                       // no mask at all
            else if (r < 0.2) t->x = t->y = -1000;                  // put away, outside the room
            else if (r < 0.3) t->angle = unit(rng) * 360;           // turned
            else if (r < 0.4) t->xscale = t->yscale = 1.0 / 6;      // high-definition art
            else if (r < 0.45) t->mask_shape = eng::MaskShape::Diamond;
        }
        const std::vector<eng::Instance*> list = eng::world().list();
        eng::BroadPhase grid;
        // Few movers look through one cell, many through the grid.
        grid.build(list, list.size(), round % 2 ? 100 : 1, 240, 120);
        // Some move after the boxes were taken, as a handler may move them.
        for (eng::Instance* p : list)
            if (unit(rng) < 0.1) p->x = pos(rng);
        grid.refresh(list);
        std::vector<uint32_t> near;
        for (size_t a = 0; a < list.size(); ++a) {
            // A box still offered as taken is the one the instance has now.
            if (const eng::Rect* t = grid.taken_box(a)) {
                const eng::Rect now = list[a]->bbox();
                ASSERT_TRUE(t->left == now.left && t->top == now.top && t->right == now.right &&
                            t->bottom == now.bottom)
                    << "round " << round << ": " << a << " moved but its box was kept";
            }
            grid.near(a, list[a]->bbox(), near);
            ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
            ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
            ASSERT_EQ(std::count(near.begin(), near.end(), a), 0);
            for (uint32_t b : meeting(list, a))
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), b))
                    << "round " << round << ": " << a << " meets " << b << " but was not offered it";
        }
    }
}

}  // namespace
