#include "engine/world/instance_store.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace eng {

namespace {
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
}  // namespace

InstanceStore::~InstanceStore() {
    for (Instance* p : list_) delete p;
}

// ---------------------------------------------------------------- the changes

void InstanceStore::create(Instance* p, const Kind& k) {
    p->id = next_id_++;
    p->order_ = next_order_++;
    p->handlers_ = k.handlers;
    p->kind_ = &p->kind_of();  // a family member's, not the family's
    p->collides_ = !k.collisions().empty();
    list_.push_back(p);
    by_id_[p->id] = p;
    p->awake_ = true;
    awake_.push_back(p);  // the newest: its place is the last
    // The newest instance comes last, so it is the first of its kinds only
    // where there was none.
    for (auto& [kind, inst] : firsts_)
        if (!inst && p->is(kind)) inst = p;
    count_held(*p, 1);
    list_handlers(p);
    note_meetable(p);
}

bool InstanceStore::destroy(Instance* p) {
    if (p->destroyed_) return false;
    p->destroyed_ = swept_away_ = true;
    doomed_.push_back(p);
    forget_first(p);
    return true;
}

void InstanceStore::set_active(Instance* p, bool on) {
    p->active_ = on;
    p->wake();
    if (on)
        // It may stand before the first of any of its kinds.
        std::erase_if(firsts_, [p](const auto& e) { return p->is(e.first); });
    else
        forget_first(p);
}

void InstanceStore::wake_all() {
    woken_.clear();
    awake_.assign(list_.begin(), list_.end());
    for (Instance* p : list_) p->awake_ = true;
}

void InstanceStore::sweep(const std::function<void(Instance&)>& going) {
    if (!swept_away_) return;
    swept_away_ = false;
    // The gone ones, in creation order, as the lists hold them.
    std::vector<Instance*>& gone = gone_;
    gone.clear();
    uint32_t lists = 0;  // only the lists of the handlers they had can hold them
    if (doomed_listed_) {
        gone.swap(doomed_);
        std::sort(gone.begin(), gone.end(), older);
        for (const Instance* p : gone) lists |= p->handlers_;
        take_out_listed(list_, gone, [](const Instance*) { return true; });
        for (size_t h = 0; h < kHandlerLists; ++h)
            if (lists & (1u << h))
                take_out_listed(handling_[h], gone, [h](const Instance* p) { return (p->handlers_ >> h) & 1u; });
    } else {
        auto kept = std::remove_if(list_.begin(), list_.end(), [&](Instance* p) {
            if (!p->destroyed_) return false;
            lists |= p->handlers_;
            gone.push_back(p);
            return true;
        });
        list_.erase(kept, list_.end());
        for (size_t h = 0; h < kHandlerLists; ++h)
            if (lists & (1u << h))
                std::erase_if(handling_[h], [](const Instance* p) { return p->destroyed_; });
        doomed_.clear();
        doomed_listed_ = true;
    }
    if (!gone.empty()) {
        std::erase_if(meetable_, [](const Instance* p) { return p->destroyed_; });
        std::erase_if(awake_, [](const Instance* p) { return p->destroyed_; });
        std::erase_if(woken_, [](const Instance* p) { return p->destroyed_; });
    }
    for (Instance* p : gone) {
        draw_order_.drop(p);
        by_id_.erase(p->id);
        count_held(*p, -1);
        going(*p);
        delete p;
    }
}

void InstanceStore::restore(const std::vector<std::unique_ptr<Instance>>& saved, int next_id,
                            uint64_t next_order) {
    for (Instance* p : list_) delete p;
    list_.clear();
    list_.reserve(saved.size());
    for (const auto& p : saved) list_.push_back(p->clone_instance());
    firsts_.clear();
    by_id_.clear();
    held_.clear();
    for (std::vector<Instance*>& l : handling_) l.clear();
    draw_order_.forget();
    meetable_listed_ = false;
    meetable_.clear();
    for (Instance* p : list_) {
        by_id_[p->id] = p;
        count_held(*p, 1);
        list_handlers(p);
    }
    wake_all();  // the copies carry the marks of the run they were taken from
    // Any of them destroyed and not yet swept away goes at the next sweep,
    // as in the run it was taken from; it is found by looking.
    doomed_.clear();
    swept_away_ = std::any_of(list_.begin(), list_.end(), [](const Instance* p) { return p->destroyed_; });
    doomed_listed_ = !swept_away_;
    next_id_ = next_id;
    next_order_ = next_order;
}

// Takes the gone ones that `holds` says `v` holds out of it: both stand in
// creation order, so each is looked for from where the last was found, and
// the stretches between them are moved down.
template <class Holds>
void InstanceStore::take_out_listed(std::vector<Instance*>& v, const std::vector<Instance*>& gone, Holds holds) {
    size_t out = 0, from = 0;
    for (Instance* g : gone) {
        if (!holds(g)) continue;
        const size_t at = static_cast<size_t>(
            std::find(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), g) - v.begin());
        if (at == v.size()) continue;  // not there after all
        std::copy(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(at),
                  v.begin() + static_cast<std::ptrdiff_t>(out));
        out += at - from;
        from = at + 1;
    }
    std::copy(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), v.begin() + static_cast<std::ptrdiff_t>(out));
    v.resize(out + (v.size() - from));
}

