#pragma once
// The switches that hang on a wall: the purple ones show the hidden
// transporters, the green ones turn every speed arrow round. A cube that rests
// on one, or crosses it along its wall, presses it; then it is gone. A switch
// whose wall is gone goes too, unpressed. One body; each row of the table in
// the .cpp names the member, the way it faces, its art and what a press does.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"
#include "mechanisms/mechanism_look.h"

class cube_body;

struct wall_switch_member {
    const char* kind;
    facing faces;
    const char* flat_art;    // view 1, four facing frames
    const char* art_25d;     // view 2
    void (*press)();         // what a press does
    bool needs_wall_at_creation;  // its wall must stand before it is made
};

class wall_switch : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(wall_switch, wall_switch_member)
public:
    void on_create() override;
    void on_step() override;
    // The cubes the mechanisms act on: the player cube and the copycats.
    void meet_cube(cube_body& cube);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;

private:
    void touched_by(const eng::Instance& cube);
    bool mounted() const;
};
