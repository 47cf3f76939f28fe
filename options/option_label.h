#pragma once
// The left half of an option row: its name in the current language, shown
// whole at once without a box. It fades and pops in, reads its name again
// after a language change, and never closes. A press on it selects its row,
// whatever input the build plays with. One body for the five rows; the table
// of option_rows.h gives each its row and its words.
#include "engine/world/family.h"
#include "options/option_rows.h"
#include "options/options_box.h"

class option_label : public options_box {
    ENGINE_FAMILY_DECL(option_label, option_member)
public:
    // Refreshes still due, less one: each begin step while it is 0 or more
    // reads the name again and counts one off. -1: none due.
    double update_dialog = -1;

    const option_row& row() const { return *member().row; }

    void on_draw() override;

    void on_begin_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;

private:
    void read_name();
};
