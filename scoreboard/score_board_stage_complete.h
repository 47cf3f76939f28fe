#pragma once
// The stage-complete board's controller. It clears what is left of the level,
// shows its title (a one-line text box), counts its timer until the choice of
// menu, replay or next may be made, and once its title has closed writes the
// attempt back, asks for a save and tells the level's finisher where to go.
// Three forms: the main game's board, the final levels' board (which shows
// nothing and goes on by itself) and the second game's board.
#include "core/dialog_box.h"

class score_board_stage_complete : public dialog_box {
    ENGINE_KIND_DECL(score_board_stage_complete)
public:
    double option_select = 1;    // -1 menu, 0 replay, 1 next
    double option_selected = 0;  // 1 once the choice is confirmed
    double timer = 0;            // begin steps, up to 151 (+15 per star held before)
    double create_btns = 0;      // 1 once the buttons stand

    void on_create() override;
    void on_begin_step() override;
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent) override {}
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

    // The choice is carried out: the title closes, the backdrop, the panel and
    // the stars fade, the judging stops. The keys' Space comes here once the
    // timer has passed 150, as the pad's confirm will.
    void confirm();
    bool final_level() const;

protected:
    void settings() override;
    void finish_closing() override;
};
