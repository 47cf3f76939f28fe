// The world: its making and ending, the instances it makes and destroys
// (their indexes are the store's) and its random numbers.
#include "engine/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/drawing/draw.h"

namespace eng {

World* detail::the_world = nullptr;

namespace {
// The world's owner; world() reads it through the plain pointer, which never
// outlives it.
struct WorldHolder {
    std::unique_ptr<World> w;
    ~WorldHolder() { reset(nullptr); }
    void reset(std::unique_ptr<World> next) {
        w.reset();  // its own ending still sees itself as the world
        w = std::move(next);
        detail::the_world = w.get();
    }
} g_world;
}  // namespace

World& detail::make_world() {
    if (!g_world.w) g_world.reset(std::make_unique<World>());
    return *g_world.w;
}

void reset_world() { g_world.reset(std::make_unique<World>()); }

World::World() {
    seed(0x5eed);
    new_frame(320, 180);
}

World::~World() {
    for (Instance* p : store_.list()) release_surfaces(*p);
    store_.restore({}, store_.next_id(), store_.next_order());  // freed while the world stands
}
// ---------------------------------------------------------------- instances

Instance* World::create(const Kind& k, double x, double y) { return create(k, x, y, nullptr); }

Instance* World::create(const Kind& k, double x, double y,
                        const std::function<void(Instance&)>& init) {
    Instance* p = k.blank();
    if (!p) {
        // A family's parent that is no member of its table stands for its
        // members only; code that makes one has named the wrong kind.
        std::fprintf(stderr, "cubo: object kind '%s' cannot be created by itself\n", k.name.c_str());
        std::abort();
    }
    store_.create(p, k);
    p->x = p->xstart = p->xprevious = x;
    p->y = p->ystart = p->yprevious = y;
    // Held in the list while its creation runs, so a kind that destroys itself
    // there is still there when the caller gets it back.
    ++iterating_;
    {
        Acting as(*this, p);
        if (init) init(*p);
        p->on_create();
    }
    --iterating_;
    return p;
}

void World::destroy(Instance* i) {
    if (!i || !store_.destroy(i)) return;  // no further event from here on
    Acting as(*this, i);
    i->on_destroy();
    // Freed at the next safe point (a phase's end), never under a caller's feet.
}

Instance* World::find(int id) const {
    Instance* p = find_any(id);
    return (p && p->active()) ? p : nullptr;
}

size_t World::live_count() const {
    size_t n = 0;
    for (Instance* p : store_.list()) n += p->active() ? 1 : 0;
    return n;
}

void World::sweep() {
    if (iterating_ > 0) return;
    store_.sweep([this](Instance& p) { release_surfaces(p); });
}

void World::own_surface(int surface_id, const Instance* owner) {
    if (owner && surface_id >= 0) surfaces_of_[owner->id].push_back(surface_id);
}

// Surfaces the owner freed itself are gone already; freeing them again is harmless.
void World::release_surfaces(const Instance& i) {
    auto it = surfaces_of_.find(i.id);
    if (it == surfaces_of_.end()) return;
    for (int id : it->second) draw::surface_free(id);
    surfaces_of_.erase(it);
}

void World::deactivate(Instance* i) {
    if (i) store_.set_active(i, false);
}
void World::activate(Instance* i) {
    if (i) store_.set_active(i, true);
}
void World::deactivate_all_except(std::initializer_list<const Kind*> keep) {
    for (Instance* p : store_.list()) {
        bool kept = false;
        for (const Kind* k : keep) kept = kept || p->is(k);
        if (!kept) store_.set_active(p, false);
    }
}
void World::activate_all() {
    for (Instance* p : store_.list()) store_.set_active(p, true);
}
void World::deactivate_all(const Instance* except) {
    for (Instance* p : store_.list())
        if (p != except) store_.set_active(p, false);
}
void World::deactivate_kind(const Kind* k) {
    for (Instance* p : store_.list())
        if (p->is(k)) store_.set_active(p, false);
}
void World::activate_kind(const Kind* k) {
    for (Instance* p : store_.list())
        if (p->is(k)) store_.set_active(p, true);
}

// ---------------------------------------------------------------- random

void World::seed(uint64_t s) { rng_ = s ? s : 1; }

double World::random(double n) {
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 2685821657736338717ULL;
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0) * n;
}
int World::irandom(int n) { return static_cast<int>(std::floor(random(n + 1))); }
double World::random_range(double a, double b) { return a + random(b - a); }

}  // namespace eng
