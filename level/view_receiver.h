#pragma once
// The view modes as every piece with a look per view meets them.
//
// A receiver holds `HD` (its view, 0 classic, 1 flat high definition, 2 the
// 2.5D look) and `Resize` (1: apply the look of HD in the next step). It
// states its looks as a table of three `view_look` rows and registers once
// with the view switch's registry (`VIEW_RECEIVER`). The switch steps HD and
// sets Resize through the registry, in the order of `view_rank`; the receiver
// serves the request in its own step with `take_view()`, which brings HD back
// into 0 to 2 when the kind clamps itself, applies the look and clears Resize.
#include <array>
#include <type_traits>
#include <vector>

#include "engine/world/instance.h"
#include "engine/world/names.h"

// A look in one view: the sprite (nullptr: the one it has, chosen elsewhere),
// the collision mask (nullptr: the sprite itself) and the scale.
struct view_look {
    const char* sprite;
    const char* mask;
    double scale;
};
using view_looks = std::array<view_look, 3>;

// Puts a look on an instance.
void wear_look(eng::Instance& i, const view_look& l);
// A view brought into 0 to 2.
double clamp_view(double hd);

class view_receiver {
public:
    virtual ~view_receiver() = default;
    double HD = 0;
    double Resize = 0;

    // The switch's step of the view: Resize 1 and HD moved by `by`, plus
    // whatever else the kind redraws on a switch (the walls re-tile).
    void push_view(double by);
    // Takes the look of view `hd` at once, as a receiver made to stand for
    // another one shows itself in that one's view.
    void wear_view(double hd) {
        HD = hd;
        apply_view();
    }

protected:
    // The starting view of the cubes and the key: the look of view 0, then
    // that of view 1 or 2 when Version_QZ of CoreData asks for it.
    void start_in_version_view();
    // Serves a Resize request, in the receiver's step (nearly every step has none).
    void take_view() {
        if (Resize == 1) serve_view();
    }
    // Applies the look of HD. A receiver that does not clamp itself gets HD
    // as it stands and leaves its look when HD is outside 0 to 2.
    virtual void apply_view() = 0;
    virtual void view_pushed() {}
    virtual bool clamps_own_view() const { return true; }

private:
    void serve_view();
};

// The order in which the switch serves its receivers.
enum class view_rank {
    player_cube,
    yellow_copycats,
    red_copycats,
    walls,
    key,
    switches,
    flipper_switches,
    transporters,
    speed_arrows,
    portals,
    small_blocks,
    small_block_switches,
    blocks,
    block_switches,
    steered_wall,
    goal,
    goal_shadow,
    grid,
};

// A kind the switch reaches, and whether the switch itself brings the kind's
// HD back to the bound it passed.
struct view_receiver_kind {
    const eng::KindName& kind;
    view_rank rank;
    bool clamped_by_switch;
    view_receiver& (*of)(eng::Instance&);
};

// The receivers, in the switch's order.
std::vector<const view_receiver_kind*> view_receivers();

struct view_receiver_registrar {
    explicit view_receiver_registrar(const view_receiver_kind& k);
};

// In the receiver's .cpp, once per kind:
//   VIEW_RECEIVER(cubo_wall_master, walls_kind, view_rank::walls, true)
// where the name is the kind (or a family member) as the switch finds it.
#define VIEW_RECEIVER(T, NAME, RANK, CLAMPED_BY_SWITCH)                                    \
    static const view_receiver_kind VIEW_RECEIVER_CAT(view_receiver_, __LINE__){          \
        NAME, RANK, CLAMPED_BY_SWITCH,                                                     \
        [](eng::Instance& i) -> view_receiver& { return static_cast<T&>(i); }};            \
    static const view_receiver_registrar VIEW_RECEIVER_CAT(view_registrar_, __LINE__){     \
        VIEW_RECEIVER_CAT(view_receiver_, __LINE__)};

// A family's members join together: every row of the family's table, in the
// table's order, at the rank RANK gives it (one view_rank for all, or a
// function of the row). In the family's .cpp, once:
//   VIEW_RECEIVER_FAMILY(speed_arrow, kArrows, view_rank::speed_arrows, false)
// One member of a family, kept and registered for the run.
void register_family_member(const char* member, eng::KindFn family, view_rank rank,
                            bool clamped_by_switch, view_receiver& (*of)(eng::Instance&));

template <class T>
struct view_receiver_family_registrar {
    template <class Table, class Rank>
    view_receiver_family_registrar(const Table& rows, Rank rank, bool clamped_by_switch) {
        for (const auto& row : rows) {
            view_rank r;
            if constexpr (std::is_same_v<Rank, view_rank>) r = rank;
            else r = rank(row);
            register_family_member(row.kind, &T::kind, r, clamped_by_switch,
                                   [](eng::Instance& i) -> view_receiver& { return static_cast<T&>(i); });
        }
    }
};
#define VIEW_RECEIVER_FAMILY(T, TABLE, RANK, CLAMPED_BY_SWITCH)                      \
    static const view_receiver_family_registrar<T> VIEW_RECEIVER_CAT(view_family_, \
                                                                     __LINE__){     \
        TABLE, RANK, CLAMPED_BY_SWITCH};
#define VIEW_RECEIVER_CAT2(a, b) a##b
#define VIEW_RECEIVER_CAT(a, b) VIEW_RECEIVER_CAT2(a, b)
