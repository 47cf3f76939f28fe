#pragma once
// Which pairs the collision phase tests. Every instance's box is taken once,
// at the phase's start; a look-up gives the instances whose boxes meet a box,
// in creation order, so a cube is tested only against what stands beside it.
// When many instances have collision handlers the boxes are kept in a grid
// of cells over the room, so a room of hundreds of walls and tens of cubes
// stays cheap; when few do, one cell is cheaper than building the grid. The
// phase still tests every pair it is given exactly, as it stands then.
//
// Handlers may move, turn, resize or give a mask to any instance. After they
// run, `refresh` notes every instance whose box is no longer the one taken,
// and those are offered to every later look-up: nothing that would meet is
// ever left out.
#include <cstdint>
#include <vector>

#include "engine/world/instance.h"

namespace eng {

class BroadPhase {
public:
    // Takes the boxes of list[0..n) (those with a mask, and when `wanted` is
    // given a 1 there: the others are never given). `movers` is how many
    // will look up their pairs.
    void build(const std::vector<Instance*>& list, size_t n, size_t movers, double room_w,
               double room_h, const std::vector<uint8_t>* wanted = nullptr);
    // Compares every box with the one taken; those that changed join every look-up.
    void refresh(const std::vector<Instance*>& list);
    // Indices below n, ascending and without `self`, of the instances whose
    // boxes may meet `box`.
    void near(size_t self, const Rect& box, std::vector<uint32_t>& out);
    // The box of list[i] as taken, while no refresh has found it changed;
    // nullptr when it was never taken or has changed since.
    const Rect* taken_box(size_t i) const {
        return i < n_ && taken_[i] && !listed_[i] ? &boxes_[i] : nullptr;
    }

private:
    struct Cells {
        int x0, y0, x1, y1;  // inclusive
    };
    // False for a box whose edges are not finite numbers.
    bool cells_of(const Rect& r, Cells& c) const;
    void add(uint32_t index, std::vector<uint32_t>& out);

    size_t n_ = 0;
    int nx_ = 1, ny_ = 1;
    std::vector<Rect> boxes_;         // as taken, by index
    std::vector<Cells> cells_;        // the cells each taken box covers
    std::vector<uint8_t> taken_;      // 1: the box is in the grid
    std::vector<uint8_t> wanted_;     // 0: never given by a look-up
    std::vector<uint32_t> start_;     // per cell, into entries_ (nx*ny + 1)
    std::vector<uint32_t> entries_;   // indices, cell by cell
    std::vector<Rect> entry_boxes_;   // each entry's box, read in order by a look-up
    std::vector<uint32_t> anywhere_;  // boxes that fit no cell, and those changed since taken
    std::vector<uint8_t> listed_;     // 1: the index is in anywhere_
    std::vector<uint32_t> seen_;      // per index, the look-up that last gave it
    std::vector<uint32_t> scratch_;   // where each cell's next index goes, while building
    uint32_t lookup_ = 0;
};

}  // namespace eng
