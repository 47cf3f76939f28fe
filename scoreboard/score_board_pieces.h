#pragma once
// The star display of the stage-complete board: for each star a slot, a
// coloured icon when held or a grey shadow while not, and a tick or a cross
// once judged; the clean block's three sparks and their grey twins; with the
// board's backdrop and panel. Every piece pops or fades in by itself
// (`pop_icon`); one body serves them all and the table in the .cpp says what
// each member changes.
#include "engine/world/family.h"
#include "pause/pop_icon.h"

struct pop_icon_member;

// The members: score_board_key, _watch and _shiny_block (the three stars'
// icons), their _shadow twins, score_board_checkboxA, B and C (the slots),
// score_board_checkboxV (a tick), score_board_checkboxX (a cross), and
// score_board_shiny_block_sparkA, B and C with their _shadow twins.
class score_board_pop_icon : public pop_icon {
    ENGINE_FAMILY_DECL(score_board_pop_icon, pop_icon_member)
public:
    void on_create() override;
    void on_step() override;
};

// A star of the board's own pop, drawn at its factor itself. Nothing in the
// game makes one; when one stands, the board's confirm fades it.
class score_board_star : public eng::Instance {
    ENGINE_KIND_DECL(score_board_star)
public:
    double scaleframe = 0;
    double grow = 1;
    double fade = 0;
    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

// The board's backdrop: fades in over 100 steps, out once the board is confirmed.
class score_background : public eng::Instance {
    ENGINE_KIND_DECL(score_background)
public:
    double fade = 0;  // 0 fading in, 1 fading out
    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

// The board's panel; a left press on it confirms like Enter.
class score_board_panel : public eng::Instance {
    ENGINE_KIND_DECL(score_board_panel)
public:
    double fade = 0;  // 1 fading out
    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;
};

// Depths of the board, all in front of the closing fade's overlay.
constexpr double kBoardBackDepth = -1000001;
constexpr double kBoardSlotDepth = -1000002;
constexpr double kBoardIconDepth = -1000003;
constexpr double kBoardTitleDepth = -1000004;
