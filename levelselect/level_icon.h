#pragma once
// One cell of the level select's grid: a level of the world on show, with its
// button face, its number or a padlock, and the stars earned. It lights up
// under the cursor, shows itself dimmed while its level is locked, and hides
// itself when the world has no such level. On a page the icons on show slide
// out of the room and the new world's slide in. Pointing at an icon moves the
// cursor onto it; clicking it, or tapping it, enters the level.
#include "engine/world/instance.h"

class level_icon : public eng::Instance {
    ENGINE_KIND_DECL(level_icon)
public:
    double screen_level_number = 1;  // 1..10, row by row; set by the creator
    double world_level_number = 0;   // fixed in the first step
    double MODE = 1;
    double btn_type = 0;
    double status = -1;    // 1 under the cursor, 0 open, -1 locked
    double locked = 0;     // 1 while the padlock shows (main game only)
    double check_if_its_locked = 1;
    double achievement_A = 0, achievement_B = 0, achievement_C = 0;
    double stars_achieved = 0;
    double I_have_stars = 0;
    double drawing_star_achievement_system = 1;  // 1 stars in fixed places, 2 a centred row
    double run_once = 0;
    double animation_on_off = 0;  // 1 sliding in, -1 sliding out
    double motion_direction = 0;  // -1 left, 1 right, 0 arrived
    double set_animation_variables = 0;
    double x_initial = 0, y_initial = 0, x_goal = 0;

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void first_step();
    void follow_cursor();
    void check_padlock();
    void slide_in();
    void slide_out();
    double unlocked() const;
    void draw_stars(double scale, double spread) const;
};
