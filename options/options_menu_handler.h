#pragma once
// The controller of the options screen (the room `Options`). It builds the
// screen: the backdrop and the five option rows. It keeps the selected row,
// turns presses into moves between rows and into changes of the selected
// row's value, applies the volumes and the language at once, shows a shake
// when screen shake is turned on, and asks the erase-data question. Moving
// above the first row or below the last goes back to the title screen and
// has the settings saved there; the screen has no back key.
//
// The keys act only with keyboard and mouse; the pad (which also drives this
// screen) takes the same rules through the public operations below. A press
// on a row's name selects that row on every input.
#include "engine/world/instance.h"

class option_value;
struct option_row;

class options_menu_handler : public eng::Instance {
    ENGINE_KIND_DECL(options_menu_handler)
public:
    double max_number_options = 5;
    double current_option = 1;  // 1..5; 0, or past the last row, leaves the screen
    double block_selection = 1;  // 1 while moves and changes are refused
    double block_selection_timer = 100;  // steps until block_selection clears
    // The answer chosen in the erase-data question: -1 no, 0 none yet, 1 yes.
    // Its name is a word of the language, so the field is listed as "delete".
    double delete_ = 0;

    void on_create() override;
    void on_step() override;
    void on_key_press(eng::Key k) override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

    // --- the screen's rules, without the keyboard's gate ---
    // Up (-1) or Down (+1): a move between rows, or a cancel of the question.
    void move_selection(int by);
    // Left (-1) or Right (+1): a change of the selected row's value, or of
    // the question's answer.
    void change_value(int by);
    // Space: acts on the question's chosen answer.
    void confirm();
    // A press on row n's name: the arrows and the selection go there.
    void select_row(double n);
    // Both arrows, with their swing line, `rows` rows down (up when negative).
    void move_arrows(double rows);

    // The value object of the selected row, or nullptr.
    option_value* selected_value() const;
    static bool question_open();

private:
    void block_briefly();
    void change_setting(const option_row& row, option_value& value, int by);
    void choose_answer(int by);
    void cancel_question();
    void set_arrow_alphas();
    void leave();
};
