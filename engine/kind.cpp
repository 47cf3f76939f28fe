/*
 * Keeps the process-wide list of object kinds and answers questions about their family tree. A
 * KindRegistrar adds each kind by name, find_kind scans that list, and handles() walks a kind's
 * resolved collision list, asking is() on the other kind so that a handler for a parent also
 * catches its descendants.
 */
#include "engine/kind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// A function-local static is built on first call, so registrars running during static
// initialisation in other source files find it ready.
std::vector<const Kind*>& registry() {
    static std::vector<const Kind*> r;
    return r;
}
}  // namespace

Kind::Kind(const char* n, const Kind* p, Instance* (*m)(), std::initializer_list<KindFn> c)
    : name(n), parent(p), make(m), collision_fns_(c) {}

bool Kind::is(const Kind* k) const {
    for (const Kind* c = this; c; c = c->parent)
        if (c == k) return true;
    return false;
}

const std::vector<const Kind*>& Kind::collisions() const {
    // Resolved on first use: kinds name each other in both directions, so the
    // lists cannot be built while the kinds themselves are being made.
    if (!resolved_) {
        resolved_ = true;
        if (parent) collisions_ = parent->collisions();
        // Own entries follow the inherited ones.
        for (KindFn fn : collision_fns_) collisions_.push_back(&fn());
    }
    return collisions_;
}

bool Kind::handles(const Kind* other) const {
    for (const Kind* k : collisions())
        if (other->is(k)) return true;
    return false;
}

const Kind* find_kind(std::string_view name) {
    for (const Kind* k : registry())
        if (k->name == name) return k;
    return nullptr;
}

const std::vector<const Kind*>& all_kinds() { return registry(); }

KindRegistrar::KindRegistrar(KindFn fn) {
    const Kind* k = &fn();
    if (find_kind(k->name)) {
        std::fprintf(stderr, "cubo: object kind '%s' is registered twice\n", k->name.c_str());
        std::abort();
    }
    registry().push_back(k);
}

}  // namespace eng
