#pragma once
// The scene starter of the intro and of every level room: at its creation it
// builds the room's scenery in one go (the grid, the world's music and star
// field, or the intro's backdrop and rising stars), and then stays, idle and
// unseen, for the 150 steps of the music's fade, after which it lets the
// level select's music go and removes itself. On the title screen it leaves
// the music alone and goes at once.
#include "engine/world/instance.h"

class background_star_creator_music : public eng::Instance {
    ENGINE_KIND_DECL(background_star_creator_music)
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override {}

private:
    void start_music();
    void make_scenery();
};
