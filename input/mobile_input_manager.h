#pragma once
// The touch recogniser, on the touch build only, kept across rooms. A touch
// comes as a left press and release at the touched point; on the release it
// measures the drag from the press and reads it as a swipe along one of four
// directions, which presses that arrow key on the cubes, or as a tap, which
// fires the player's shot at the tapped point. A tap also reads on the
// opening lines, takes the score board's choice (the button tapped, or the
// one lit) and lets a steered wall go, as a click or Space does with the
// keyboard. Two cooldowns, set by the level select's icons, hold swipes and
// taps back in a level's first steps.
#include "engine/world/instance.h"

class mobile_input_manager : public eng::Instance {
    ENGINE_KIND_DECL(mobile_input_manager)
public:
    double start_timer = 0;  // 1 from a press until its release is read
    double timer = 0;        // steps since the press
    double initial_x = 0, initial_y = 0;
    double final_x = 0, final_y = 0;
    double angle = 0;  // of the drag, degrees counter-clockwise from the right, 0..360
    double horizontal = 0, vertical = 0;
    double h_direction = 0;  // -1 left, 1 right
    double v_direction = 0;  // -1 up, 1 down
    double swipe = 0, tap = 0;
    double check_action = 0;    // 1 while a release is read
    double allow_swiping = 0;   // steps left in which a swipe moves nothing
    double allow_shooting = 0;  // steps left in which a tap shoots nothing

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

private:
    void recognise();
    void classify();
    void send_swipe() const;
    void send_tap();
    void forget_gesture();
};
