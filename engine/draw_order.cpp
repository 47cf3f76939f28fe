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
        lists_.all.clear();
        for (uint32_t k : sorted_) lists_.all.push_back(places_[k].p);
    }
    lists_.draw_end.clear();
    lists_.draw_gui.clear();
    for (Instance* p : lists_.all) {
        if (p->handlers_ & DrawEndHandler) lists_.draw_end.push_back(p);
        if (p->handlers_ & DrawGuiHandler) lists_.draw_gui.push_back(p);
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
    now_at_.assign(last_.size(), -1);
    moved_.clear();
    size_t j = 0;
    for (uint32_t i = 0; i < places_.size(); ++i) {
        const Place& now = places_[i];
        while (j < last_.size() && last_[j].order < now.order) ++j;
        if (j < last_.size() && last_[j].order == now.order && last_[j].depth == now.depth)
            now_at_[j++] = static_cast<int32_t>(i);
        else
            moved_.push_back(i);
    }
    auto by_place = [&](uint32_t a, uint32_t b) { return before(places_[a], places_[b]); };
    std::sort(moved_.begin(), moved_.end(), by_place);
    kept_.clear();
    for (uint32_t k : last_sorted_)
        if (now_at_[k] >= 0) kept_.push_back(static_cast<uint32_t>(now_at_[k]));
    sorted_.resize(places_.size());
    std::merge(kept_.begin(), kept_.end(), moved_.begin(), moved_.end(), sorted_.begin(), by_place);
}

}  // namespace eng
