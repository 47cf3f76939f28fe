#pragma once
// The level select's button back to the title, in the top-left corner. It
// lights up under the cursor; pointing at it puts the cursor on it, and
// clicking it does so and confirms.
#include <string>
#include <vector>

#include "engine/world/instance.h"

class back_button : public eng::Instance {
    ENGINE_KIND_DECL(back_button)
public:
    std::vector<std::string> btn_text;  // the label in the player's language
    double status = 0;
    double btn_type = -2;

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;
};
