#include "engine/world/world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/assets/audio.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/drawing/draw.h"
#include "engine/io/input.h"
#include "engine/world/names.h"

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
    for (Instance* p : list_) {
        release_surfaces(*p);
        delete p;
    }
}

// ---------------------------------------------------------------- rooms

void World::add_room(RoomDef def) { rooms_.push_back(std::move(def)); }
void World::clear_rooms() { rooms_.clear(); }

int World::room_index(std::string_view name) const {
    for (size_t i = 0; i < rooms_.size(); ++i)
        if (rooms_[i].name == name) return static_cast<int>(i);
    return -1;
}
bool World::room_exists(std::string_view name) const { return room_index(name) >= 0; }
const RoomDef* World::room_def(std::string_view name) const {
    int i = room_index(name);
    return i < 0 ? nullptr : &rooms_[static_cast<size_t>(i)];
}

void World::start(std::string_view first_room) {
    check_names_or_stop();
    first_room_ = std::string(first_room);
    ended_ = false;
    int idx = first_room.empty() ? 0 : room_index(first_room);
    if (idx < 0 || rooms_.empty()) {
        std::fprintf(stderr, "cubo: no room to start in%s%s\n", first_room.empty() ? "" : ": ",
                     std::string(first_room).c_str());
        return;
    }
    pending_ = Pending::None;
    in_transition_ = true;
    enter_room(idx);
    in_transition_ = false;
    serve_requests();
}

bool World::goto_room(std::string_view name) {
    int idx = room_index(name);
    if (idx < 0) return false;
    if (pending_ == Pending::RestartGame || pending_ == Pending::End) return true;
    pending_ = Pending::Goto;
    pending_room_ = idx;
    serve_requests();
    return true;
}

// The room order holds only the rooms of order.txt (and those added later);
// the rooms reached by name stand outside it.
bool World::goto_next_room() { return goto_ordered_neighbour(+1); }
bool World::goto_previous_room() { return goto_ordered_neighbour(-1); }

bool World::goto_ordered_neighbour(int dir) {
    const int n = static_cast<int>(rooms_.size());
    if (room_ < 0 || room_ >= n || !rooms_[static_cast<size_t>(room_)].in_order) return false;
    for (int i = room_ + dir; i >= 0 && i < n; i += dir)
        if (rooms_[static_cast<size_t>(i)].in_order) return goto_room(rooms_[static_cast<size_t>(i)].name);
    return false;
}

void World::restart_room() {
    if (pending_ == Pending::RestartGame || pending_ == Pending::End) return;
    pending_ = Pending::RestartRoom;
    serve_requests();
}

void World::restart_game() {
    if (pending_ == Pending::End) return;
    pending_ = Pending::RestartGame;
    serve_requests();
}

void World::end_game() {
    pending_ = Pending::End;
    serve_requests();
}

// Requests made while a room is being left or entered (a creation, room-start
// or room-end handler asking for another room) wait until that change is
// complete, so a room is never half built when the next one begins.
void World::serve_requests() {
    if (in_step_ || in_transition_) return;
    in_transition_ = true;
    for (int n = 0; pending_ != Pending::None; ++n) {
        if (ended_) {  // nothing of a finished game starts again
            pending_ = Pending::None;
            break;
        }
        if (n == 64) {
            std::fprintf(stderr, "cubo: rooms keep asking for another room at start; stopped in %s\n",
                         room_name_.c_str());
            pending_ = Pending::None;
            break;
        }
        do_transition();
    }
    in_transition_ = false;
}

void World::do_transition() {
    Pending p = pending_;
    pending_ = Pending::None;
    switch (p) {
    case Pending::None: break;
    case Pending::Goto:
        leave_room(false);
        enter_room(pending_room_);
        break;
    case Pending::RestartRoom:
        leave_room(false);
        enter_room(room_);
        break;
    case Pending::RestartGame: {
        leave_room(true);
        audio::stop_all();
        draw::reset_state();
        announce_pads();
        int idx = first_room_.empty() ? 0 : std::max(0, room_index(first_room_));
        if (on_game_start) on_game_start();
        enter_room(idx);
        break;
    }
    case Pending::End:
        leave_room(true);
        ended_ = true;
        break;
    }
}

