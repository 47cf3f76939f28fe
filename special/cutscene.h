#pragma once
// The cutscenes' director, `cutscene`, placed first in the cutscene rooms: the
// world cutscene (`Cutscene` 1) of `Level_Cutscene_A` announces a world's
// tenth level, the final cutscene (`Cutscene` 2) plays in level 61's room. It
// counts the steps, brings the vortex, the central cube and the ring of
// orbiting cubes (special/cutscene_effects.h), spins the ring in, winds it
// back and lets it go; the cubes' return brings the dialog
// (special/cutscene_dialog.h). It silences the music and marks the world's
// cutscene as seen.
//
// `cutscene_background_star_creator_music`, placed after it, makes the
// backdrop and the world's star field and goes.
#include "engine/world/instance.h"

class cutscene : public eng::Instance {
    ENGINE_KIND_DECL(cutscene)
public:
    double Cutscene = 1;  // 1 the world cutscene, 2 the final one
    double timeline = 0;  // steps since creation
    double spin_clock_wise = 1;  // 1 spinning in, -1 winding back, 0 released
    double center_distance = 0;  // the ring's radius, px
    double circle_position = 0;  // the running ring angle, degrees
    double circle_position_velocity = 5;

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

private:
    void build_ring();
    void spin_in();
    void wind_back();
};

class cutscene_background_star_creator_music : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_background_star_creator_music)
public:
    void on_create() override;
    void on_draw() override {}
};

// The cutscene in this room, or nullptr; and its kind (1 when none stands).
const cutscene* the_cutscene();
double cutscene_kind();

// Makes an instance of the scenery kind `name` at (x, y) when the game has
// that kind, else nothing; returns it.
eng::Instance* create_scenery(const char* name, double x, double y);
