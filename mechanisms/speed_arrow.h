#pragma once
// Speed arrows: floor cells that push the cubes along one axis. A cube on one
// is pulled toward the push (unless a wall stands right there), and a speed
// against the push is halved each step it is on the arrow; then it slides on
// by its own rules until a solid wall stops it. A flipper switch turns every
// arrow round. One body; each row names the member, its axis and its first
// direction. An arrow turns about its middle, so it stands at the centre of
// its cell.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class cube_body;

struct arrow_member {
    const char* kind;
    bool vertical;           // pushes up or down, else right or left
    double first_direction;  // +1 up (or right), -1 down (or left)
};

class speed_arrow : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(speed_arrow, arrow_member)
public:
    double velocity_direction = 1;  // +1 up or right, -1 down or left
    double change_direction = 1;    // 0: turn round at the next step

    void on_create() override;
    void on_step() override;
    // The cubes the mechanisms act on: the player cube and the copycats.
    void meet_cube(cube_body& cube);
    void describe(eng::FieldVisitor& f) override;

    // The push in degrees: 90 up, 270 down, 0 right, 180 left.
    double push_direction() const;

protected:
    void apply_view() override;

private:
    void push(eng::Instance& cube, double& Move);
    void point();
};

// A flipper switch's press: every arrow turns round once at its next step,
// however many presses came before it.
void reverse_every_arrow();

// The high-definition art of the arrows in world `world` (1 to 7).
const char* arrow_art_of_world(double world);
