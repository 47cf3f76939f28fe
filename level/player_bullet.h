#pragma once
// The player's shot: it leaves its cube toward the pointer (the last touch on
// a touch screen) at a steady speed, trailing marks and light, and takes one
// hit point from the first solid wall it meets, whatever the wall holds. It
// flies through walls that are not solid (raised and sunk walls in the 2.5D
// view) and goes once it leaves the view's rectangle. The blocks, their side
// switches, the mirror and the steerable wall act on it from their side.
#include "engine/world/instance.h"

class Player_Bullet_LD : public eng::Instance {
    ENGINE_KIND_DECL(Player_Bullet_LD)
public:
    // Where the current straight flight began; a mirror reads them for the
    // incoming angle and sets them to the point where it turns the shot.
    double initial_x = 0, initial_y = 0;
    // 1 from a mirror that hid the shot; counts up, and at 2 the shot shows.
    double turn_me_back_on = 0;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    // Any wall, of a subsystem above, met by name.
    void meet_wall(eng::Instance& wall);
    void describe(eng::FieldVisitor& f) override;

protected:
    // The hit of the wall it meets first (shot_target.h), with its shake and
    // impact; the shot goes.
    void strike(eng::Instance& touched, bool solid_only);
};

// The conditions every cube's shot shares: no opening dialog stands, the cube
// may shoot (`shoot_walls` 1) and more than three levels of the game in play
// are open. The player cube adds that it stands still.
bool may_shoot(double shoot_walls);
// Fires one shot from the middle of `cube` and counts it in the attempt's
// records.
void fire_shot(const eng::Instance& cube);
