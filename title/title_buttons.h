#pragma once
// The title's four small buttons: the sound switch and the pages of the
// author (two social pages and the store). Each lights up under the pointer
// and says so in `Selected`, which keeps the press-start prompt from taking a
// press meant for a button. The sound switch and the social buttons stand
// outside the room on every input; the store button stands in it except on
// touch. The page buttons are one body; the table in the .cpp gives each.
#include <string_view>

#include "engine/world/family.h"
#include "engine/world/instance.h"

class title_button : public eng::Instance {
    ENGINE_KIND_DECL(title_button)
public:
    double Selected = 0;

    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual void lit(bool over);
    virtual void press() {}
};

// True while the pointer rests on one of the four.
bool any_title_button_selected();

class Sound_Toggle : public title_button {
    ENGINE_KIND_DECL(Sound_Toggle)
public:
    void on_create() override;
    void on_step() override;

protected:
    void press() override;

private:
    void show_state();
};

struct page_button_member {
    enum class Row { store_line, below_room, far_below };  // y: H - H/6 + 4, that + H, 2H

    const char* kind;
    double frame;     // of spr_SFX_Social_Networks_LD; -1: the store's own animation
    double dx;        // from the room's middle, on the keyboard and the gamepad
    Row row;
    double touch_dx;  // on touch
    Row touch_row;
    std::string_view (*page)();  // the address it opens
    bool store;       // the store button, lit by its own press on touch
};

class page_button : public title_button {
    ENGINE_FAMILY_DECL(page_button, page_button_member)
public:
    void on_create() override;

protected:
    void lit(bool over) override;
    void press() override;
};
