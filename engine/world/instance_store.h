#pragma once
// The instances of the run, in creation order, and every index the step loop
// keeps beside their list: the ids, the awake and the woken, the lists by
// event, the counts by kind, the firsts, the meetable, those to be swept and
// the drawing order. Only the store changes them, when an instance is made,
// destroyed, woken (a write, its activation) or swept away and when the whole
// list is restored, so none of them can fall out of step with the list;
// `check` makes each again from the list and says where one differs.
//
// Handlers never run here: the world runs the creation and destruction
// handlers around these calls.
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/world/draw_order.h"
#include "engine/world/instance.h"

namespace eng {

class InstanceStore {
public:
    // For each handler bit, one list of the instances whose kind has it.
    static constexpr size_t kHandlerLists = 15;
    static_assert(SystemEventHandler == 1u << (kHandlerLists - 1));

    InstanceStore() = default;
    InstanceStore(const InstanceStore&) = delete;
    InstanceStore& operator=(const InstanceStore&) = delete;
    ~InstanceStore();

    // --- the changes ---
    // A new instance of `k` (a family's member made as its family) joins,
    // last in creation order, with the next id: awake, in every list its
    // kind's handlers name.
    void create(Instance* p, const Kind& k);
    // Marks `p` destroyed: it leaves the firsts now and everything else at
    // the next sweep. False when it was destroyed already.
    bool destroy(Instance* p);
    // A write may have changed `p`: the next walk looks at it again.
    void wake(Instance* p) {
        if (p->awake_) return;
        p->awake_ = true;
        woken_.push_back(p);
    }
    // Activation changes what the firsts answer, and wakes it.
    void set_active(Instance* p, bool on);
    void wake_all();
    // Takes the destroyed out of every index and frees them, `going` told of
    // each first. Nothing happens when none waits.
    void sweep(const std::function<void(Instance&)>& going);
    // Frees every instance, without events, and lists copies of `saved`
    // (creation order) in their place, every index made again from them;
    // the ids and orders go on from those given.
    void restore(const std::vector<std::unique_ptr<Instance>>& saved, int next_id, uint64_t next_order);

    // --- the walks' own order of the awake ---
    // Puts the woken in their places among the awake; returns how many of
    // them now stand before `before` (nullptr: none asked).
    size_t gather_woken(const Instance* before = nullptr);
    // One walk over the awake present at its start, in creation order; one
    // that `f` wakes is looked at in its turn.
    template <class F>
    void walk_awake(F&& f) {
        gather_woken();
        size_t end = awake_.size();  // those made during the walk come after
        for (size_t k = 0; k < end; ++k) {
            Instance* p = awake_[k];
            f(*p);
            if (!woken_.empty()) {
                end += woken_.size();
                k += gather_woken(p);
            }
        }
    }
    // The awake, woken ones gathered (the motion walks them; no handler runs).
    const std::vector<Instance*>& awake() {
        gather_woken();
        return awake_;
    }
    // The drawing order of this frame; every walk of the step is done, so
    // those it left as they were sleep until a write wakes them.
    const DrawOrder::Lists& order_to_draw();

    // --- reads ---
    const std::vector<Instance*>& list() const { return list_; }
    const std::vector<Instance*>& handling(Handler h) const {
        return handling_[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(h)))];
    }
    Instance* find_any(int id) const;  // destroyed ones are not found
    // The first live instance of k or of a kind descending from it.
    Instance* first_of(const Kind* k) const {
        // Asked every step, so where the kind's answer stood last is tried first.
        const size_t h = k->first_hint;
        if (h < firsts_.size() && firsts_[h].first == k) [[likely]] return firsts_[h].second;
        return look_up_first(k);
    }
    // False when the list holds no instance of k or of a kind descending
    // from it, in any state.
    bool may_hold(const Kind* k) const;
    // The instances some mover's kind may meet, in creation order (listed
    // again when a mover of a new kind came).
    const std::vector<Instance*>& meetable();
    int next_id() const { return next_id_; }
    uint64_t next_order() const { return next_order_; }
    // A destroyed instance waits for the sweep.
    bool waits_for_sweep() const { return swept_away_; }

    // Every index made again from the list and compared with the one kept:
    // what differs, one line each; nothing when all agree.
    std::vector<std::string> check() const;

private:
    static bool older(const Instance* a, const Instance* b) { return a->order_ < b->order_; }
    bool still(const Instance& i) const;  // the walks would leave it as it is
    Instance* look_up_first(const Kind* k) const;
    void forget_first(const Instance* i);  // i is no longer the first of anything
    void count_held(const Instance& i, int by);
    void list_handlers(Instance* p);
    void list_meetable();
    void note_meetable(Instance* p);
    bool meets_a_mover(const Kind* k) const;
    template <class Holds>
    static void take_out_listed(std::vector<Instance*>& v, const std::vector<Instance*>& gone, Holds holds);

    std::vector<Instance*> list_;  // creation order; owned
    std::unordered_map<int, Instance*> by_id_;
    int next_id_ = 100001;
    uint64_t next_order_ = 1;
    // The instances a write may have changed since the step last found them
    // still (see Watch), in creation order: the walks of the motion, the
    // animation, the alarms and the drawing order look only at these. One
    // made joins at once; one woken waits in `woken_` until the next walk
    // (or the next handler of a walk) puts it in its place.
    std::vector<Instance*> awake_;
    std::vector<Instance*> woken_;          // in no order
    std::vector<Instance*> awake_scratch_;  // kept for its capacity
    mutable std::vector<std::pair<const Kind*, Instance*>> firsts_;  // see first_of
    // How many instances of each kind the list holds, each also counted for
    // every parent of its kind (see may_hold).
    std::unordered_map<const Kind*, int> held_;
    // For each handler, the instances whose kind has it, in creation order:
    // a phase walks only these (most instances handle few events).
    std::array<std::vector<Instance*>, kHandlerLists> handling_;
    // The meetable, kept from step to step: an instance made joins at once,
    // one swept away leaves; a mover of a kind not yet among `mover_kinds_`
    // has them listed again. It may hold some that no mover meets any more:
    // the pairs are tested one by one all the same.
    std::vector<Instance*> meetable_;
    std::vector<const Kind*> mover_kinds_;  // every kind with collision handlers present
    bool meetable_listed_ = false;
    // Those destroyed since the last sweep, when every one of them is there
    // (not after a restore that brought back one destroyed); otherwise the
    // sweep looks at every instance.
    bool swept_away_ = false;
    std::vector<Instance*> doomed_;
    bool doomed_listed_ = true;
    std::vector<Instance*> gone_;  // the sweep's, kept for its capacity
    DrawOrder draw_order_;
};

}  // namespace eng
