// One step of the world, phase by phase: events, alarms, keys and the
// mouse, motion, collisions, animation and the draw.
#include "engine/world/world.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/drawing/canvas_threads.h"
#include "engine/drawing/draw.h"
#include "engine/io/input.h"

namespace eng {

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
    if (wake_every_step_) store_.wake_all();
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

void Instance::wake_up() { world().store_.wake(this); }

void World::alarm_phase() {
    // As each_live, with the instance marked as acting only when one of its
    // alarms goes off: nearly always none counts, and only an awake one can.
    ++iterating_;
    store_.walk_awake([this](Instance& i) {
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
    for (Instance* p : store_.awake())
        if (p->active()) move(*p);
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
    const std::vector<Instance*>& meetable = store_.meetable();
    std::vector<Instance*>& met = met_;
    std::vector<uint32_t>& movers = movers_;
    met.assign(meetable.begin(), meetable.end());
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

namespace {
bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
}  // namespace

void World::animation_phase() {
    // As each_live, with the instance marked as acting only when its
    // animation's end is told. Only the awake can animate.
    ++iterating_;
    store_.walk_awake([this](Instance& i) {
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
    if (drawing_) nested = DrawOrder::once(store_.list());
    const DrawOrder::Lists& order = drawing_ ? nested : store_.order_to_draw();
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

}  // namespace eng