void World::leave_room(bool everything) {
    if (room_ >= 0) each_live(RoomEndHandler, [](Instance& i) { i.on_room_end(); });
    for (Instance* p : list_)
        if (everything || !p->persistent) {
            if (!p->destroyed_) doomed_.push_back(p);
            p->destroyed_ = swept_away_ = true;
        }
    firsts_.clear();
    sweep();
}

void World::enter_room(int index) {
    if (index < 0 || index >= static_cast<int>(rooms_.size())) return;
    const RoomDef& def = rooms_[static_cast<size_t>(index)];
    room_ = index;
    room_name_ = def.name;
    room_w_ = def.width;
    room_h_ = def.height;
    view_ = def.view;
    backgrounds_ = def.backgrounds;
    room_colour_ = def.colour;
    new_frame(static_cast<int>(view_.w), static_cast<int>(view_.h));
    ++iterating_;
    for (const RoomInstanceDef& d : def.instances) {
        const Kind* k = find_kind(d.kind);
        if (!k || !k->placeable()) {
            std::fprintf(stderr, "%s:%d: unknown object kind '%s'; skipped\n", def.file.c_str(),
                         d.line, d.kind.c_str());
            continue;
        }
        Instance* inst = create(*k, d.x, d.y);
        if (!inst->destroyed_) apply_settings(*inst, d, def);
        if (pending_ == Pending::RestartGame || pending_ == Pending::End) break;
    }
    --iterating_;
    sweep();
    each_live(RoomStartHandler, [](Instance& i) { i.on_room_start(); });
}

// A restarted game has no one left who heard of the pads already plugged in,
// so they are announced again, as at launch, before the next step's events.
void World::announce_pads() {
    replayed_events_.clear();
    for (int p = 0; p < kMaxPads; ++p)
        if (input::pad_connected(p)) replayed_events_.push_back({SystemEvent::PadDiscovered, p});
}

BackgroundLayer& World::background(int slot) {
    if (slot < 0 || slot >= kBackgroundSlots) {
        scratch_background_ = BackgroundLayer{};
        scratch_background_.visible = false;
        return scratch_background_;
    }
    while (static_cast<int>(backgrounds_.size()) < kBackgroundSlots) {
        BackgroundLayer hidden;
        hidden.visible = false;
        backgrounds_.push_back(hidden);
    }
    return backgrounds_[static_cast<size_t>(slot)];
}

void World::set_render_scale(double s) {
    render_scale_ = s > 0 ? s : 1;
    new_frame(static_cast<int>(view_.w), static_cast<int>(view_.h));
}

// The frame is drawn band by band: its layers over the whole of it are laid
// over a band that stays in the cache (see Canvas::draw_in_bands).
void World::new_frame(int w, int h) {
    frame_ = Canvas(w, h, render_scale_);
    frame_.draw_in_bands(true);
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
    p->id = next_id_++;
    p->order_ = next_order_++;
    p->handlers_ = k.handlers;
    p->kind_ = &p->kind_of();  // a family member's, not the family's
    p->collides_ = !k.collisions().empty();
    p->x = p->xstart = p->xprevious = x;
    p->y = p->ystart = p->yprevious = y;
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
    if (!i || i->destroyed_) return;
    i->destroyed_ = swept_away_ = true;  // no further event from here on
    doomed_.push_back(i);
    forget_first(i);
    Acting as(*this, i);
    i->on_destroy();
    // Freed at the next safe point (a phase's end), never under a caller's feet.
}

Instance* World::find(int id) const {
    Instance* p = find_any(id);
    return (p && p->active()) ? p : nullptr;
}

Instance* World::find_any(int id) const {
    auto it = by_id_.find(id);
    return (it == by_id_.end() || it->second->destroyed_) ? nullptr : it->second;
}

size_t World::live_count() const {
    size_t n = 0;
    for (Instance* p : list_) n += p->active() ? 1 : 0;
    return n;
}

