#pragma once
// The wall body. `cubo_wall_master` is the hit-point-4 wall of normal height and
// the kind every wall belongs to: a contact or position test against it matches
// all twelve. The eleven others differ only by their row of the family's table.
#include "engine/family.h"
#include "engine/instance.h"
#include "level/view_receiver.h"

// What one wall object changes of the body.
struct wall_variant {
    const char* kind;
    double hp;       // hit points at creation
    double z_depth;  // 1 raised, 0 normal, -1 sunk
};

class cubo_wall_master : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(cubo_wall_master, wall_variant)
public:
    double hp = 4;
    double z_depth = 0;
    double check_my_sprite = 1;
    double initial_x = 0, initial_y = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
    // A switch of the view also asks every wall to re-tile.
    void view_pushed() override { check_my_sprite = 1; }

private:
    void choose_art();
    void break_apart();
};

// The art number of a hit-point count: hp 4 -> 1 ... hp 1 -> 4; 0 outside 1..4.
int wall_art_number(double hp);
// The opacity that shows a wall's hit points in the classic view.
double wall_alpha_for_hp(double hp);
