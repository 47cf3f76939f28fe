#pragma once
// The order a frame draws its instances in: higher depth first, ties in
// creation order. From one frame to the next few instances come, go or
// change depth, so the order is put right rather than sorted again: those
// that stand as they stood keep their places among each other, and only the
// others are sorted and merged in. The order is the one a full sort gives.
#include <cstdint>
#include <vector>

#include "engine/instance.h"

namespace eng {

class DrawOrder {
public:
    // The live, visible instances of `list` (creation order) in drawing
    // order, with those whose kinds have a draw-end or a GUI handler picked
    // out in the same order. Valid until the next call.
    struct Lists {
        std::vector<Instance*> all, draw_end, draw_gui;
    };
    const Lists& update(const std::vector<Instance*>& list);

private:
    struct Place {
        double depth;
        uint64_t order;
        Instance* p;
        bool operator==(const Place&) const = default;
    };
    static bool before(const Place& a, const Place& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    }
    void sort_all();
    void put_right();

    std::vector<Place> places_, last_;  // this frame's and the last, in creation order
    std::vector<uint32_t> sorted_;      // indices into places_ in drawing order
    std::vector<uint32_t> last_sorted_; // the same into last_
    bool last_odd_ = true;              // no last frame to build on
    // Scratch, kept for its capacity.
    std::vector<int32_t> now_at_;
    std::vector<uint32_t> moved_;
    Lists lists_;
};

}  // namespace eng
