#pragma once
// The keeper of the gamepads, placed in the first room and kept for the whole
// run. It hears the pads' discovery and loss notices and keeps one
// gamepad_handler for every connected pad.
#include "engine/world/instance.h"

class gamepad_support : public eng::Instance {
    ENGINE_KIND_DECL(gamepad_support)
public:
    void on_create() override;
    void on_draw() override {}
    void on_system_event(const eng::SystemEvent& e) override;

private:
    static void lose(int pad);
    static void discover(int pad);
};
