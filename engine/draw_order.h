#pragma once
// The order a frame draws its instances in: higher depth first, ties in
// creation order. From one frame to the next few instances come, go or
// change depth, so the order is kept and put right rather than sorted
// again: those that stand as they stood keep their places, the others are
// taken out, sorted alone and merged in. The order is the one a full sort
// gives.
#include <cstdint>
#include <vector>

#include "engine/instance.h"

namespace eng {

class DrawOrder {
public:
    DrawOrder();
    // The live, visible instances of `list` (creation order) in drawing
    // order, with those whose kinds have a draw-end or a GUI handler picked
    // out in the same order. Valid until the next call or `drop`.
    struct Lists {
        std::vector<Instance*> all, draw_end, draw_gui;
    };
    const Lists& update(const std::vector<Instance*>& list);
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
    void take_out(const Instance* p);

    // An instance placed here bears this order's mark and the depth it was
    // placed at; marks are never given twice, so a copy's mark, or one from
    // an order since forgotten, places nothing.
    uint64_t mark_ = 0;
    bool unmarked_ = false;   // lists_ were sorted by `once`
    size_t holes_ = 0;        // instances taken out of lists_.all, null there
    bool handlers_out_ = false;  // lists_.draw_end or draw_gui hold one taken out
    std::vector<Instance*> moved_, merged_;  // scratch, kept for its capacity
    Lists lists_;
};

}  // namespace eng
