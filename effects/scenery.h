#pragma once
// The scenery that the intro, the title screen and the options screen make
// when they start: the intro's scene starter, the title's star field and its
// drifting backdrop, and the options screen's backdrop with its stars.
// For now each is what its room needs to run: the starter and the star field
// do their work in their creation and go, the backdrop stands idle. The stars,
// the backdrops and the grid they will make are still to come.
#include "engine/instance.h"

// Placed in the intro room after the narration, which it looks for.
class background_star_creator_music : public eng::Instance {
    ENGINE_KIND_DECL(background_star_creator_music)
public:
    void on_create() override;
    void on_draw() override {}
};

// Made by the title's controller at (0, 0); goes in its own creation.
class background_star_creator : public eng::Instance {
    ENGINE_KIND_DECL(background_star_creator)
public:
    void on_create() override;
    void on_draw() override {}
};

// Made by the title's controller at (0, 0); stays with the room.
class bg_title_screen : public eng::Instance {
    ENGINE_KIND_DECL(bg_title_screen)
public:
    void on_draw() override {}
};

// Made by the options screen's controller at (0, 0); stays with the room.
class options_bg_and_stars : public eng::Instance {
    ENGINE_KIND_DECL(options_bg_and_stars)
public:
    void on_draw() override {}
};
