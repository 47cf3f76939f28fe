#pragma once
// The instance every object kind derives from: built-in fields and the event
// handlers the step loop calls.
#include <array>
#include <cstdint>

#include "engine/assets.h"
#include "engine/fields.h"
#include "engine/input.h"
#include "engine/kind.h"

namespace eng {

constexpr int kAlarms = 12;

struct Rect {
    double left, top, right, bottom;  // half-open: [left, right) x [top, bottom)
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool contains(double px, double py) const {
        return px >= left && px < right && py >= top && py < bottom;
    }
};

class Instance {
public:
    virtual ~Instance() = default;
    virtual const Kind& kind_of() const = 0;

    template <class T>
    bool is() const { return kind_of().is(&T::kind()); }
    bool is(const Kind* k) const { return kind_of().is(k); }

    // --- built-in fields ---
    int id = 0;
    double x = 0, y = 0;
    double xstart = 0, ystart = 0;
    double xprevious = 0, yprevious = 0;  // where it stood before this step's move
    double hspeed = 0, vspeed = 0;        // the velocity
    double gravity = 0, gravity_direction = 270;
    double depth = 0;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    std::array<int, kAlarms> alarm{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    const Sprite* sprite = nullptr;
    const Sprite* mask = nullptr;  // nullptr: the sprite's own
    double frame = 0;              // image index
    double frame_speed = 1;        // frames a step
    double xscale = 1, yscale = 1;
    double angle = 0;              // degrees, counter-clockwise
    uint32_t tint = 0xFFFFFF;
    double alpha = 1;

    // Speed and direction: the other view of the velocity.
    double speed() const;
    double direction() const;  // degrees 0..360; kept while the speed is 0
    void set_speed(double s);
    void set_direction(double d);
    void set_motion(double direction, double speed);
    void set_velocity(double h, double v);
    void stop();  // speed 0

    // Collision rectangle in room coordinates (empty when there is no mask).
    Rect bbox() const;
    bool has_mask() const;
    // Sprite frame count helper.
    int frame_count() const { return sprite ? sprite->frame_count() : 0; }

    bool destroyed() const { return destroyed_; }
    bool active() const { return active_ && !destroyed_; }

    // --- events ---
    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual void on_begin_step() {}
    virtual void on_alarm(int /*n*/) {}
    virtual void on_key_held(Key) {}
    virtual void on_key_press(Key) {}
    virtual void on_key_release(Key) {}
    virtual void on_mouse(MouseEvent) {}
    virtual void on_step() {}
    virtual void on_collision(Instance& /*other*/) {}
    virtual void on_end_step() {}
    virtual void on_draw();  // the ordinary drawing of its sprite
    virtual void on_draw_gui() {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_animation_end() {}
    virtual void on_system_event(const SystemEvent&) {}

    // Lists this kind's own public fields (dump, room settings). Call the
    // parent's describe first when the parent has fields.
    virtual void describe(FieldVisitor&) {}

private:
    friend class World;
    bool destroyed_ = false;
    bool active_ = true;
    uint64_t order_ = 0;     // creation order
    double dir_memory_ = 0;  // direction while the speed is 0
};

}  // namespace eng
