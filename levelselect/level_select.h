#pragma once
// The controller of the level select room `Menu`. Its presence marks that room.
// It keeps the highlighted level, turns the world page as the cursor leaves
// one, and enters the chosen level's room; the back key returns to the title
// in the main game's view.
#include <string>

#include "engine/instance.h"

class level_select : public eng::Instance {
    ENGINE_KIND_DECL(level_select)
public:
    double level_selected = 1;  // the highlighted level of the game being played

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;
    // "LEVEL 7": the highlighted level, as the stand-in page shows it.
    std::string label() const;

private:
    double highest_open() const;
    void follow_page();
};