void World::sweep() {
    if (iterating_ > 0 || !swept_away_) return;
    swept_away_ = false;
    // The gone ones, in creation order, as the lists hold them.
    std::vector<Instance*>& gone = gone_;
    gone.clear();
    uint32_t lists = 0;  // only the lists of the handlers they had can hold them
    if (doomed_listed_) {
        gone.swap(doomed_);
        std::sort(gone.begin(), gone.end(),
                  [](const Instance* a, const Instance* b) { return a->order_ < b->order_; });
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
        release_surfaces(*p);
        delete p;
    }
}

// Takes the gone ones that `holds` says `v` holds out of it: both stand in
// creation order, so each is looked for from where the last was found, and
// the stretches between them are moved down.
template <class Holds>
void World::take_out_listed(std::vector<Instance*>& v, const std::vector<Instance*>& gone, Holds holds) {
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

void World::count_held(const Instance& i, int by) {
    for (const Kind* k = &i.kind_of(); k; k = k->parent) held_[k] += by;
}

void World::list_handlers(Instance* p) {
    for (size_t h = 0; h < kHandlerLists; ++h)
        if (p->handlers_ & (1u << h)) handling_[h].push_back(p);
}

bool World::may_hold(const Kind* k) const {
    const auto it = held_.find(k);
    return it != held_.end() && it->second > 0;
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

Instance* World::look_up_first(const Kind* k) const {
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

void World::forget_first(const Instance* i) {
    std::erase_if(firsts_, [i](const auto& e) { return e.second == i; });
}

void World::deactivate(Instance* i) {
    if (!i) return;
    i->active_ = false;
    i->wake();
    forget_first(i);
}
void World::activate(Instance* i) {
    if (!i) return;
    i->active_ = true;
    i->wake();
    // It may stand before the first of any of its kinds.
    std::erase_if(firsts_, [i](const auto& e) { return i->is(e.first); });
}
void World::deactivate_all_except(std::initializer_list<const Kind*> keep) {
    firsts_.clear();
    for (Instance* p : list_) {
        bool kept = false;
        for (const Kind* k : keep) kept = kept || p->is(k);
        if (!kept) {
            p->active_ = false;
            p->wake();
        }
    }
}
void World::activate_all() {
    firsts_.clear();
    for (Instance* p : list_) {
        p->active_ = true;
        p->wake();
    }
}
void World::deactivate_all(const Instance* except) {
    firsts_.clear();
    for (Instance* p : list_)
        if (p != except) {
            p->active_ = false;
            p->wake();
        }
}
void World::deactivate_kind(const Kind* k) {
    firsts_.clear();
    for (Instance* p : list_)
        if (p->is(k)) {
            p->active_ = false;
            p->wake();
        }
}
void World::activate_kind(const Kind* k) {
    firsts_.clear();
    for (Instance* p : list_)
        if (p->is(k)) {
            p->active_ = true;
            p->wake();
        }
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

// ---------------------------------------------------------------- the step

namespace {
// True when one of the alarms counts down (is above 0): nearly always none
// does, so the twelve are looked at four at a time.
bool alarm_counting(const std::array<int, kAlarms>& alarm) {
    static_assert(kAlarms == 12);
    using Lanes = int __attribute__((vector_size(16)));
    Lanes a, b, c;
    std::memcpy(&a, &alarm[0], sizeof a);
    std::memcpy(&b, &alarm[4], sizeof b);
    std::memcpy(&c, &alarm[8], sizeof c);
    const Lanes m = (a > 0) | (b > 0) | (c > 0);
    return (m[0] | m[1] | m[2] | m[3]) != 0;
}
}  // namespace

void World::step() {
    if (ended_ || room_ < 0) return;
    const auto began = std::chrono::steady_clock::now();
    in_step_ = true;
    ++steps_;
    if (wake_every_step_) wake_all();
    const bool pixels = pixels_ == Pixels::EveryStep || pixels_requested_;
    pixels_requested_ = false;
    // The frame is drawn again from nothing in the draw phase, so what the
    // step handlers draw into it is left out as well when nobody asked.
    frame_.set_raster(pixels ? Raster::Now : Raster::Off);
    input::begin_step();

    SystemEvent ev;
    std::vector<SystemEvent> owed;
    owed.swap(replayed_events_);
    for (const SystemEvent& e : owed)
        each_live(SystemEventHandler, [&](Instance& i) { i.on_system_event(e); });
    while (input::take_system_event(ev))
        each_live(SystemEventHandler, [&](Instance& i) { i.on_system_event(ev); });

    each_live(BeginStepHandler, [](Instance& i) { i.on_begin_step(); });
    alarm_phase();

    // Keys: held first, then pressed, then released. The input is latched for
    // the whole step, so the keys of each phase are gathered once.
    Key held[static_cast<int>(Key::Count)], pressed[static_cast<int>(Key::Count)],
        released[static_cast<int>(Key::Count)];
    int nh = 0, np = 0, nr = 0;
    for (int k = 1; input::keys_in_use() && k < static_cast<int>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        if (input::key_held(key)) held[nh++] = key;
        if (input::key_pressed(key)) pressed[np++] = key;
        if (input::key_released(key)) released[nr++] = key;
    }
    if (nh) each_live(KeyHeldHandler, [&](Instance& i) {
        for (int k = 0; k < nh && i.active(); ++k) i.on_key_held(held[k]);
    });
    if (np) each_live(KeyPressHandler, [&](Instance& i) {
        for (int k = 0; k < np && i.active(); ++k) i.on_key_press(pressed[k]);
    });
    if (nr) each_live(KeyReleaseHandler, [&](Instance& i) {
        for (int k = 0; k < nr && i.active(); ++k) i.on_key_release(released[k]);
    });
    mouse_phase();

    each_live(StepHandler, [](Instance& i) { i.on_step(); });
    motion_phase();
    collision_phase();
    each_live(EndStepHandler, [](Instance& i) { i.on_end_step(); });
    animation_phase();
    scroll_backgrounds();
    draw_phase(pixels || !frame_files_.empty());
    // How long a whole step with its frame took tells the drawing threads
    // whether sharing pays.
    if (pixels)
        canvas_threads::frame_drawn(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    write_frame_files();
    frame_.set_raster(Raster::Now);  // drawing between steps is someone asking

    input::end_step();
    audio::step();
    in_step_ = false;
    serve_requests();
#ifdef CUBO_CHECK_WORLD
    if (const std::vector<std::string> wrong = check(); !wrong.empty()) {
        for (const std::string& line : wrong) std::fprintf(stderr, "cubo: after step %llu: %s\n",
                                                           static_cast<unsigned long long>(steps_), line.c_str());
        std::abort();
    }
#endif
}

void World::mouse_phase() {
    double mx = input::mouse_x(), my = input::mouse_y();
    bool held = input::mouse_held(), pressed = input::mouse_pressed(),
         released = input::mouse_released(), up = input::wheel_up(), down = input::wheel_down();
    // Enter and leave come first, then the button events over the instance,
    // then the global ones, then the wheel. The pointer is over an instance
    // when its collision box holds the point (the same box the press uses).
    // Only kinds with a mouse handler can tell, so only they are looked at.
    each_live(MouseHandler, [&](Instance& i) {
        bool over = i.covers(mx, my);
        if (over != i.mouse_over_) {
            i.mouse_over_ = over;
            i.on_mouse(over ? MouseEvent::MouseEnter : MouseEvent::MouseLeave);
        }
        if (!(held || pressed || released || up || down)) return;
        if (over && held && i.active()) i.on_mouse(MouseEvent::LeftHeld);
        if (over && pressed && i.active()) i.on_mouse(MouseEvent::LeftPressed);
        if (over && released && i.active()) i.on_mouse(MouseEvent::LeftReleased);
        if (held && i.active()) i.on_mouse(MouseEvent::GlobalLeftHeld);
        if (pressed && i.active()) i.on_mouse(MouseEvent::GlobalLeftPressed);
        if (released && i.active()) i.on_mouse(MouseEvent::GlobalLeftReleased);
        if (up && i.active()) i.on_mouse(MouseEvent::WheelUp);
        if (down && i.active()) i.on_mouse(MouseEvent::WheelDown);
    });
}

void World::wake_all() {
    woken_.clear();
    awake_.assign(list_.begin(), list_.end());
    for (Instance* p : list_) p->awake_ = true;
}

void Instance::wake_up() {
    awake_ = true;
    world().woken_.push_back(this);
}

size_t World::gather_woken(const Instance* before) {
    if (woken_.empty()) return 0;
    auto older = [](const Instance* a, const Instance* b) { return a->order_ < b->order_; };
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

template <class F>
void World::walk_awake(F&& f) {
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

namespace {
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
}  // namespace

bool World::still(const Instance& i) const {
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

void World::alarm_phase() {
    // As each_live, with the instance marked as acting only when one of its
    // alarms goes off: nearly always none counts, and only an awake one can.
    ++iterating_;
    walk_awake([this](Instance& i) {
        if (!i.alarm.maybe_counting_ || !i.active()) return;
        std::array<int, kAlarms>& alarm = i.alarm.v_;
        if (!alarm_counting(alarm)) {
            i.alarm.maybe_counting_ = false;  // until one is written
            return;
        }
        Acting as(*this, &i);
        for (int n = 0; n < kAlarms; ++n) {
            if (alarm[n] > 0 && --alarm[n] == 0) {
                alarm[n] = -1;
                i.on_alarm(n);
                if (!i.active()) break;
            }
        }
    });
    --iterating_;
    sweep();
}

void World::motion_phase() {
    // No handler runs here, so nothing comes or goes while the list is walked.
    // Only the awake can move.
    gather_woken();
    for (Instance* p : awake_)
        if (p->active()) move(*p);
}

void World::let_still_ones_sleep() {
    size_t kept = 0;
    for (Instance* p : awake_) {
        if (still(*p)) {
            p->awake_ = false;
            continue;
        }
        awake_[kept++] = p;
    }
    awake_.resize(kept);
}

void World::move(Instance& i) {
    // Written as they are: it is awake.
    double& h = i.hspeed.v_;
    double& v = i.vspeed.v_;
    // Friction first: the speed falls toward 0 and stops there.
    if (i.friction.v_ != 0 && (h != 0 || v != 0)) {
        double s = i.speed(), d = i.direction();
        double ns = s > 0 ? std::max(0.0, s - i.friction.v_) : std::min(0.0, s + i.friction.v_);
        if (ns == 0) {
            h = v = 0;
            i.dir_memory_ = d;
        } else {
            h *= ns / s;
            v *= ns / s;
            i.dir_memory_ = d;
        }
        i.remember_speed(ns);
    }
    if (i.gravity.v_ != 0) {
        double gx, gy;
        lengthdir(i.gravity.v_, i.gravity_direction, gx, gy);
        h += gx;
        v += gy;
    }
    i.xprevious.v_ = i.x.v_;
    i.yprevious.v_ = i.y.v_;
    i.x.v_ += h;
    i.y.v_ += v;
}

void World::list_meetable() {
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

bool World::meets_a_mover(const Kind* k) const {
    for (const Kind* m : mover_kinds_)
        if (m->handles(k)) return true;
    return false;
}

void World::note_meetable(Instance* p) {
    if (!meetable_listed_) return;
    if (p->collides_ &&
        std::find(mover_kinds_.begin(), mover_kinds_.end(), p->kind_) == mover_kinds_.end()) {
        meetable_listed_ = false;  // a kind that meets others: listed again from the start
        return;
    }
    if (p->collides_ || meets_a_mover(p->kind_)) meetable_.push_back(p);
}

void World::collision_phase() {
    // Pairs are found in creation order. When a mover's kind handles a solid
    // other, the mover is put back first; then both sides' handlers run, the
    // older instance first.
    // Only pairs whose boxes may meet are looked at (see broad_phase.h).
    ++iterating_;
    std::vector<std::pair<int, int>> done;
    // Only what some mover's kind has a handler for can be one of its pairs;
    // the rest (the stars of a backdrop) are left out of the look-ups. Those
    // stand in `met_` in creation order, as they stood at the phase's start,
    // the movers among them at the places `movers_` holds (pairs where only
    // the other side handles this one are met from its side).
    if (!meetable_listed_) list_meetable();
    std::vector<Instance*>& met = met_;
    std::vector<uint32_t>& movers = movers_;
    met.assign(meetable_.begin(), meetable_.end());
    movers.clear();
    for (size_t j = 0; j < met.size(); ++j)
        if (met[j]->collides_) movers.push_back(static_cast<uint32_t>(j));
    broad_.build(met, met.size(), movers.size(), room_w_, room_h_);
    std::vector<uint32_t>& near = near_;
    for (const uint32_t a : movers) {
        Instance* i = met[a];
        if (!i->active()) continue;
        const Kind& ki = *i->kind_;
        // Every handler so far was followed by a refresh, so a box taken
        // and not found changed is the one it has now.
        const Rect* taken = broad_.taken_box(a);
        broad_.near(a, taken ? *taken : i->bbox(), near);
        for (size_t k = 0; k < near.size(); ++k) {
            const uint32_t b = near[k];
            Instance* j = met[b];
            if (!i->active()) break;
            if (!j->active()) continue;
            const Kind& kj = *j->kind_;
            bool hi = ki.handles(&kj);
            if (!hi) continue;
            if (!i->overlaps_at(i->x, i->y, *j)) continue;
            bool hj = kj.handles(&ki);
            if (hj) {
                std::pair<int, int> key(std::min(i->id, j->id), std::max(i->id, j->id));
                if (std::find(done.begin(), done.end(), key) != done.end()) continue;
                done.push_back(key);
            }
            if (j->solid) {
                i->x = i->xprevious;
                i->y = i->yprevious;
            }
            if (hj && i->solid) {
                j->x = j->xprevious;
                j->y = j->yprevious;
            }
            Instance* first = (hj && b < a) ? j : i;
            Instance* second = first == i ? j : i;
            bool first_handles = first == i ? hi : hj;
            bool second_handles = first == i ? hj : hi;
            if (first_handles && first->active() && second->active()) {
                Acting as(*this, first);
                first->collide(*second);
            }
            if (second_handles && first->active() && second->active()) {
                Acting as(*this, second);
                second->collide(*first);
            }
            // Anything may have moved: the rest of this instance's pairs are
            // looked up again from where it stands now.
            broad_.refresh(met);
            broad_.near(a, i->bbox(), near);
            near.erase(near.begin(), std::upper_bound(near.begin(), near.end(), b));
            k = static_cast<size_t>(-1);
        }
    }
    --iterating_;
    sweep();
}

void World::animation_phase() {
    // As each_live, with the instance marked as acting only when its
    // animation's end is told. Only the awake can animate.
    ++iterating_;
    walk_awake([this](Instance& i) {
        if (!i.active()) return;
        double& frame = i.frame.v_;  // written as it is: it is awake
        const double next = frame + i.frame_speed.v_;
        // A still image on its first frame stays as it is, whatever its
        // sprite (the sum is the frame itself, bit for bit).
        if (next >= 0 && next < 1 && same_bits(next, frame)) return;
        const int nf = i.frame_count();
        if (nf <= 0) return;
        frame = next;
        // Past either end: wrapped into 0..nf, and the end is told once a step.
        if (frame >= nf || frame < 0) {
            frame = std::fmod(frame, static_cast<double>(nf));
            if (frame < 0) frame += nf;
            if (i.handlers_ & AnimationEndHandler) {
                Acting as(*this, &i);
                i.on_animation_end();
            }
        }
    });
    --iterating_;
    sweep();
}

void World::save_frame(const std::string& path) {
    frame_files_.push_back(path);
    if (in_step_) return;
    draw_frame();
    write_frame_files();
}

void World::write_frame_files() {
    for (const std::string& path : frame_files_)
        if (!assets::write_png(path, frame_.image()))
            std::fprintf(stderr, "cubo: cannot write the screenshot %s\n", path.c_str());
    frame_files_.clear();
}

void World::draw_frame() {
    const Raster keep = frame_.raster();
    draw_phase(true);
    frame_.set_raster(keep);
}

void World::draw_phase(bool pixels) {
    Canvas* room = &frame_;
    // A frame made again during the step (a new render scale) is drawn as asked.
    frame_.set_raster(pixels ? Raster::Now : Raster::Off);
    const bool into_surface = view_surface_ >= 0 && draw::surface_exists(view_surface_);
    Raster surface_raster = Raster::Now;
    if (into_surface) {
        draw::surface_set_target(view_surface_);
        room = draw::surface_canvas(view_surface_);
        // The view's surface is drawn again from nothing every frame, so it
        // keeps no pixels of a frame nobody looks at either.
        surface_raster = room->raster();
        if (!pixels) room->set_raster(Raster::Off);
        frame_.off_x = frame_.off_y = 0;
        frame_.clear(c_black, 1);
    }
    const double keep_x = room->off_x, keep_y = room->off_y;
    room->off_x = view_.x;
    room->off_y = view_.y;
    room->clear(room_colour_, 1);
    draw_backgrounds(*room, false);
    // Higher depth first; ties in creation order (see draw_order.h). A draw
    // handler that draws a whole frame (a screenshot taken there) orders it
    // on its own, leaving the lists this one walks alone.
    DrawOrder::Lists nested;
    if (drawing_) nested = DrawOrder::once(list_);
    if (!drawing_) gather_woken();
    const DrawOrder::Lists& order = drawing_ ? nested : draw_order_.update(awake_, list_);
    // Every walk of the step is done: those it left as they were sleep
    // until a write wakes them.
    if (!drawing_) let_still_ones_sleep();
    const bool outer = !drawing_;
    drawing_ = true;
    // Handlers may make and destroy instances while the frame is drawn.
    ++iterating_;
    // Only a kind's own draw handler changes the target; the others draw
    // their sprites into it, or on a target that keeps no pixels only mark
    // it as having none.
    Canvas* to = &draw::target();
    const std::vector<Instance*>& all = order.all;
    for (size_t k = 0; k < all.size(); ++k) {
        // Such a target stays as it is whatever the others do: on to the
        // next that has a draw handler of its own.
        if (!to->drawing() && to->stale() && (k = order.next_drawer(k)) == all.size()) break;
        Instance* p = all[k];
        if (!p->active()) continue;
        if (p->handlers_ & DrawHandler) {
            Acting as(*this, p);
            p->on_draw();
            to = &draw::target();
        } else if (to->drawing()) {
            Acting as(*this, p);
            draw::self(*p);
        } else if (!to->stale() && p->sprite && !p->sprite->frames.empty()) {
            to->mark_stale();  // once is enough: nothing between here and a draw undoes it
        }
    }
    // The room's draws may have lost the surface; then it is not touched again.
    if (into_surface && !draw::surface_exists(view_surface_)) room = &frame_;
    draw_backgrounds(*room, true);
    for (Instance* p : order.draw_end)
        if (p->active()) {
            Acting as(*this, p);
            p->on_draw_end();
        }
    if (into_surface && draw::surface_exists(view_surface_)) {
        room->off_x = keep_x;
        room->off_y = keep_y;
        room->set_raster(surface_raster);
        draw::surface_reset_target();
    }
    frame_.off_x = 0;
    frame_.off_y = 0;
    for (Instance* p : order.draw_gui)
        if (p->active()) {
            Acting as(*this, p);
            p->on_draw_gui();
        }
    frame_.off_x = view_.x;
    frame_.off_y = view_.y;
    if (outer) frame_.finish();
    drawing_ = !outer;
    --iterating_;
    sweep();
}

// Layers scroll once a step, hidden ones too, whether or not a frame is drawn.
void World::scroll_backgrounds() {
    for (BackgroundLayer& b : backgrounds_) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

void World::draw_backgrounds(Canvas& frame, bool foreground) {
    for (BackgroundLayer& b : backgrounds_) {
        if (b.foreground != foreground || !b.visible) continue;
        if (b.sprite.empty()) {
            frame.fill_rect(view_.x, view_.y, view_.x + view_.w, view_.y + view_.h, b.colour,
                             b.alpha, Blend::Normal);
            continue;
        }
        const Sprite* s = assets::sprite(b.sprite);
        if (!s || s->frames.empty()) continue;
        double w = s->w * b.xscale, h = s->h * b.yscale;
        if (w <= 0 || h <= 0) continue;
        double x0 = b.x, y0 = b.y;
        if (b.htiled) x0 = view_.x + std::fmod(b.x - view_.x, w) - (std::fmod(b.x - view_.x, w) > 0 ? w : 0);
        if (b.vtiled) y0 = view_.y + std::fmod(b.y - view_.y, h) - (std::fmod(b.y - view_.y, h) > 0 ? h : 0);
        double x1 = b.htiled ? view_.x + view_.w : x0 + 1;
        double y1 = b.vtiled ? view_.y + view_.h : y0 + 1;
        for (double yy = y0; yy < y1; yy += h)
            for (double xx = x0; xx < x1; xx += w)
                frame.draw_image(s->frames[0], 0, 0, xx, yy, b.xscale / s->detail, b.yscale / s->detail, 0,
                                  0xFFFFFF, b.alpha, Blend::Normal);
    }
}

// ---------------------------------------------------------------- queries

Instance* first(const Kind* k) { return world().first_of(k); }

int count(const Kind* k) {
    if (!world().may_hold(k)) return 0;
    int n = 0;
    for (Instance* p : world().list())
        if (p->active() && p->is(k)) ++n;
    return n;
}

bool another_exists(const Kind* k, const Instance* self) {
    if (!world().may_hold(k)) return false;
    for (Instance* p : world().list())
        if (p != self && p->active() && p->is(k)) return true;
    return false;
}

Instance* place_meeting(const Instance& self, double x, double y, const Kind* k) {
    if (!self.has_mask()) return nullptr;
    for (Instance* p : world().list())
        if (p != &self && p->active() && (!k || p->is(k)) && self.overlaps_at(x, y, *p)) return p;
    return nullptr;
}

bool place_meeting_instance(const Instance& self, double x, double y, const Instance& other) {
    if (&other == &self || !other.active()) return false;
    return self.overlaps_at(x, y, other);
}

bool place_empty(const Instance& self, double x, double y, const Kind* k) {
    return place_meeting(self, x, y, k) == nullptr;
}

bool place_free(const Instance& self, double x, double y) {
    if (!self.has_mask()) return true;
    for (Instance* p : world().list())
        if (p != &self && p->active() && p->solid && self.overlaps_at(x, y, *p)) return false;
    return true;
}

Instance* instance_at(double px, double py, const Kind* k) {
    for (Instance* p : world().list())
        if (p->active() && (!k || p->is(k)) && p->covers(px, py)) return p;
    return nullptr;
}

Instance* instance_in_rect(double x1, double y1, double x2, double y2, const Kind* k,
                           const Instance* not_me) {
    for (Instance* p : world().list()) {
        if (p == not_me || !p->active() || (k && !p->is(k))) continue;
        if (p->meets_rect(x1, y1, x2, y2)) return p;
    }
    return nullptr;
}

void move_contact(Instance& self, double dir, double max_dist, const Kind* k) {
    double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    auto blocked = [&](double x, double y) {
        return k ? place_meeting(self, x, y, k) != nullptr : !place_free(self, x, y);
    };
    if (blocked(self.x, self.y)) return;
    for (double d = 0; d < max_dist; d += 1) {
        double step = std::min(1.0, max_dist - d);
        double nx = self.x + dx * step, ny = self.y + dy * step;
        if (blocked(nx, ny)) return;
        self.x = nx;
        self.y = ny;
    }
}

double snap(double v, double grid) {
    if (grid <= 0) return v;
    return std::nearbyint(v / grid) * grid;  // the default rounding: ties to even
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

double lengthdir_x(double len, double dir) {
    double c, s;
    detail::unit_vector(dir, c, s);
    return len * c;
}
double lengthdir_y(double len, double dir) {
    double c, s;
    detail::unit_vector(dir, c, s);
    return -len * s;
}

}  // namespace eng
