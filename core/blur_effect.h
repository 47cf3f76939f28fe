#pragma once
// A test of the two-pass blur, placed by a room that needs it. The room is
// drawn into a surface; over the screen the picture is blurred down, then
// across, through the engine's two one-axis blur shaders, with the frame rate
// and the blur amount written over it. Holding Q raises the amount, A lowers
// it, without bound.
#include "engine/world/instance.h"

class blur_effect : public eng::Instance {
    ENGINE_KIND_DECL(blur_effect)
public:
    // Uniform handles of the horizontal and the vertical shader.
    double uni_resolution_hoz = -1, uni_blur_amount_hoz = -1;
    double uni_resolution_vert = -1, uni_blur_amount_vert = -1;
    double var_resolution_x = 0, var_resolution_y = 0;  // the view's size, px
    double var_blur_amount = 1;
    double surf = -1;     // the surface the view draws the room into
    double Surface = -1;  // the copy each pass draws

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void on_draw_gui() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void make_copy_surface();
};
