#include "level/view_switch.h"

#include "core/core_data.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "level/view_receiver.h"
#include "names/walls.h"

namespace {

// Walls of the subsystem above; it resolves a cube caught in one.

void drop_depth_checkers(const cubo_player& cube) {
    eng::create(names::perspective_change_wall_depth_checker, cube.x, cube.y);
    eng::for_each<copycat_body>([](copycat_body& c) {
        eng::create(names::perspective_change_wall_depth_checker, c.x, c.y);
    });
}

// Whether a clamped kind's view must be set to the bound: for the cubes and
// the walls once any of them reaches the bound, for the grid overlay only
// once one passes it.
bool at_the_bound(const view_receiver_kind& r, double hd, double by) {
    const double bound = by < 0 ? 0 : 2;
    const double edge = r.rank == view_rank::grid ? bound : bound - by;
    return by < 0 ? hd < edge : hd > edge;
}

}  // namespace

void switch_view(cubo_player& cube, double by) {
    if (by < 0 && cube.HD == 2) drop_depth_checkers(cube);
    CoreData& core = core_data();
    core.HD += by;
    const double bound = by < 0 ? 0 : 2;
    for (const view_receiver_kind* r : view_receivers()) {
        const eng::Kind* k = &r->kind.get();
        if (!eng::exists(k)) continue;
        bool reached = false;
        eng::for_each(k, [&](eng::Instance& i) {
            view_receiver& v = r->of(i);
            v.push_view(by);
            reached = reached || at_the_bound(*r, v.HD, by);
        });
        if (!r->clamped_by_switch || !reached) continue;
        eng::for_each(k, [&](eng::Instance& i) { r->of(i).HD = bound; });
        if (r->rank == view_rank::player_cube) core.HD = bound;
    }
}
