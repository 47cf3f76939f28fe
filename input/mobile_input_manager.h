#pragma once
// The touch recogniser, on the touch build only. For now it keeps the two
// cooldowns that the level select's icons set when a tap enters a level, so
// that the tap is not read again as a swipe or a shot in the level's first
// steps; the swipes and taps themselves come with the touch input.
#include "engine/instance.h"

class mobile_input_manager : public eng::Instance {
    ENGINE_KIND_DECL(mobile_input_manager)
public:
    double allow_swiping = 0;   // steps left in which a swipe moves nothing
    double allow_shooting = 0;  // steps left in which a tap shoots nothing
    double tap = 0;             // 1 while a tap is being answered

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;
};
