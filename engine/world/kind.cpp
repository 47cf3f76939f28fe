#include "engine/world/kind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace eng {

namespace {
std::vector<const Kind*>& registry() {
    static std::vector<const Kind*> r;
    return r;
}

// Looked up by name whenever a room is read (every instance of every room at
// start-up), so a walk of the whole registry each time would cost more than
// the reading itself. The names are the kinds' own, which never go.
std::unordered_map<std::string_view, const Kind*>& by_name() {
    static std::unordered_map<std::string_view, const Kind*> m;
    return m;
}
}  // namespace

Kind::Kind(const char* n, const Kind* p, Instance* (*m)(), std::vector<Contact> c, uint32_t h)
    : name(n), parent(p), make(m), handlers(h), contacts_(std::move(c)) {}

Instance* Kind::blank() const {
    if (make) return make();
    if (make_member) return make_member(*this);
    return nullptr;
}

bool Kind::is(const Kind* k) const {
    for (const Kind* c = this; c; c = c->parent)
        if (c == k) return true;
    return false;
}

const std::vector<Kind::Resolved>& Kind::resolved() const {
    // Resolved on first use: kinds name each other in both directions, so the
    // rows cannot be resolved while the kinds themselves are being made. A
    // name no kind bears matches nothing here; the start-up check names it.
    if (!is_resolved_) {
        is_resolved_ = true;
        for (const Contact& c : contacts_) {
            const Kind* other = c.other ? &c.other() : find_kind(c.other_name ? c.other_name : "");
            if (other) resolved_.push_back({other, c.call});
        }
        if (parent) {
            const auto& inherited = parent->resolved();
            resolved_.insert(resolved_.end(), inherited.begin(), inherited.end());
        }
        for (const Resolved& r : resolved_) collisions_.push_back(r.other);
    }
    return resolved_;
}

const std::vector<const Kind*>& Kind::collisions() const {
    resolved();
    return collisions_;
}


ContactFn Kind::answer(const Kind& other) const {
    if (other.index_ < 0) return find_contact(other);
    const size_t at = static_cast<size_t>(other.index_);
    if (at >= answers_.size()) answers_.resize(registry().size());
    Answer& a = answers_[at];
    if (!a.known) a = Answer{true, find_contact(other)};
    return a.call;
}

ContactFn Kind::find_contact(const Kind& other) const {
    for (const Resolved& r : resolved())
        if (other.is(r.other)) return r.call;
    return nullptr;
}

std::vector<std::string> Kind::unknown_contacts() const {
    std::vector<std::string> out;
    for (const Contact& c : contacts_)
        if (!c.other && !find_kind(c.other_name ? c.other_name : "")) out.push_back(c.other_name ? c.other_name : "");
    return out;
}

const Kind* find_kind(std::string_view name) {
    const auto at = by_name().find(name);
    return at == by_name().end() ? nullptr : at->second;
}

const std::vector<const Kind*>& all_kinds() { return registry(); }

KindRegistrar::KindRegistrar(KindFn fn) : KindRegistrar(&fn()) {}

KindRegistrar::KindRegistrar(const Kind* k) {
    if (find_kind(k->name)) {
        std::fprintf(stderr, "cubo: object kind '%s' is registered twice\n", k->name.c_str());
        std::abort();
    }
    // Registered kinds never go, so the place stays theirs.
    k->index_ = static_cast<int>(registry().size());
    registry().push_back(k);
    by_name().emplace(k->name, k);
}

}  // namespace eng
