#pragma once
// The wall body. `cubo_wall_master` is the hit-point-4 wall of normal height and
// the kind every wall belongs to: a contact or position test against it matches
// all twelve. The eleven others differ only by their row of the family's table.
//
// A wall has two handlers, creation and step; everything else reaches it
// through its fields. Hits lower `hp` (and set `check_my_sprite` for the new
// art to show), the view switch sets `Resize`, `check_my_sprite` and steps
// `HD`, the re-tiling probes set `check_my_sprite`. Each step serves them in
// this order: the look of the view, the opacity of the classic view, the tile
// frame of the flat and 2.5D views, and last the break at 0 hit points.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"

// What one wall object changes of the body. Its art always follows its
// current hit points, so a worn wall looks like one that started lower.
struct wall_variant {
    const char* kind;
    double hp;       // hit points at creation
    double z_depth;  // 1 raised, 0 normal, -1 sunk
    // Whether a Version_QZ of 2 starts it in the 2.5D view, in the art of a
    // normal wall; no part of the game sets that value.
    bool starts_in_depth_view;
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
    void start_in(double view, const char* art);
    void choose_art();
    void break_apart();
    void lay_floor_mark();
};

// The art number of a hit-point count: hp 4 -> 1 ... hp 1 -> 4; 0 outside 1..4.
int wall_art_number(double hp);
