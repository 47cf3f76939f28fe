/*
 * Holds the list of kinds that the view switch reaches, and carries a view request through to the
 * new look. Registrars fill the list during static initialisation, and view_receivers() hands out
 * a copy sorted by rank. push_view() only marks the request; the receiver's own take_view() later
 * has it served.
 */
#include "level/view_receiver.h"

#include <algorithm>
#include <deque>

#include "core/checked.h"
#include "core/core_data.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"

namespace {

std::vector<const view_receiver_kind*>& registry() {
    // A function-local static is built on first use, so a registrar in any source file can add to
    // it whatever the initialisation order.
    static std::vector<const view_receiver_kind*> r;
    return r;
}

}  // namespace

void wear_look(eng::Instance& i, const view_look& l) {
    if (l.sprite) i.sprite = eng::assets::sprite(l.sprite);
    i.mask = l.mask ? eng::assets::sprite(l.mask) : nullptr;
    i.xscale = i.yscale = l.scale;
}

double clamp_view(double hd) { return std::clamp(hd, 0.0, 2.0); }

void view_receiver::push_view(double by) {
    Resize = 1;
    // HD may leave 0 to 2 here: a push of 1 from 2 gives 3, until the switch or serve_view()
    // brings it back.
    HD += by;
    view_pushed();
}

void view_receiver::start_in_version_view() {
    HD = 0;
    apply_view();
    const CoreData& core = core_data();
    if (core.Version_QZ == 1 || core.Version_QZ == 2) {
        HD = core.Version_QZ;
        apply_view();
    }
}

void view_receiver::serve_view() {
    if (clamps_own_view()) HD = clamp_view(HD);
    apply_view();
    Resize = 0;
}

std::vector<const view_receiver_kind*> view_receivers() {
    std::vector<const view_receiver_kind*> out = registry();
    // The sort is stable, so kinds of equal rank, such as a family's rows, keep their order of
    // registration.
    std::stable_sort(out.begin(), out.end(), [](const auto* a, const auto* b) { return a->rank < b->rank; });
    return out;
}

view_receiver_registrar::view_receiver_registrar(const view_receiver_kind& k) {
    registry().push_back(&k);
}

void register_family_member(const char* member, eng::KindFn family, view_rank rank,
                            bool clamped_by_switch, view_receiver& (*of)(eng::Instance&)) {
    // Deques keep every entry where it was made, as the registry points at
    // them; they live as long as the program, so no name outlives its list.
    static auto* names = new std::deque<eng::KindName>;
    static auto* kinds = new std::deque<view_receiver_kind>;
    names->emplace_back(member, family);
    kinds->push_back({names->back(), rank, clamped_by_switch, of});
    registry().push_back(&kinds->back());
}
