#pragma once
// A notice box the level select shows while CoreData's `message_box_display`
// is 1; nothing in the game sets it, so it stays unseen. Space removes it, and
// on touch a press on it.
#include "engine/world/instance.h"

class message_box : public eng::Instance {
    ENGINE_KIND_DECL(message_box)
public:
    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
};
