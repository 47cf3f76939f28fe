#pragma once
// The picture of the world on show, behind the level grid, and the copy of
// the picture just left, which lies over it after a page and thins away in
// 33 frames. Both only serve the requests the level select writes into them
// when the world changes. One body; the table in the .cpp gives the two.
#include "engine/world/family.h"
#include "engine/world/instance.h"

struct world_picture_member {
    const char* kind;
    bool fades;         // the copy of the picture just left
    double bg_change;   // at creation
    double depth;
};

class world_picture : public eng::Instance {
    ENGINE_FAMILY_DECL(world_picture, world_picture_member)
public:
    double current_world = 1;
    double bg_change = 0;  // 1 asks the next step to take the picture of current_world
    double fade_away = 0;  // the fading copy: 1 while it thins
    double fade_velocity = -0.03;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

// "Menu_Bg_" and the world; a world with no picture has none (nullptr).
const eng::Sprite* world_picture_of(double world);
