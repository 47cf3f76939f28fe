#include "engine/draw_order.h"

#include <algorithm>
#include <cmath>

namespace eng {

const DrawOrder::Lists& DrawOrder::update(const std::vector<Instance*>& list) {
    places_.clear();
    bool odd = false;
    for (Instance* p : list)
        if (p->active() && p->visible) {
            places_.push_back({p->depth, p->order_, p});
            odd |= std::isnan(p->depth);
        }
    if (!odd && !last_odd_ && places_ == last_) return lists_;
    if (odd) {
        // A depth that is no number keeps the placing the stable sort gives
        // it in creation order; the next frame starts afresh.
        std::vector<Place> by_depth = places_;
        std::stable_sort(by_depth.begin(), by_depth.end(),
                         [](const Place& a, const Place& b) { return a.depth > b.depth; });
        lists_.all.clear();
        for (const Place& pl : by_depth) lists_.all.push_back(pl.p);
        sorted_.clear();
    } else {
        if (last_odd_) sort_all();
        else put_right();
        lists_.all.resize(sorted_.size());
        for (size_t k = 0; k < sorted_.size(); ++k) lists_.all[k] = places_[sorted_[k]].p;
    }
    lists_.draw_end.clear();
    lists_.draw_gui.clear();
    for (Instance* p : lists_.all) {
        if (p->handlers_ & DrawEndHandler) [[unlikely]] lists_.draw_end.push_back(p);
        if (p->handlers_ & DrawGuiHandler) [[unlikely]] lists_.draw_gui.push_back(p);
    }
    last_odd_ = odd;
    last_.swap(places_);
    last_sorted_.swap(sorted_);
    return lists_;
}

void DrawOrder::sort_all() {
    sorted_.resize(places_.size());
    for (uint32_t k = 0; k < sorted_.size(); ++k) sorted_[k] = k;
    std::sort(sorted_.begin(), sorted_.end(),
              [&](uint32_t a, uint32_t b) { return before(places_[a], places_[b]); });
}

// Both frames list their places in creation order, so one walk over the two
// finds each instance that stands at the depth it had; the rest are sorted
// alone and merged with them.
void DrawOrder::put_right() {
    const uint32_t n = static_cast<uint32_t>(places_.size());
    const uint32_t m = static_cast<uint32_t>(last_.size());
    const Place* now = places_.data();
    const Place* was = last_.data();
    now_at_.resize(m);
    moved_.resize(n);
    int32_t* at = now_at_.data();
    uint32_t moved = 0, j = 0;
    for (uint32_t i = 0; i < n; ++i) {
        while (j < m && was[j].order < now[i].order) at[j++] = -1;
        if (j < m && was[j].order == now[i].order && was[j].depth == now[i].depth)
            at[j++] = static_cast<int32_t>(i);
        else
            moved_[moved++] = i;
    }
    for (; j < m; ++j) at[j] = -1;
    auto by_place = [now](uint32_t a, uint32_t b) { return before(now[a], now[b]); };
    std::sort(moved_.begin(), moved_.begin() + moved, by_place);
    // The kept ones in their last order, with the moved ones merged in.
    sorted_.resize(n);
    uint32_t* out = sorted_.data();
    uint32_t k = 0;
    for (const uint32_t w : last_sorted_) {
        if (at[w] < 0) continue;
        const uint32_t kept = static_cast<uint32_t>(at[w]);
        while (k < moved && before(now[moved_[k]], now[kept])) *out++ = moved_[k++];
        *out++ = kept;
    }
    while (k < moved) *out++ = moved_[k++];
}

}  // namespace eng
