// The formation's joined art: live slot sets to sprites and frames in the
// flat and 2.5D views, the masks and scales the pass gives every piece, the
// view change's plain sprite under it, and the 2.5D depths.
#include "formation_fixture.h"

#include "special/formation.h"

using namespace cubo_test;

namespace {

const char* sprite_of(const eng::Instance& i) { return i.sprite ? i.sprite->name.c_str() : ""; }

class FormationArt : public FormationGame {
protected:
    void SetUp() override {
        FormationGame::SetUp();
        enter_formation("F_Art", {"#######", "#.....#", "#..F..#", "#.....#", "#...@.#", "#######"});
    }
    void make_live(const std::string& cells) {
        for (char ch : cells) slot(ch - '0').activated = 1;
        cube().replace_formation();
    }
};

TEST_F(FormationArt, LiveSetsGiveTheirFrames) {
    struct Case {
        const char* live;
        int view;
        const char* pieces;  // "k:frame" of the cube (5) and each live slot
    };
    const Case cases[] = {
        {"12346789", 1, "1:2 2:3 3:2 4:3 5:15 6:3 7:2 8:3 9:2"},
        {"2", 1, "2:0 5:1"},
        {"12", 1, "1:0 2:1 5:1"},
        {"47", 1, "4:2 5:2 7:0"},
        {"689", 1, "5:7 6:2 8:2 9:2"},
        {"248", 2, "2:0 4:0 5:14 8:0"},
        {"369", 2, "3:1 5:3 6:3 9:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.live) + " in view " + std::to_string(c.view));
        eng::world().restart_room();
        steps(1);
        make_live(c.live);
        cube().art_pass(c.view);
        std::string got;
        for (int k = 1; k <= 9; ++k) {
            const eng::Instance* p = k == 5 ? static_cast<eng::Instance*>(&cube()) : &slot(k);
            if (k != 5 && slot(k).activated != 1) continue;
            if (!got.empty()) got += " ";
            got += std::to_string(k) + ":" + std::to_string(static_cast<int>(p->frame));
            const std::string want = std::string(c.view == 1 ? "spr_special_level_cubo_HD_position"
                                                             : "spr_special_level_cubo_25HD_position") +
                                     formation::kCells[static_cast<size_t>(k)].letter;
            EXPECT_EQ(sprite_of(*p), want) << k;
            EXPECT_DOUBLE_EQ(p->xscale, 1.0 / 6);
        }
        EXPECT_EQ(got, c.pieces);
    }
}

// With no live edge the cube keeps its look, but masks, scales and the loose
// blocks' look still follow the view; dead slots keep their sprite.
TEST_F(FormationArt, APassWithNoEdgeLeavesTheCubesLook) {
    const eng::Sprite* before = cube().sprite;
    const eng::Sprite* parked = slot(1).sprite;
    cube().art_pass(0);
    EXPECT_EQ(cube().sprite, before);
    EXPECT_STREQ(cube().mask->name.c_str(), "spr_cubo_player");
    EXPECT_EQ(slot(1).sprite, parked);
    EXPECT_STREQ(slot(1).mask->name.c_str(), "spr_12x12_colision_mask");
    const eng::Instance* block = first_of("special_level_attacherA");
    EXPECT_STREQ(sprite_of(*block), "spr_special_level_cubo_attacher");
    EXPECT_EQ(block->xscale, 1);
}

// Q from view 1 with slot 6 live: the cube takes the classic plain sprite,
// then the joined art over it; E twice and Q then give the 2.5D depths and
// the flat view's depth 0 for the cube, the slots keeping theirs.
TEST_F(FormationArt, AViewChangeRedrawsAndTheSecondViewSetsDepths) {
    make_live("6");
    tap(eng::Key::Q);
    EXPECT_EQ(cube().HD, 0);
    EXPECT_EQ(core().HD, 0);
    EXPECT_STREQ(sprite_of(cube()), "spr_special_level_cubo_positionE");
    EXPECT_EQ(cube().frame, 3);
    EXPECT_STREQ(sprite_of(*first_of("special_level_attacherA")), "spr_special_level_cubo_attacher");
    tap(eng::Key::Q);  // at the bound it stays
    EXPECT_EQ(cube().HD, 0);

    make_live("12378");
    tap(eng::Key::E);
    tap(eng::Key::E);
    ASSERT_EQ(cube().HD, 2);
    const double y = cube().y;
    EXPECT_EQ(cube().depth, -y);
    for (int k : {1, 2, 3}) EXPECT_EQ(slot(k).depth, -y + 12) << k;
    EXPECT_EQ(slot(6).depth, -y);
    for (int k : {7, 8}) EXPECT_EQ(slot(k).depth, -y - 12) << k;
    tap(eng::Key::Q);
    EXPECT_EQ(cube().depth, 0);
    EXPECT_EQ(slot(1).depth, -y + 12);
}

}  // namespace
