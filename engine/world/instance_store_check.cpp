// InstanceStore::check: the indexes kept beside the list of instances, each
// made again from the list and compared with the one kept.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/world/instance_store.h"

namespace eng {

namespace {

std::string who(const Instance& i) { return i.kind_of().name + " " + std::to_string(i.id); }

}  // namespace

std::vector<std::string> InstanceStore::check() const {
    std::vector<std::string> wrong;
    auto listed = [](const std::vector<Instance*>& v, const Instance* p) {
        return std::find(v.begin(), v.end(), p) != v.end();
    };

    // The list itself stands in creation order.
    if (!std::is_sorted(list_.begin(), list_.end(), older)) wrong.push_back("the list is out of creation order");

    // The ids.
    if (by_id_.size() != list_.size())
        wrong.push_back("the id map holds " + std::to_string(by_id_.size()) + " for a list of " +
                        std::to_string(list_.size()));
    for (const Instance* p : list_) {
        const auto it = by_id_.find(p->id);
        if (it == by_id_.end() || it->second != p) wrong.push_back(who(*p) + " is not under its id");
    }

    // The awake: in creation order, each marked so, every one marked so among
    // them or among the woken; one asleep stands still (a write that could
    // move it would have woken it). Where it stands in the drawing order is
    // left to that order, which looks at everyone again once it was forgotten
    // (after a depth that is no number, or a restore).
    if (!std::is_sorted(awake_.begin(), awake_.end(), older)) wrong.push_back("the awake are out of order");
    for (const Instance* p : awake_)
        if (!p->awake_) wrong.push_back(who(*p) + " is among the awake, marked asleep");
    for (const Instance* p : woken_)
        if (!p->awake_) wrong.push_back(who(*p) + " is among the woken, marked asleep");
    for (const Instance* p : list_) {
        if (p->awake_ && !listed(awake_, p) && !listed(woken_, p))
            wrong.push_back(who(*p) + " is marked awake and in neither list");
        if (!p->awake_ && !p->destroyed_ && draw_order_.placed_as_is(*p) && !still(*p))
            wrong.push_back(who(*p) + " sleeps but would change");
    }

    // The lists by event.
    for (size_t h = 0; h < kHandlerLists; ++h) {
        std::vector<Instance*> want;
        for (Instance* p : list_)
            if (p->handlers_ & (1u << h)) want.push_back(p);
        if (want != handling_[h]) wrong.push_back("the list of handler " + std::to_string(h) + " differs");
    }

    // The counts by kind, each also counted for its parents.
    std::unordered_map<const Kind*, int> held;
    for (const Instance* p : list_)
        for (const Kind* k = &p->kind_of(); k; k = k->parent) ++held[k];
    for (const auto& [k, n] : held_)
        if (n != (held.count(k) ? held.at(k) : 0))
            wrong.push_back("the count of " + k->name + " is " + std::to_string(n));
    for (const auto& [k, n] : held)
        if (!held_.count(k)) wrong.push_back("the count of " + k->name + " is missing");

    // The firsts kept are the first live instances of their kinds.
    for (const auto& [k, kept] : firsts_) {
        const Instance* first = nullptr;
        for (const Instance* p : list_)
            if (p->active() && p->is(k)) {
                first = p;
                break;
            }
        if (kept != first) wrong.push_back("the first " + k->name + " kept is not the first");
    }

    // The meetable, while listed: in creation order, holding every instance
    // with collision handlers and every one such a kind may meet.
    if (meetable_listed_) {
        if (!std::is_sorted(meetable_.begin(), meetable_.end(), older))
            wrong.push_back("the meetable are out of order");
        for (Instance* p : list_) {
            if (p->destroyed_) continue;
            if (p->collides_ &&
                std::find(mover_kinds_.begin(), mover_kinds_.end(), p->kind_) == mover_kinds_.end())
                wrong.push_back(who(*p) + " meets others, and its kind is no mover's");
            if ((p->collides_ || meets_a_mover(p->kind_)) && !listed(meetable_, p))
                wrong.push_back(who(*p) + " is not among the meetable");
        }
    }

    // Those destroyed wait among the doomed, while they are listed.
    if (doomed_listed_)
        for (Instance* p : list_)
            if (p->destroyed_ && !listed(doomed_, p)) wrong.push_back(who(*p) + " is destroyed and not doomed");
    return wrong;
}

}  // namespace eng
