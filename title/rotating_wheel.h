#pragma once
// The object that opens the title's menu once the prompt is answered. The
// build chooses the menu: with the list (this build's) it hands over to the
// list and goes at once; with the wheel it stays as the controller of a wheel
// of four entries that turns a quarter at each press and always offers the
// second game. The wheel's entries are one body; the table in the .cpp gives
// each entry's place on the wheel and its choice.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "engine/world/world.h"
#include "title/menu_entry_look.h"
#include "title/title_menu.h"

class rotating_options;

// `option`: the lit wheel entry, 1 play, 2 quit, 3 options, 4 the second game.
class options_handler : public title_menu {
    ENGINE_KIND_DECL(options_handler)
public:
    // The build's menu, read at every creation: 0 the list, 1 the wheel.
    static inline double build_setting = 0;

    double extra_levels_activated = 0;
    double spacing_between_options = 90;
    double rotate_value = 0;            // degrees the wheel turns to
    double current_rotation_value = 0;  // degrees it has turned
    double animate_rotating_options = 0;
    double rotating_direction = 0;  // 1 toward larger angles, -1 toward smaller
    double rotation_speed = 5;
    double added_speed = 1;
    eng::Ref<rotating_options> current_choice;

    void on_create() override;
    void on_step() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

private:
    void build_wheel();
    void turn(int by);
    void light();
    void activate() const;
};

struct rotating_options_member {
    const char* kind;
    double number;               // its number on the wheel
    title::TitleChoice choice;   // what it leads to, and its look
};

class rotating_options : public eng::Instance {
    ENGINE_FAMILY_DECL(rotating_options, rotating_options_member)
public:
    double center_distance = 18;
    double circle_initial_position = 0;  // its angle on the unturned wheel
    double circle_position = 0;          // the wheel's turn
    title::EntryLook look;

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;
};
