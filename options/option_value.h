#pragma once
// The right half of an option row: its setting as a number or a word,
// right-aligned, held in `current_dialog_line`, which is the option's value.
// The screen's controller (and the pad) step the value by one; the value keeps
// itself within its row's range before anything reads it, reads its words
// again after a language change, and when the room ends stores its setting in
// CoreData. The first row's value makes the two arrows that frame the
// selected row. One body for the five rows; the table of option_rows.h gives
// each its words, its range, its setting and its arrows.
#include "engine/world/family.h"
#include "options/option_rows.h"
#include "options/options_box.h"

class option_value : public options_box {
    ENGINE_FAMILY_DECL(option_value, option_member)
public:
    // Refreshes of the words still due, less one (rows whose words follow the
    // language): each begin step while it is 0 or more reads them again.
    double update_dialog = 0;

    const option_row& row() const { return *member().row; }

    void on_draw() override;
    // The value brought within the row's range.
    double clamped() const;

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_room_end() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;

private:
    void read_words();
    double starting_value() const;
    void make_arrows();
};
