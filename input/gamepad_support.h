#pragma once
// The keeper of the gamepads, placed in the first room and kept for the whole
// run. For now it only stands there: the pads do not drive the screens yet.
#include "engine/instance.h"

class gamepad_support : public eng::Instance {
    ENGINE_KIND_DECL(gamepad_support)
public:
    void on_create() override;
    void on_draw() override {}
};
