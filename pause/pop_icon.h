#pragma once
// The pop-in and fade of the game's star pictures: the pause's stars, the
// standing star icons and every piece of the stage-complete board. An element
// starts at size 0, grows by a fifth a step past 1.2, settles back to 1 and
// rests there; its art is made at six times its size. Each kind that is one
// takes the parts it needs: the pop always, the fades as its own rules say.
#include "engine/world/instance.h"

class pop_icon : public eng::Instance {
public:
    double scaleframe = 0;  // size factor; drawn at scaleframe / 6
    double grow = 1;        // 1 growing, 0 shrinking back, -1 at rest
    double fade = 0;        // -1 fading in, 0 steady, 1 fading out
    double extra_size = 1;  // every bound and step of the pop is a base times 4 times this

    // What a fade does with the alpha once it passes its end.
    enum class floor { held, none };

    // The pop's part of a step: grow, settle, then the drawn scale
    // (`size_factor` times scaleframe / 6 on both axes).
    void pop_step(double size_factor = 1);
    // +0.045 a step while `fade` is -1, held at 1.
    void fade_in_step();
    // -0.045 a step while `fade` is 1, held at 0 or (floor::none) falling on.
    void fade_out_step(floor f);

    // Scale 0 and the pop from its start, as every element is made.
    void start_pop();
    // Full size at once, no pop: an element shown at rest.
    void rest() {
        scaleframe = 1;
        grow = -1;
    }

    void describe(eng::FieldVisitor& f) override;
};
