/*
 * Holds the rooms and live instances of one game and runs them in steps. Each step reads input,
 * sends events to the instances in a fixed order of phases, then moves, collides, animates and
 * draws them into one canvas. Everything shares one list kept in creation order, which also
 * settles which match a query returns and which of two equal depths draws first. Destroyed
 * instances are only flagged until a sweep frees them, and a sweep does nothing while the
 * iteration counter is above zero. Room changes asked for during a step wait in one pending slot
 * until its end.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio.h"
#include "engine/draw.h"
#include "engine/input.h"

namespace eng {

namespace {
// The one world, built on first use. References and instance pointers taken from it dangle once
// reset_world() runs.
std::unique_ptr<World> g_world;
}

World& world() {
    if (!g_world) g_world = std::make_unique<World>();
    return *g_world;
}

void reset_world() {
    g_world.reset();
    g_world = std::make_unique<World>();
}

// The canvas gets a size here so that there is a frame before any room is entered; enter_room()
// replaces it with one of the room's view size.
World::World() { seed(0x5eed); frame_ = Canvas(320, 180, render_scale_); }

// The world owns its instances. They are deleted without on_destroy, since no event should reach a
// world being torn down.
World::~World() {
    for (Instance* p : list_) delete p;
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
// The pointer leads into rooms_, so it does not outlive clear_rooms(). An unknown name gives null.
const RoomDef* World::room_def(std::string_view name) const {
    int i = room_index(name);
    return i < 0 ? nullptr : &rooms_[static_cast<size_t>(i)];
}

// An empty name means the first room added. When no room is found, room_ keeps its value, so a
// world that never entered a room stays idle in step(). Unlike a restart, this does not call
// on_game_start.
void World::start(std::string_view first_room) {
    first_room_ = std::string(first_room);
    ended_ = false;
    int idx = first_room.empty() ? 0 : room_index(first_room);
    if (idx < 0 || rooms_.empty()) {
        std::fprintf(stderr, "cubo: no room to start in%s%s\n", first_room.empty() ? "" : ": ",
                     std::string(first_room).c_str());
        return;
    }
    pending_ = Pending::None;
    enter_room(idx);
}

// Returns whether the room exists, not whether it will be entered: a pending game restart or end
// outranks the request and still gives true. Within a step the change is only noted, and a later
// goto or room restart replaces an earlier one.
bool World::goto_room(std::string_view name) {
    int idx = room_index(name);
    if (idx < 0) return false;
    if (pending_ == Pending::RestartGame || pending_ == Pending::End) return true;
    pending_ = Pending::Goto;
    pending_room_ = idx;
    if (!in_step_) do_transition();
    return true;
}

// Rooms follow one another in the order they were added. The move goes through the room's name, so
// names must be unique for it to reach the neighbour.
bool World::goto_next_room() {
    if (room_ < 0 || room_ + 1 >= static_cast<int>(rooms_.size())) return false;
    return goto_room(rooms_[static_cast<size_t>(room_ + 1)].name);
}

bool World::goto_previous_room() {
    if (room_ <= 0) return false;
    return goto_room(rooms_[static_cast<size_t>(room_ - 1)].name);
}

void World::restart_room() {
    if (pending_ == Pending::RestartGame || pending_ == Pending::End) return;
    pending_ = Pending::RestartRoom;
    if (!in_step_) do_transition();
}

void World::restart_game() {
    if (pending_ == Pending::End) return;
    pending_ = Pending::RestartGame;
    if (!in_step_) do_transition();
}

// No check of pending_ here: ending the game overrides whatever else was asked for, and the other
// requests give way to it.
void World::end_game() {
    pending_ = Pending::End;
    if (!in_step_) do_transition();
}

void World::do_transition() {
    Pending p = pending_;
    // Emptied before the work starts, so that a request made by a handler during the transition is
    // not wiped out afterwards.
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
        // Persistent instances go too. Sound and drawing state are reset before on_game_start, so
        // what that callback sets up survives, and it runs before the first room's instances are
        // created.
        leave_room(true);
        audio::stop_all();
        draw::reset_state();
        // If the first room's name is no longer known, the restart falls back to the room at index
        // 0.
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

// on_room_end runs while the whole room still exists. The flag is then set directly rather than
// through destroy(), so leaving a room does not trigger on_destroy. Deactivated instances are
// flagged as well.
void World::leave_room(bool everything) {
    if (room_ >= 0) each_live([](Instance& i) { i.on_room_end(); });
    for (Instance* p : list_)
        if (everything || !p->persistent) p->destroyed_ = true;
    sweep();
}

void World::enter_room(int index) {
    if (index < 0 || index >= static_cast<int>(rooms_.size())) return;
    const RoomDef& def = rooms_[static_cast<size_t>(index)];
    room_ = index;
    room_name_ = def.name;
    room_w_ = def.width;
    room_h_ = def.height;
    // View and backgrounds are copies, so scrolling them in play leaves the definition untouched
    // and entering the room again starts from its original values.
    view_ = def.view;
    backgrounds_ = def.backgrounds;
    room_colour_ = def.colour;
    frame_ = Canvas(static_cast<int>(view_.w), static_cast<int>(view_.h), render_scale_);
    // Keeps an instance that destroys itself during creation allocated until the sweep below,
    // because inst is still read after create() returns.
    ++iterating_;
    for (const RoomInstanceDef& d : def.instances) {
        const Kind* k = find_kind(d.kind);
        if (!k || !k->make) {
            std::fprintf(stderr, "%s:%d: unknown object kind '%s'; skipped\n", def.file.c_str(),
                         d.line, d.kind.c_str());
            continue;
        }
        Instance* inst = create(*k, d.x, d.y);
        // Settings from the room are applied after on_create has returned, so creation code does
        // not see them yet.
        if (!inst->destroyed_) apply_settings(*inst, d, def);
        if (pending_ == Pending::RestartGame || pending_ == Pending::End) break;
    }
    --iterating_;
    sweep();
    // Sent once all instances of the room exist, so a handler can look up others whatever their
    // order. Persistent instances carried over get it too.
    each_live([](Instance& i) { i.on_room_start(); });
    if (!in_step_ && pending_ != Pending::None) do_transition();
}

void World::set_render_scale(double s) {
    // Zero, a negative number and NaN all fail the test and become 1. The canvas is replaced, so
    // the picture has to be drawn again.
    render_scale_ = s > 0 ? s : 1;
    frame_ = Canvas(static_cast<int>(view_.w), static_cast<int>(view_.h), render_scale_);
}

// ---------------------------------------------------------------- instances

Instance* World::create(const Kind& k, double x, double y) {
    // k.make must be set; enter_room() checks that before calling. The world takes ownership of
    // the result.
    Instance* p = k.make();
    p->id = next_id_++;
    p->order_ = next_order_++;
    p->x = p->xstart = p->xprevious = x;
    p->y = p->ystart = p->yprevious = y;
    // Listed and indexed before on_create, so creation code can already find the instance by its
    // id.
    list_.push_back(p);
    by_id_[p->id] = p;
    // Held in the list while its creation runs, so a kind that destroys itself
    // there is still there when the caller gets it back.
    ++iterating_;
    p->on_create();
    --iterating_;
    return p;
}

void World::destroy(Instance* i) {
    if (!i || i->destroyed_) return;
    // Set before the handler, so a second destroy() from within on_destroy returns at once instead
    // of recursing.
    i->destroyed_ = true;  // no further event from here on
    i->on_destroy();
    // Freed at the next safe point (a phase's end), never under a caller's feet.
}

Instance* World::find(int id) const {
    Instance* p = find_any(id);
    return (p && p->active()) ? p : nullptr;
}

// Also finds deactivated instances, which find() hides. Flagged ones stay in by_id_ until the
// sweep, hence the check of destroyed_.
Instance* World::find_any(int id) const {
    auto it = by_id_.find(id);
    return (it == by_id_.end() || it->second->destroyed_) ? nullptr : it->second;
}

size_t World::live_count() const {
    size_t n = 0;
    for (Instance* p : list_) n += p->active() ? 1 : 0;
    return n;
}

// Any loop that holds indices or pointers into the list raises iterating_, and loops can nest, so
// it is a count and not a flag. The partition is stable because the survivors must stay in
// creation order.
void World::sweep() {
    if (iterating_ > 0) return;
    auto keep = std::stable_partition(list_.begin(), list_.end(),
                                      [](Instance* p) { return !p->destroyed_; });
    for (auto it = keep; it != list_.end(); ++it) {
        by_id_.erase((*it)->id);
        delete *it;
    }
    list_.erase(keep, list_.end());
}

void World::deactivate(Instance* i) {
    if (i) i->active_ = false;
}
void World::activate(Instance* i) {
    if (i) i->active_ = true;
}
// The calling instance is not spared unless its kind is in the list. Kept instances are left as
// they are, so one already inactive is not woken.
void World::deactivate_all_except(std::initializer_list<const Kind*> keep) {
    for (Instance* p : list_) {
        bool kept = false;
        for (const Kind* k : keep) kept = kept || p->is(k);
        if (!kept) p->active_ = false;
    }
}
void World::activate_all() {
    for (Instance* p : list_) p->active_ = true;
}

// ---------------------------------------------------------------- random

void World::seed(uint64_t s) { rng_ = s ? s : 1; }

// The state must never be 0, as the shifts would then yield 0 for ever; seed() turns 0 into 1 for
// that reason.
double World::random(double n) {
    // xorshift64*: small, fast and the same on every machine.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    uint64_t r = rng_ * 2685821657736338717ULL;
    // The top 53 bits fill a double's precision exactly. Divided by 2^53 they give a value from 0
    // up to but not including 1, which n then scales.
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0) * n;
}
// Both ends are included: irandom(5) floors a value in [0, 6), giving 0 to 5.
int World::irandom(int n) { return static_cast<int>(std::floor(random(n + 1))); }
// The bounds may be reversed: from 5 to 2 the span is -3, so results run from 5 down towards 2.
double World::random_range(double a, double b) { return a + random(b - a); }

// ---------------------------------------------------------------- the step

void World::step() {
    if (ended_ || room_ < 0) return;
    // From here to the end of the step, room changes and restarts are only recorded, so no handler
    // has its room taken away beneath it.
    in_step_ = true;
    ++steps_;
    input::begin_step();

    SystemEvent ev;
    while (input::take_system_event(ev)) each_live([&](Instance& i) { i.on_system_event(ev); });

    each_live([](Instance& i) { i.on_begin_step(); });
    each_live([](Instance& i) {
        for (int n = 0; n < kAlarms; ++n) {
            // An alarm set to 3 before this phase fires on the third step; 0 and below are idle.
            // It is set to -1 before the handler, which may therefore arm it again. Arming a
            // higher-numbered alarm with 1 from the handler makes it fire in this same step, as
            // the loop has yet to reach it.
            if (i.alarm[n] > 0 && --i.alarm[n] == 0) {
                i.alarm[n] = -1;
                i.on_alarm(n);
                if (!i.active()) return;
            }
        }
    });

    // Keys: held first, then pressed, then released.
    each_live([](Instance& i) {
        // Key value 0 gets no events. Activity is tested again for each key, because a handler may
        // destroy or deactivate its own instance.
        for (int k = 1; k < static_cast<int>(Key::Count) && i.active(); ++k)
            if (input::key_held(static_cast<Key>(k))) i.on_key_held(static_cast<Key>(k));
    });
    each_live([](Instance& i) {
        for (int k = 1; k < static_cast<int>(Key::Count) && i.active(); ++k)
            if (input::key_pressed(static_cast<Key>(k))) i.on_key_press(static_cast<Key>(k));
    });
    each_live([](Instance& i) {
        for (int k = 1; k < static_cast<int>(Key::Count) && i.active(); ++k)
            if (input::key_released(static_cast<Key>(k))) i.on_key_release(static_cast<Key>(k));
    });
    mouse_phase();

    // Speeds set in on_step take effect in this step's motion, and on_end_step sees positions
    // after collisions have been settled.
    each_live([](Instance& i) { i.on_step(); });
    motion_phase();
    collision_phase();
    each_live([](Instance& i) { i.on_end_step(); });
    animation_phase();
    draw_phase();

    input::end_step();
    audio::step();
    in_step_ = false;
    // With all phases over, no loop holds the list any more, so the sweep in leave_room() can
    // really free the old instances.
    if (pending_ != Pending::None) do_transition();
}

void World::mouse_phase() {
    double mx = input::mouse_x(), my = input::mouse_y();
    bool held = input::mouse_held(), pressed = input::mouse_pressed(),
         released = input::mouse_released(), up = input::wheel_up(), down = input::wheel_down();
    if (!(held || pressed || released || up || down)) return;
    each_live([&](Instance& i) {
        // Judged once, before any handler: an instance that moves away in its held event still
        // gets the pressed one. Without a mask only the global and wheel events arrive, and those
        // ignore the pointer's position.
        bool over = i.has_mask() && i.bbox().contains(mx, my);
        if (over && held) i.on_mouse(MouseEvent::LeftHeld);
        if (over && pressed && i.active()) i.on_mouse(MouseEvent::LeftPressed);
        if (over && released && i.active()) i.on_mouse(MouseEvent::LeftReleased);
        if (held && i.active()) i.on_mouse(MouseEvent::GlobalLeftHeld);
        if (pressed && i.active()) i.on_mouse(MouseEvent::GlobalLeftPressed);
        if (released && i.active()) i.on_mouse(MouseEvent::GlobalLeftReleased);
        if (up && i.active()) i.on_mouse(MouseEvent::WheelUp);
        if (down && i.active()) i.on_mouse(MouseEvent::WheelDown);
    });
}

void World::motion_phase() {
    each_live([](Instance& i) {
        if (i.gravity != 0) {
            i.hspeed += lengthdir_x(i.gravity, i.gravity_direction);
            i.vspeed += lengthdir_y(i.gravity, i.gravity_direction);
        }
        // Recorded after on_step, so a collision undoes only the speed's share of the move and
        // keeps what on_step changed directly. With gravity 0.5 at 270 degrees and no speed, y
        // grows by 0.5 in the first step and by 1 in the second.
        i.xprevious = i.x;
        i.yprevious = i.y;
        i.x += i.hspeed;
        i.y += i.vspeed;
    });
}

void World::collision_phase() {
    // Pairs are found in creation order. When a mover's kind handles a solid
    // other, the mover is put back first; then both sides' handlers run, the
    // older instance first.
    ++iterating_;
    // Fixed up front: instances created by handlers are appended past n and wait for the next
    // step. Indices stay valid when the list grows, and the raised counter keeps anything from
    // being removed.
    size_t n = list_.size();
    std::vector<std::pair<int, int>> done;
    for (size_t a = 0; a < n; ++a) {
        Instance* i = list_[a];
        if (!i->active()) continue;
        const Kind& ki = i->kind_of();
        bool i_handles_any = !ki.collisions().empty();
        for (size_t b = 0; b < n; ++b) {
            if (a == b) continue;
            Instance* j = list_[b];
            // Handlers run inside this loop, so i may have been destroyed or deactivated by an
            // earlier pair.
            if (!i->active()) break;
            if (!j->active()) continue;
            const Kind& kj = j->kind_of();
            bool hi = i_handles_any && ki.handles(&kj);
            if (!hi) continue;  // pairs where only j handles i are met from j's side
            if (!i->has_mask() || !j->has_mask() || !i->bbox().overlaps(j->bbox())) continue;
            bool hj = kj.handles(&ki);
            if (hj) {
                // When both kinds handle each other, the pair turns up from both sides. Ordering
                // the ids makes one key of it: 7 meeting 4 and 4 meeting 7 both give (4, 7), so
                // the handlers run once.
                std::pair<int, int> key(std::min(i->id, j->id), std::max(i->id, j->id));
                if (std::find(done.begin(), done.end(), key) != done.end()) continue;
                done.push_back(key);
            }
            // A mover that went from x 10 to 14 into a solid stands at 10 again when the handlers
            // run. Later pairs are tested against that position, so an overlap it had only at 14
            // no longer counts.
            if (j->solid) {
                i->x = i->xprevious;
                i->y = i->yprevious;
            }
            // j is put back only if its kind handles i as well; otherwise it is not treated as a
            // mover in this pair.
            if (hj && i->solid) {
                j->x = j->xprevious;
                j->y = j->yprevious;
            }
            Instance* first = (hj && b < a) ? j : i;
            Instance* second = first == i ? j : i;
            bool first_handles = first == i ? hi : hj;
            bool second_handles = first == i ? hj : hi;
            // Both must still be active for either call, so if the first handler destroys one of
            // them the second handler is not run.
            if (first_handles && first->active() && second->active()) first->on_collision(*second);
            if (second_handles && first->active() && second->active()) second->on_collision(*first);
        }
    }
    --iterating_;
    sweep();
}

void World::animation_phase() {
    each_live([](Instance& i) {
        int nf = i.frame_count();
        if (nf <= 0) return;
        // With 4 frames, 3.75 plus 0.5 wraps to 0.25, and the handler sees the wrapped value.
        // Playing backwards past 0 counts as an end too. One wrap suffices while the speed is no
        // larger than the frame count.
        i.frame += i.frame_speed;
        if (i.frame >= nf) {
            i.frame -= nf;
            i.on_animation_end();
        } else if (i.frame < 0) {
            i.frame += nf;
            i.on_animation_end();
        }
    });
}

// Draws without running a step. Background layers scroll as they are drawn, so each call also
// moves them on.
void World::draw_frame() { draw_phase(); }

void World::draw_phase() {
    frame_.off_x = view_.x;
    frame_.off_y = view_.y;
    frame_.clear(room_colour_, 1);
    draw_backgrounds(false);
    // Higher depth first; ties in creation order.
    std::vector<Instance*> order;
    order.reserve(list_.size());
    for (Instance* p : list_)
        if (p->active() && p->visible) order.push_back(p);
    std::stable_sort(order.begin(), order.end(),
                     [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
    // Held across both passes, since order keeps plain pointers that a sweep would leave dangling.
    ++iterating_;
    for (Instance* p : order)
        if (p->active()) p->on_draw();
    draw_backgrounds(true);
    // GUI drawing counts from the frame's corner, not the room's. The view's offset is restored
    // afterwards.
    frame_.off_x = 0;
    frame_.off_y = 0;
    for (Instance* p : order)
        if (p->active()) p->on_draw_gui();
    frame_.off_x = view_.x;
    frame_.off_y = view_.y;
    --iterating_;
    sweep();
}

void World::draw_backgrounds(bool foreground) {
    // By reference, because the scroll position accumulates in the layer from frame to frame. A
    // hidden layer, or one whose sprite is not found, stands still.
    for (BackgroundLayer& b : backgrounds_) {
        if (b.foreground != foreground || !b.visible) continue;
        if (b.sprite.empty()) {
            frame_.fill_rect(view_.x, view_.y, view_.x + view_.w, view_.y + view_.h, b.colour,
                             b.alpha, Blend::Normal);
            continue;
        }
        const Sprite* s = assets::sprite(b.sprite);
        if (!s || s->frames.empty()) continue;
        b.x += b.hspeed;
        b.y += b.vspeed;
        double w = s->w * b.xscale, h = s->h * b.yscale;
        // A size of zero or less would keep the tiling loops below from ever reaching their end.
        if (w <= 0 || h <= 0) continue;
        double x0 = b.x, y0 = b.y;
        // Finds the tile start at or just left of the view's edge, so no gap shows. With the view
        // at 0 and width 32, a layer at 10 starts at -22, and one at -40 starts at -8, fmod
        // keeping the sign.
        if (b.htiled) x0 = view_.x + std::fmod(b.x - view_.x, w) - (std::fmod(b.x - view_.x, w) > 0 ? w : 0);
        if (b.vtiled) y0 = view_.y + std::fmod(b.y - view_.y, h) - (std::fmod(b.y - view_.y, h) > 0 ? h : 0);
        // Untiled, the range is one unit long, so a sprite at least that wide is drawn once.
        double x1 = b.htiled ? view_.x + view_.w : x0 + 1;
        double y1 = b.vtiled ? view_.y + view_.h : y0 + 1;
        for (double yy = y0; yy < y1; yy += h)
            for (double xx = x0; xx < x1; xx += w)
                frame_.draw_image(s->frames[0], 0, 0, xx, yy, b.xscale, b.yscale, 0, 0xFFFFFF,
                                  b.alpha, Blend::Normal);
    }
}

// ---------------------------------------------------------------- queries

namespace {
// The box self would have at (x, y), worked out without moving it.
Rect moved(const Instance& self, double x, double y) {
    Rect r = self.bbox();
    double dx = x - self.x, dy = y - self.y;
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
}  // namespace

// Returns the oldest match, not the nearest. A null kind matches every kind, and a self without a
// mask meets nothing.
Instance* place_meeting(const Instance& self, double x, double y, const Kind* k) {
    if (!self.has_mask()) return nullptr;
    Rect r = moved(self, x, y);
    for (Instance* p : world().list())
        if (p != &self && p->active() && (!k || p->is(k)) && p->has_mask() && r.overlaps(p->bbox()))
            return p;
    return nullptr;
}

bool place_empty(const Instance& self, double x, double y, const Kind* k) {
    return place_meeting(self, x, y, k) == nullptr;
}

bool place_free(const Instance& self, double x, double y) {
    if (!self.has_mask()) return true;
    Rect r = moved(self, x, y);
    for (Instance* p : world().list())
        if (p != &self && p->active() && p->solid && p->has_mask() && r.overlaps(p->bbox()))
            return false;
    return true;
}

// The oldest instance under the point wins, which need not be the one drawn on top.
Instance* instance_at(double px, double py, const Kind* k) {
    for (Instance* p : world().list())
        if (p->active() && (!k || p->is(k)) && p->has_mask() && p->bbox().contains(px, py)) return p;
    return nullptr;
}

Instance* instance_in_rect(double x1, double y1, double x2, double y2, const Kind* k,
                           const Instance* not_me) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (Instance* p : world().list()) {
        if (p == not_me || !p->active() || (k && !p->is(k)) || !p->has_mask()) continue;
        Rect b = p->bbox();
        // A box's right and bottom edges are outside it, while the query's far edges count. A box
        // from 0 to 16 is hit by a query ending at 0 but missed by one starting at 16.
        if (b.left <= x2 && x1 < b.right && b.top <= y2 && y1 < b.bottom) return p;
    }
    return nullptr;
}

// Advances in steps of one unit and stops before the first blocked position. With a kind given,
// only that kind blocks; with null, solid instances do. An instance already blocked where it
// stands does not move.
void move_contact(Instance& self, double dir, double max_dist, const Kind* k) {
    double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    auto blocked = [&](double x, double y) {
        return k ? place_meeting(self, x, y, k) != nullptr : !place_free(self, x, y);
    };
    if (blocked(self.x, self.y)) return;
    for (double d = 0; d < max_dist; d += 1) {
        // The last step is cut to the remainder: a distance of 2.5 is walked as 1, 1 and 0.5.
        double step = std::min(1.0, max_dist - d);
        double nx = self.x + dx * step, ny = self.y + dy * step;
        if (blocked(nx, ny)) return;
        self.x = nx;
        self.y = ny;
    }
}

double snap(double v, double grid) {
    if (grid <= 0) return v;
    // On a grid of 16, 8 goes to 0 and 24 goes to 32.
    return std::nearbyint(v / grid) * grid;  // the default rounding: ties to even
}

double point_direction(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    if (dy == 0) return dx > 0 ? 0 : 180;
    if (dx == 0) return dy < 0 ? 90 : 270;
    // Degrees run counter-clockwise from the right while y grows downwards, hence -dy. From (0,
    // 0), the point (10, -10) gives 45, and (10, 10) gives -45, returned as 315.
    double d = std::atan2(-dy, dx) * 180.0 / M_PI;
    return d < 0 ? d + 360 : d;
}

double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

namespace {
// Exact values on the axes, so sliding along a grid never drifts.
void unit(double dir, double& c, double& s) {
    // fmod keeps the sign, so -90 needs a full turn added to become 270; 450 becomes 90 directly.
    double a = std::fmod(dir, 360.0);
    if (a < 0) a += 360;
    if (a == 0) { c = 1; s = 0; return; }
    if (a == 90) { c = 0; s = 1; return; }
    if (a == 180) { c = -1; s = 0; return; }
    if (a == 270) { c = 0; s = -1; return; }
    double r = a * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}
}  // namespace

double lengthdir_x(double len, double dir) {
    double c, s;
    unit(dir, c, s);
    return len * c;
}
double lengthdir_y(double len, double dir) {
    double c, s;
    unit(dir, c, s);
    // Negated because y grows downwards: length 4 at 90 degrees gives -4, which is up.
    return -len * s;
}

}  // namespace eng
