#pragma once
// The order a frame draws its instances in: higher depth first, ties in
// creation order. From one frame to the next few instances come, go or
// change depth, so the order is kept and put right rather than sorted
// again: those that stand as they stood keep their places, the others are
// taken out, sorted alone and merged in. The order is the one a full sort
// gives.
#include <cstdint>
#include <vector>

#include "engine/world/instance.h"

namespace eng {

class DrawOrder {
public:
    DrawOrder();
    // The live, visible instances of `list` (creation order) in drawing
    // order, with those whose kinds have a draw-end or a GUI handler picked
    // out in the same order, and beside `all`, place for place, 1 where
    // the kind has a draw handler. Valid until the next call or `drop`.
    struct Lists {
        std::vector<Instance*> all, draw_end, draw_gui;
        std::vector<uint8_t> draws;
        // The first place from `k` on whose kind has a draw handler;
        // all.size() when there is none.
        size_t next_drawer(size_t k) const;
    };
    // Only the instances of `changed` may have come, gone or changed depth
    // since the last call: any other stands as `placed_as_is` found it
    // (unless the order was forgotten since, when all of `list` is looked at).
    const Lists& update(const std::vector<Instance*>& changed, const std::vector<Instance*>& list);
    // True when the order holds `p` as it stands: live and visible at the
    // depth it was placed at, or neither live and visible nor placed.
    bool placed_as_is(const Instance& p) const {
        const bool wanted = p.active() && p.visible;
        const bool placed = p.drawn_by_ == mark_;
        return wanted == placed && (!wanted || p.depth == p.drawn_depth_);
    }
    // The same, sorted from nothing and leaving every order's marks on the
    // instances alone (a frame drawn inside a draw handler).
    static Lists once(const std::vector<Instance*>& list);
    // `p` is about to be freed.
    void drop(const Instance* p);
    // Starts from nothing: the instances were replaced (by copies that carry
    // the marks of another order).
    void forget();

private:
    static bool before(const Instance* a, const Instance* b) {
        return a->depth != b->depth ? a->depth > b->depth : a->order_ < b->order_;
    }
    static void pick_handlers(Lists& l);
    void close_holes();
    void take_out(const Instance* p);

    // An instance placed here bears this order's mark and the depth it was
    // placed at; marks are never given twice, so a copy's mark, or one from
    // an order since forgotten, places nothing.
    uint64_t mark_ = 0;
    bool unmarked_ = false;   // lists_ were sorted by `once`
    bool fresh_ = true;       // forgotten since the last update: nobody is placed
    size_t holes_ = 0;        // instances taken out of lists_.all, null there
    bool handlers_out_ = false;  // lists_.draw_end or draw_gui hold one taken out
    std::vector<Instance*> moved_, merged_;  // scratch, kept for its capacity
    std::vector<uint8_t> merged_draws_;
    Lists lists_;
};

}  // namespace eng
