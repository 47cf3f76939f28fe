#pragma once
// The stage-complete board's controller. It clears what is left of the level,
// shows its title, counts its timer until the choice of menu, replay or next
// may be made, and once its title has closed writes the attempt back, asks
// for a save and tells the level's finisher where to go.
#include "engine/instance.h"

class score_board_stage_complete : public eng::Instance {
    ENGINE_KIND_DECL(score_board_stage_complete)
public:
    double option_select = 1;    // -1 menu, 0 replay, 1 next
    double option_selected = 0;  // 1 once the choice is confirmed
    double timer = 0;            // begin steps, up to 151 (+15 per star held before)
    double create_btns = 0;      // 1 once the choices are offered
    // The title's closing, as a text box closes.
    double close_dialog_box = 0;
    double closing_dialog_box_time = 60;
    double destroy_dialog_box = 0;
    double steps_shown = 0;  // the final levels' board closes by itself after 30

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_key_press(eng::Key k) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

private:
    bool final_level() const;
    void confirm();
    void start_closing();
};
