#pragma once
// What the title's two menus share: the number of the lit entry and the input
// delay, which keeps a menu from taking moves and choices in its first 15
// steps. The list and the wheel each add their own.
#include "engine/world/instance.h"

class title_menu : public eng::Instance {
public:
    double option = 1;  // the lit entry's number
    double number_of_options = 3;
    double ready_to_use = 15;  // falls by 1 a step; input is taken at 0 or below

    void on_step() override { ready_to_use -= 1; }
    void on_draw() override {}

protected:
    static constexpr double input_delay = 15;
    bool ready() const { return ready_to_use <= 0; }
};
