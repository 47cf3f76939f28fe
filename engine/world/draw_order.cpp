/*
 * Keeps the drawing order of the active, visible instances between frames and repairs it rather
 * than sorting anew. `update` gathers what changed in `moved_`, leaves a null hole in `lists_.all`
 * where a placed one stood, then closes the holes and merges the sorted newcomers in. An instance
 * counts as placed while its `drawn_by_` equals `mark_`, so taking a new mark voids every earlier
 * placing at once. `all` and `draws` must stay in step, place for place.
 */
#include "engine/world/draw_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Counted up before use, so the first mark is 1 and a `drawn_by_` of 0 means placed nowhere.
uint64_t g_marks = 0;  // the last mark given, by any order
constexpr uint32_t kPicked = DrawEndHandler | DrawGuiHandler;
}  // namespace

DrawOrder::DrawOrder() { forget(); }

void DrawOrder::forget() {
    mark_ = ++g_marks;
    unmarked_ = false;
    fresh_ = true;
    holes_ = 0;
    handlers_out_ = false;
    lists_.all.clear();
    lists_.draw_end.clear();
    lists_.draw_gui.clear();
    lists_.draws.clear();
}

size_t DrawOrder::Lists::next_drawer(size_t k) const {
    const size_t n = draws.size();
    if constexpr (std::endian::native == std::endian::little)
        for (; k + 8 <= n; k += 8) {
            // Eight places are tested at once. The first byte in memory is the lowest of the word,
            // so bytes 0, 0, 1 give 0x10000: 16 trailing zero bits, divided by 8, is place k + 2.
            uint64_t w;
            std::memcpy(&w, &draws[k], sizeof w);
            if (w) return k + static_cast<size_t>(std::countr_zero(w)) / 8;
        }
    while (k < n && !draws[k]) ++k;
    return k;
}

// Searches by address, because the depth may no longer be the one it was placed by. The null keeps
// `draws` in step until `close_holes`.
void DrawOrder::take_out(const Instance* p) {
    const auto at = std::find(lists_.all.begin(), lists_.all.end(), p);
    if (at == lists_.all.end()) return;  // a mark is only ever given with a place
    *at = nullptr;
    ++holes_;
    handlers_out_ |= (p->handlers_ & kPicked) != 0;
}

void DrawOrder::drop(const Instance* p) {
    if (p->drawn_by_ == mark_) take_out(p);
}

const DrawOrder::Lists& DrawOrder::update(const std::vector<Instance*>& changed,
                                          const std::vector<Instance*>& list) {
    if (unmarked_) forget();  // the last frame's lists are a stable sort's, placing nobody
    moved_.clear();
    for (Instance* p : fresh_ ? list : changed) {
        const bool wanted = p->active() && p->visible;
        const bool placed = p->drawn_by_ == mark_;
        // A NaN depth equals nothing, so an instance to be drawn with one is never passed over
        // here.
        if (wanted == placed && (!wanted || p->depth == p->drawn_depth_)) continue;
        if (placed) {
            take_out(p);
            p->drawn_by_ = 0;
        }
        // Marks are given only at the merge, so an instance named twice in the input would be
        // queued twice.
        if (wanted) moved_.push_back(p);
    }
    fresh_ = false;
    if (moved_.empty() && holes_ == 0) return lists_;
    bool odd = false;
    for (Instance* p : moved_) {
        odd |= std::isnan(p->depth);
        handlers_out_ |= (p->handlers_ & kPicked) != 0;
    }
    if (odd) {
        // A depth that is no number keeps the placing the stable sort gives
        // it in creation order; the next frame starts afresh.
        forget();
        lists_ = once(list);
        unmarked_ = true;
        return lists_;
    }
    std::vector<Instance*>& all = lists_.all;
    // Must come before the merge: `before` reads the depth of the places it is shown, and a hole
    // is null.
    if (holes_) close_holes();
    holes_ = 0;
    std::vector<uint8_t>& draws = lists_.draws;
    std::sort(moved_.begin(), moved_.end(), before);
    // Each moved one goes before the first kept one it comes before.
    merged_.clear();
    merged_draws_.clear();
    // With kept depths 10, 5, 1 and moved 7, 3: 7 finds place 1 and 10 is copied ahead of it; 3
    // searches from there, finds place 2 and 5 is copied; the tail, 1, follows.
    size_t from = 0;
    for (Instance* p : moved_) {
        p->drawn_by_ = mark_;
        p->drawn_depth_ = p->depth;
        const size_t at = static_cast<size_t>(
            std::partition_point(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
                                 [p](const Instance* k) { return before(k, p); }) -
            all.begin());
        merged_.insert(merged_.end(), all.begin() + static_cast<std::ptrdiff_t>(from),
                       all.begin() + static_cast<std::ptrdiff_t>(at));
        merged_draws_.insert(merged_draws_.end(), draws.begin() + static_cast<std::ptrdiff_t>(from),
                             draws.begin() + static_cast<std::ptrdiff_t>(at));
        merged_.push_back(p);
        merged_draws_.push_back((p->handlers_ & DrawHandler) ? 1 : 0);
        from = at;
    }
    merged_.insert(merged_.end(), all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    merged_draws_.insert(merged_draws_.end(), draws.begin() + static_cast<std::ptrdiff_t>(from),
                         draws.end());
    all.swap(merged_);
    draws.swap(merged_draws_);
    // When nobody with a draw-end or GUI handler came or went, those two lists still hold the same
    // instances in the same order.
    if (handlers_out_) pick_handlers(lists_);
    handlers_out_ = false;
    return lists_;
}

// The few places taken out are closed by moving the stretches between them.
void DrawOrder::close_holes() {
    std::vector<Instance*>& all = lists_.all;
    std::vector<uint8_t>& draws = lists_.draws;
    const auto hole = [&all](size_t from) {
        return static_cast<size_t>(std::find(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
                                             nullptr) -
                                   all.begin());
    };
    size_t out = hole(0);
    // A, null, B, C, null, D: B and C move to place 1, D to place 3, and four remain. Each stretch
    // moves towards the front, so a forward copy may overlap itself.
    for (size_t k = out; k < all.size();) {
        const size_t from = k + 1, to = hole(from);
        std::copy(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to),
                  all.begin() + static_cast<std::ptrdiff_t>(out));
        std::copy(draws.begin() + static_cast<std::ptrdiff_t>(from),
                  draws.begin() + static_cast<std::ptrdiff_t>(to), draws.begin() + static_cast<std::ptrdiff_t>(out));
        out += to - from;
        k = to;
    }
    all.resize(out);
    draws.resize(out);
}

void DrawOrder::pick_handlers(Lists& l) {
    l.draw_end.clear();
    l.draw_gui.clear();
    for (Instance* p : l.all) {
        if (!(p->handlers_ & kPicked)) [[likely]] continue;
        if (p->handlers_ & DrawEndHandler) l.draw_end.push_back(p);
        if (p->handlers_ & DrawGuiHandler) l.draw_gui.push_back(p);
    }
}

DrawOrder::Lists DrawOrder::once(const std::vector<Instance*>& list) {
    Lists l;
    for (Instance* p : list)
        if (p->active() && p->visible) l.all.push_back(p);
    std::stable_sort(l.all.begin(), l.all.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    pick_handlers(l);
    for (const Instance* p : l.all) l.draws.push_back((p->handlers_ & DrawHandler) ? 1 : 0);
    return l;
}

}  // namespace eng
