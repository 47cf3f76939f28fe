#pragma once
// The two small arrows of the text boxes: the continue arrow that a box shows
// once its line is complete, and its mirror image that stands beside an
// option's value. Both fade in and swing 1 px either side of where they were
// made; a left press on one steps the options screen's selected value.
#include "engine/io/input.h"
#include "engine/world/instance.h"

// The swing itself, which the level select's world arrows make too: heading
// for one end at a fixed speed, covering the last pixel in one step, resting
// on the end for a step and turning back.
class swinging_arrow : public eng::Instance {
public:
    double x_initial = 0, y_initial = 0;
    double oscillate_distance = 2;
    double oscillate_velocity = 0.2;
    double ease_out_value = 1;
    double x_goal = 0;
    double motion_direction = 1;  // 1 right, -1 left, 0 resting on a turning point
    double set_animation_variables = 0;

    void describe(eng::FieldVisitor& f) override;

protected:
    // Swings about where it stands now, toward `first_way` (1 right, -1 left) first.
    void start_swing(double first_way);
    // One step of the swing: the leg chosen when due, and the speed toward its end.
    void swing_step();

private:
    void choose_leg();
    void head_left();
    void head_right();
    void rest();
};

class dialog_arrow : public swinging_arrow {
public:
    double fading = 1;
    double image_alpha = 0;
    double alpha_speed = 0.15;

    // What tells the two arrows apart.
    struct Look {
        const char* sprite;
        eng::Key key;   // the key press it performs on the options screen
        double xscale;  // -1 mirrors the sprite
    };

    void on_create() override;
    void on_step() override;
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    virtual const Look& look() const = 0;
};

class btn_next_arrow : public dialog_arrow {
    ENGINE_KIND_DECL(btn_next_arrow)
protected:
    const Look& look() const override;
};

class btn_previous_arrow : public dialog_arrow {
    ENGINE_KIND_DECL(btn_previous_arrow)
protected:
    const Look& look() const override;
};
