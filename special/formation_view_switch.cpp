/*
 * Carries one view change from the formation cube to the rest of the room. The cube and CoreData
 * move first and settle at the bound together; then the receivers are pushed kind by kind in the
 * order of kReached, whatever order view_receivers() lists them in.
 */
#include "special/formation_view_switch.h"

#include <array>

#include "core/core_data.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/view_receiver.h"
#include "special/special_level_cubo.h"
#include "special/star_tokens.h"
#include "names/walls.h"

namespace {

// The receivers this switch reaches, in its order, and whether it holds
// their view within 0 to 2 itself.
struct reached {
    view_rank rank;
    bool held_by_switch;
};
constexpr std::array<reached, 7> kReached{{
    {view_rank::yellow_copycats, true},
    {view_rank::red_copycats, true},
    {view_rank::walls, true},
    {view_rank::key, false},
    {view_rank::goal, false},
    {view_rank::goal_shadow, false},
    {view_rank::grid, true},
}};

// Only the bound in the direction of travel is tested: with by = -1 a view of 2 is not at a bound.
bool at_bound(double hd, double by) { return by < 0 ? hd <= 0 : hd >= 2; }

void push_kind(const view_receiver_kind& r, bool held, double by) {
    const eng::Kind* k = &r.kind.get();
    if (!eng::exists(k)) return;
    bool reached_bound = false;
    eng::for_each(k, [&](eng::Instance& i) {
        view_receiver& v = r.of(i);
        v.push_view(by);
        reached_bound = reached_bound || at_bound(v.HD, by);
    });
    // One instance at the bound takes its whole kind there, so this needs a second pass, after
    // every instance has been pushed.
    if (held && reached_bound)
        eng::for_each(k, [&](eng::Instance& i) { r.of(i).HD = by < 0 ? 0 : 2; });
}

}  // namespace

void switch_formation_view(special_level_cubo& cube, double by) {
    CoreData& core = core_data();
    cube.push_view(by);
    core.HD += by;
    if (eng::exists(names::cubo_wall_master))
        eng::for_each(names::cubo_wall_master,
                      [](eng::Instance& w) { *names::cubo_wall_master_check_my_sprite.in(w) = 1; });
    // CoreData was added to without a limit: from 2, a push of +1 makes it 3, and the copy from
    // the cube brings it back to 2.
    if (at_bound(cube.HD, by)) {
        cube.HD = by < 0 ? 0 : 2;
        core.HD = cube.HD;
    }
    const std::vector<const view_receiver_kind*> receivers = view_receivers();
    for (const reached& want : kReached) {
        // There is no break, so every receiver that shares the rank is pushed.
        for (const view_receiver_kind* r : receivers)
            if (r->rank == want.rank) push_kind(*r, want.held_by_switch, by);
        // The star markers come after the key, before the goal.
        if (want.rank == view_rank::key)
            eng::for_each<star_marker>([&](star_marker& m) { m.push_view(by); });
    }
}
