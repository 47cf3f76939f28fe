/*
 * Saves and restores the engine's state between steps. Taking a snapshot copies the world first,
 * then the input, audio and drawing states, and holds each part through a shared pointer to const,
 * so copies of a snapshot share them. Restoring checks that it may run, then puts the parts back
 * in that same order.
 */
#include "engine/world/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace eng {

struct World::Saved {
    std::vector<std::unique_ptr<Instance>> instances;  // creation order
    int next_id;
    uint64_t next_order;
    int room;
    std::string room_name;
    double room_w, room_h;
    View view;
    std::vector<BackgroundLayer> backgrounds;
    uint32_t room_colour;
    Pending pending;
    int pending_room;
    std::string first_room;
    bool ended;
    uint64_t steps;
    std::vector<SystemEvent> replayed_events;
    BackgroundLayer scratch_background;
    int view_surface;
    std::unordered_map<int, std::vector<int>> surfaces_of;
    uint64_t rng;
    double render_scale;
    std::optional<Canvas> frame;  // with pixels only
    Pixels pixels;
    bool pixels_requested;
};

// Returns nullptr as soon as one instance cannot be cloned; the copies made so far are freed with
// s. The step and transition flags and iterating_ are not saved, since callers come here only
// between steps, when they are false and 0.
std::shared_ptr<const World::Saved> World::save_state(bool pixels) const {
    auto s = std::make_shared<Saved>();
    // With the room reserved, emplace_back below need not reallocate while a fresh copy is still a
    // raw pointer.
    s->instances.reserve(store_.list().size());
    for (const Instance* p : store_.list()) {
        Instance* copy = p->clone_instance();
        if (!copy) {
            std::fprintf(stderr, "cubo: the kind '%s' cannot be copied; no snapshot taken\n",
                         p->kind_of().name.c_str());
            return nullptr;
        }
        s->instances.emplace_back(copy);
    }
    s->next_id = store_.next_id();
    s->next_order = store_.next_order();
    s->room = room_;
    s->room_name = room_name_;
    s->room_w = room_w_;
    s->room_h = room_h_;
    s->view = view_;
    s->backgrounds = backgrounds_;
    s->room_colour = room_colour_;
    s->pending = pending_;
    s->pending_room = pending_room_;
    s->first_room = first_room_;
    s->ended = ended_;
    s->steps = steps_;
    s->replayed_events = replayed_events_;
    s->scratch_background = scratch_background_;
    s->view_surface = view_surface_;
    s->surfaces_of = surfaces_of_;
    s->rng = rng_;
    s->render_scale = render_scale_;
    // Left unset without pixels, which tells restore_state to keep or remake the canvas instead of
    // copying one.
    if (pixels) s->frame = frame_;
    s->pixels = pixels_;
    s->pixels_requested = pixels_requested_;
    return s;
}

// s is const, so its instances cannot be moved out and the same state can be restored again.
void World::restore_state(const Saved& s) {
    // The instances of now are dropped without events: in the restored run
    // they were never made.
    store_.restore(s.instances, s.next_id, s.next_order);
    room_ = s.room;
    room_name_ = s.room_name;
    room_w_ = s.room_w;
    room_h_ = s.room_h;
    view_ = s.view;
    backgrounds_ = s.backgrounds;
    room_colour_ = s.room_colour;
    pending_ = s.pending;
    pending_room_ = s.pending_room;
    first_room_ = s.first_room;
    ended_ = s.ended;
    steps_ = s.steps;
    replayed_events_ = s.replayed_events;
    scratch_background_ = s.scratch_background;
    view_surface_ = s.view_surface;
    acting_ = nullptr;  // between steps no handler runs
    surfaces_of_ = s.surfaces_of;
    rng_ = s.rng;
    render_scale_ = s.render_scale;
    pixels_ = s.pixels;
    pixels_requested_ = s.pixels_requested;
    // Needs view_ and render_scale_ already restored. Without a saved frame, a canvas that fits is
    // kept with whatever pixels it holds: a 320x180 view at scale 2 keeps a 320x180 canvas of
    // scale 2, while a 640x180 view gets a new one.
    if (s.frame) frame_ = *s.frame;
    else if (frame_.logical_w() != static_cast<int>(view_.w) ||
             frame_.logical_h() != static_cast<int>(view_.h) || frame_.scale() != render_scale_)
        frame_ = Canvas(static_cast<int>(view_.w), static_cast<int>(view_.h), render_scale_);
}

Snapshot Snapshot::take() { return take_state(true); }
Snapshot Snapshot::take_without_pixels() { return take_state(false); }

Snapshot Snapshot::take_state(bool keep) {
    World& w = world();
    if (!w.between_steps()) {
        std::fprintf(stderr, "cubo: a snapshot is taken between steps, not inside one\n");
        return {};
    }
    Snapshot s;
    s.world_ = w.save_state(keep);
    // empty() looks at world_ alone, so a failed world save must return before the other parts are
    // taken.
    if (!s.world_) return {};
    s.input_ = input::save_state();
    s.audio_ = audio::save_state();
    s.draw_ = draw::save_state(keep);
    return s;
}

// Both refusals come before the first change, so a false result leaves the running state
// untouched.
bool Snapshot::restore() const {
    if (empty()) {
        std::fprintf(stderr, "cubo: an empty snapshot restores nothing\n");
        return false;
    }
    World& w = world();
    if (!w.between_steps()) {
        std::fprintf(stderr, "cubo: a snapshot is restored between steps, not inside one\n");
        return false;
    }
    w.restore_state(*world_);
    input::restore_state(*input_);
    audio::restore_state(*audio_);
    draw::restore_state(*draw_);
    return true;
}

// Counts deactivated instances too, as the whole list was copied.
size_t Snapshot::instance_count() const { return world_ ? world_->instances.size() : 0; }

}  // namespace eng