void InstanceStore::count_held(const Instance& i, int by) {
    for (const Kind* k = &i.kind_of(); k; k = k->parent) held_[k] += by;
}

void InstanceStore::list_handlers(Instance* p) {
    for (size_t h = 0; h < kHandlerLists; ++h)
        if (p->handlers_ & (1u << h)) handling_[h].push_back(p);
}

// ---------------------------------------------------------------- the awake

size_t InstanceStore::gather_woken(const Instance* before) {
    if (woken_.empty()) return 0;
    std::sort(woken_.begin(), woken_.end(), older);
    const size_t n = before ? static_cast<size_t>(std::lower_bound(woken_.begin(), woken_.end(),
                                                                   before, older) -
                                                  woken_.begin())
                            : 0;
    awake_scratch_.clear();
    std::merge(awake_.begin(), awake_.end(), woken_.begin(), woken_.end(),
               std::back_inserter(awake_scratch_), older);
    awake_.swap(awake_scratch_);
    woken_.clear();
    return n;
}

bool InstanceStore::still(const Instance& i) const {
    if (i.destroyed_ || !draw_order_.placed_as_is(i)) return false;
    if (!i.active_) return true;  // nothing looks at it until it is woken again
    if (i.alarm.maybe_counting_) return false;
    // The next move would leave it where it stands, and the next animation
    // its image as it is.
    const double x = i.x.v_, y = i.y.v_, h = i.hspeed.v_, v = i.vspeed.v_;
    if (!same_bits(i.xprevious.v_, x) || !same_bits(i.yprevious.v_, y) || !same_bits(x + h, x) ||
        !same_bits(y + v, y) || i.gravity.v_ != 0 || (i.friction.v_ != 0 && (h != 0 || v != 0)))
        return false;
    const double next = i.frame.v_ + i.frame_speed.v_;
    if (next >= 0 && next < 1 && same_bits(next, i.frame.v_)) return true;
    // No image to animate, or one standing on a frame it has. The sprite
    // is watched too, so its count holds while it sleeps.
    const int nf = i.frame_count();
    return nf <= 0 || (same_bits(next, i.frame.v_) && next >= 0 && next < nf);
}

const DrawOrder::Lists& InstanceStore::order_to_draw() {
    gather_woken();
    const DrawOrder::Lists& order = draw_order_.update(awake_, list_);
    size_t kept = 0;
    for (Instance* p : awake_) {
        if (still(*p)) {
            p->awake_ = false;
            continue;
        }
        awake_[kept++] = p;
    }
    awake_.resize(kept);
    return order;
}

// ---------------------------------------------------------------- reads

Instance* InstanceStore::find_any(int id) const {
    auto it = by_id_.find(id);
    return (it == by_id_.end() || it->second->destroyed_) ? nullptr : it->second;
}

bool InstanceStore::may_hold(const Kind* k) const {
    const auto it = held_.find(k);
    return it != held_.end() && it->second > 0;
}

Instance* InstanceStore::look_up_first(const Kind* k) const {
    for (size_t e = 0; e < firsts_.size(); ++e)
        if (firsts_[e].first == k) {
            k->first_hint = e;
            return firsts_[e].second;
        }
    Instance* found = nullptr;
    for (Instance* p : list_)
        if (p->active() && p->is(k)) {
            found = p;
            break;
        }
    k->first_hint = firsts_.size();
    firsts_.emplace_back(k, found);
    return found;
}

void InstanceStore::forget_first(const Instance* i) {
    std::erase_if(firsts_, [i](const auto& e) { return e.second == i; });
}

// ---------------------------------------------------------------- the meetable

const std::vector<Instance*>& InstanceStore::meetable() {
    if (!meetable_listed_) list_meetable();
    return meetable_;
}

void InstanceStore::list_meetable() {
    const size_t n = list_.size();
    mover_kinds_.clear();
    for (size_t a = 0; a < n; ++a)
        if (list_[a]->collides_) {
            const Kind* k = list_[a]->kind_;
            if (std::find(mover_kinds_.begin(), mover_kinds_.end(), k) == mover_kinds_.end())
                mover_kinds_.push_back(k);
        }
    meetable_.clear();
    const Kind* last = nullptr;
    bool last_met = false;
    for (size_t j = 0; j < n; ++j) {
        Instance* p = list_[j];
        const Kind* k = p->kind_;
        if (k != last) {
            last = k;
            last_met = meets_a_mover(k);
        }
        if (p->collides_ || last_met) meetable_.push_back(p);
    }
    meetable_listed_ = true;
}

bool InstanceStore::meets_a_mover(const Kind* k) const {
    for (const Kind* m : mover_kinds_)
        if (m->handles(k)) return true;
    return false;
}

void InstanceStore::note_meetable(Instance* p) {
    if (!meetable_listed_) return;
    if (p->collides_ &&
        std::find(mover_kinds_.begin(), mover_kinds_.end(), p->kind_) == mover_kinds_.end()) {
        meetable_listed_ = false;  // a kind that meets others: listed again from the start
        return;
    }
    if (p->collides_ || meets_a_mover(p->kind_)) meetable_.push_back(p);
}

}  // namespace eng
