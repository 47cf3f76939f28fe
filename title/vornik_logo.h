#pragma once
// The logo of the second game. The title's menus make one each time their
// second-game entry is lit and tell it to go (`action` 2) when the light
// moves on; several may fade at once.
#include "engine/world/instance.h"

class vornik_logo : public eng::Instance {
    ENGINE_KIND_DECL(vornik_logo)
public:
    double action = 1;  // 1 fade in and stay, 2 fade out and go

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

    // What the menus do at every move of their highlight: a new logo when it
    // lands on the second game (with `one_logo`, only when none stands, one
    // still fading out included), and every logo told to go when it is elsewhere.
    static void follow_highlight(bool second_game_lit, bool one_logo = false);
};
