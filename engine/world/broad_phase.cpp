#include "engine/world/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace eng {

namespace {

// Rooms are a few hundred units across and their cells 12; a cell of 32 holds
// a handful of walls, and the grid stays small whatever the room claims.
constexpr double kCell = 32;
constexpr int kMaxCells = 256;  // per axis
// Below this many (movers x boxes) a look-up through every box costs less
// than building the grid (a level of a hundred walls and three cubes).
constexpr size_t kGridFrom = 2000;

bool finite(const Rect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int cells_across(double size) {
    if (!(size > 0)) return 1;
    return static_cast<int>(std::clamp(std::ceil(size / kCell), 1.0, double(kMaxCells)));
}

// The cell of a coordinate; everything beyond the room lies in its edge cells.
int cell_at(double v, int count) {
    const double c = std::clamp(v * (1 / kCell), 0.0, static_cast<double>(count - 1));
    return static_cast<int>(c);  // not negative: the cast is the floor
}

}  // namespace

bool BroadPhase::cells_of(const Rect& r, Cells& c) const {
    if (!finite(r)) return false;
    c = Cells{cell_at(r.left, nx_), cell_at(r.top, ny_), cell_at(r.right, nx_),
              cell_at(r.bottom, ny_)};
    return true;
}

void BroadPhase::build(const std::vector<Instance*>& list, size_t n, size_t movers,
                       double room_w, double room_h, const std::vector<uint8_t>* wanted) {
    n_ = n;
    if (wanted) wanted_.assign(wanted->begin(), wanted->begin() + static_cast<std::ptrdiff_t>(n));
    else wanted_.assign(n, 1);
    const bool grid = movers * n >= kGridFrom;
    nx_ = grid ? cells_across(room_w) : 1;
    ny_ = grid ? cells_across(room_h) : 1;
    boxes_.resize(n);
    taken_.assign(n, 0);
    listed_.assign(n, 0);
    anywhere_.clear();
    entries_.clear();
    entry_boxes_.clear();
    if (seen_.size() < n) seen_.resize(n, 0);
    start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);

    cells_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Instance* p = list[i];
        if (!wanted_[i] || !p->has_mask()) continue;
        // Made in place: a box copied from the call's return costs more than
        // the call (its four edges are stored one by one and read two by two).
        ::new (static_cast<void*>(&boxes_[i])) Rect(p->bbox());
        if (!finite(boxes_[i])) {
            listed_[i] = 1;
            anywhere_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        taken_[i] = 1;
        if (!grid) {  // one cell: every box in creation order
            entries_.push_back(static_cast<uint32_t>(i));
            entry_boxes_.push_back(boxes_[i]);
            continue;
        }
        Cells& c = cells_[i];
        cells_of(boxes_[i], c);
        for (int cy = c.y0; cy <= c.y1; ++cy)
            for (int cx = c.x0; cx <= c.x1; ++cx) ++start_[static_cast<size_t>(cy) * nx_ + cx + 1];
    }
    if (!grid) {
        start_[1] = static_cast<uint32_t>(entries_.size());
        return;
    }
    // Counted, then placed: each cell's indices end up in creation order.
    for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    entries_.resize(start_.back());
    entry_boxes_.resize(start_.back());
    std::vector<uint32_t>& fill = scratch_;
    fill.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (!taken_[i]) continue;
        const Cells& c = cells_[i];
        for (int cy = c.y0; cy <= c.y1; ++cy)
            for (int cx = c.x0; cx <= c.x1; ++cx) {
                const uint32_t at = fill[static_cast<size_t>(cy) * nx_ + cx]++;
                entries_[at] = static_cast<uint32_t>(i);
                entry_boxes_[at] = boxes_[i];
            }
    }
}

void BroadPhase::refresh(const std::vector<Instance*>& list) {
    for (size_t i = 0; i < n_; ++i) {
        if (listed_[i] || !wanted_[i]) continue;
        const Instance* p = list[i];
        const bool masked = p->has_mask();
        if (masked == static_cast<bool>(taken_[i]) && (!masked || same(p->bbox(), boxes_[i])))
            continue;
        listed_[i] = 1;
        anywhere_.push_back(static_cast<uint32_t>(i));
    }
}

void BroadPhase::add(uint32_t index, std::vector<uint32_t>& out) {
    if (seen_[index] == lookup_) return;
    seen_[index] = lookup_;
    out.push_back(index);
}

void BroadPhase::near(size_t self, const Rect& box, std::vector<uint32_t>& out) {
    out.clear();
    if (++lookup_ == 0) {  // the counter went round: forget every mark
        std::fill(seen_.begin(), seen_.end(), 0);
        lookup_ = 1;
    }
    if (self < n_) seen_[self] = lookup_;
    Cells c;
    if (!cells_of(box, c)) {
        // A box with no place in the grid is tested against everything.
        for (size_t i = 0; i < n_; ++i)
            if (wanted_[i]) add(static_cast<uint32_t>(i), out);
        return;
    }
    for (int cy = c.y0; cy <= c.y1; ++cy)
        for (int cx = c.x0; cx <= c.x1; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * nx_ + cx;
            for (uint32_t k = start_[cell]; k < start_[cell + 1]; ++k) {
                // Boxes that do not overlap never meet, whatever their shapes.
                if (entry_boxes_[k].overlaps(box)) add(entries_[k], out);
            }
        }
    for (uint32_t i : anywhere_) add(i, out);
    std::sort(out.begin(), out.end());
}

}  // namespace eng
