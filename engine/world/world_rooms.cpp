// The world's rooms: the order, going to another, restarts and the end, and
// what entering and leaving a room makes and destroys.
#include "engine/world/world.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "engine/io/input.h"
#include "engine/world/names.h"

namespace eng {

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
    // Gone without their destruction events: the room ends for them.
    for (Instance* p : store_.list())
        if (everything || !p->persistent) store_.destroy(p);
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

}  // namespace eng
