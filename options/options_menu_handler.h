#pragma once
// The controller of the options screen, as far as its Right and Left presses
// go: each steps the value of the selected option row by one, and the arrows
// beside the value perform them when clicked.
#include "engine/instance.h"

class options_menu_handler : public eng::Instance {
    ENGINE_KIND_DECL(options_menu_handler)
public:
    double current_option = 1;   // the selected row, 1 to 5
    double block_selection = 0;  // 1 while a change holds off the next for a few steps

    void on_key_press(eng::Key k) override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

private:
    void step_value(double by);
};
