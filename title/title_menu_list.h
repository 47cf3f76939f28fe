#pragma once
// The title menu: a short column of picture entries under the title art, one
// of them lit, that leads to the main game, the second game, the options or
// the end. How many entries it has is a setting of the build (3, or 4 with the
// second game); the entries keep their numbers either way, so the missing one
// is stepped over. It answers the keyboard and the mouse only; on the gamepad
// the pad drives it. The entries are one body; the table in the .cpp gives
// each entry's number.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "engine/world/world.h"
#include "title/menu_entry_look.h"
#include "title/title_menu.h"

class vertical_option;

class options_vertical_handler : public title_menu {
    ENGINE_KIND_DECL(options_vertical_handler)
public:
    double space_between_options = 12;
    double options_moving_speed = 4;
    eng::Ref<vertical_option> current_choice;

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

    // Down is +1, Up -1, once the list is ready. Its own keys bring a new
    // logo onto the second game's entry every time; a gamepad only when
    // none stands (`one_logo`).
    void move(int by, bool one_logo = false);

private:
    void light(double number);
};

struct vertical_option_member {
    const char* kind;
    title::TitleChoice choice;  // its number
};

class vertical_option : public eng::Instance {
    ENGINE_FAMILY_DECL(vertical_option, vertical_option_member)
public:
    double move_into_place = 0;  // non-zero while it slides to its place
    double y_initial = 0, y_final = 0;
    double space_between_options = 12, moving_speed = 4;
    double extra_speed = 0.1;
    title::EntryLook look;

    title::TitleChoice choice() const { return member().choice; }

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

private:
    void slide();
};
