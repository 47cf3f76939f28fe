#pragma once
// The instance every object kind derives from: built-in fields and the event
// handlers the step loop calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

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

// The collision shape inside the mask's box: the box itself, or the diamond
// whose corners touch the middles of the box's sides (a reflector's face).
enum class MaskShape { Box, Diamond };

// An instance's alarms, -1 when off. Any access that may write one marks
// them as maybe counting down, so the step looks at them only then (nearly
// every instance has none set, nearly always).
class Alarms {
public:
    int& operator[](size_t n) {
        maybe_counting_ = true;
        return v_[n];
    }
    int operator[](size_t n) const { return v_[n]; }
    int* begin() {
        maybe_counting_ = true;
        return v_.data();
    }
    int* end() { return v_.data() + kAlarms; }
    const int* begin() const { return v_.data(); }
    const int* end() const { return v_.data() + kAlarms; }
    static constexpr size_t size() { return kAlarms; }
    operator const std::array<int, kAlarms>&() const { return v_; }

private:
    friend class World;
    bool maybe_counting_ = false;  // first: it shares a line with the animation's fields
    std::array<int, kAlarms> v_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Aligned to a cache line. A step walks hundreds of instances several times,
// so what its walks read stands in the first three lines: the first holds
// what every walk and the drawing order look at, the second the motion, the
// third the rest of the animation and the mark of the alarms.
class alignas(64) Instance {
    friend class World;
    friend class DrawOrder;
    bool destroyed_ = false;
    bool active_ = true;
    bool collides_ = false;             // its kind has collision handlers
    uint32_t handlers_ = EveryHandler;  // its kind's, kept here for the step loop
    const Kind* kind_ = nullptr;        // kind_of(), for the loops over every instance
    // The mark of the drawing order that placed it, and its depth then
    // (see draw_order.h).
    uint64_t drawn_by_ = 0;
    double drawn_depth_ = 0;

public:
    virtual ~Instance() = default;
    // An instance's block is kept for the next of its size (instance_blocks.cpp).
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
    virtual const Kind& kind_of() const = 0;
    // A copy of this instance, every field included (its id and creation
    // order too), for the engine's whole-state save. Kinds get it from
    // ENGINE_KIND_DECL; nullptr means the kind cannot be copied.
    virtual Instance* clone_instance() const { return nullptr; }

    template <class T>
    bool is() const { return kind_of().is(&T::kind()); }
    bool is(const Kind* k) const { return kind_of().is(k); }

    // --- built-in fields ---
    double depth = 0;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    int id = 0;
    double frame = 0;              // image index
    double x = 0, y = 0;
    double xprevious = 0, yprevious = 0;  // where it stood before this step's move
    double hspeed = 0, vspeed = 0;        // the velocity
    double friction = 0;                  // taken off the speed each step, never below 0
    double gravity = 0;
    double frame_speed = 1;        // frames a step
    const Sprite* sprite = nullptr;
    Alarms alarm;

private:
    uint64_t order_ = 0;  // creation order

public:
    const Sprite* mask = nullptr;  // nullptr: the sprite's own
    MaskShape mask_shape = MaskShape::Box;
    double xscale = 1, yscale = 1;
    double angle = 0;              // degrees, counter-clockwise
    uint32_t tint = 0xFFFFFF;
    double alpha = 1;
    double gravity_direction = 270;
    double xstart = 0, ystart = 0;

    // Speed and direction: the other view of the velocity. A speed and a
    // direction that were set are read back exactly as set while the velocity
    // is left as they made it (a speed of 5 stays 5, not 5.000000000000001).
    double speed() const;
    double direction() const;  // degrees 0..360; kept while the speed is 0
    void set_speed(double s);
    void set_direction(double d);
    void set_motion(double direction, double speed);
    void set_velocity(double h, double v);
    void stop();  // speed 0
    // Heads for a point at `speed`; at the point itself the direction is 0.
    void move_towards(double px, double py, double speed);

    // Collision rectangle in room coordinates (empty when there is no mask).
    Rect bbox() const;
    bool has_mask() const {
        const Sprite* m = mask ? mask : sprite;
        return m && m->mask_right > m->mask_left && m->mask_bottom > m->mask_top;
    }
    // Shape tests every query and collision uses. Edges that only touch do not
    // overlap; a point on the right or bottom edge of a box is outside it.
    bool covers(double px, double py) const;
    // Would this instance, standing at (at_x, at_y), overlap `other` where it stands?
    bool overlaps_at(double at_x, double at_y, const Instance& other) const;
    // Does the shape meet the rectangle [x1, x2] x [y1, y2], bounds included?
    bool meets_rect(double x1, double y1, double x2, double y2) const;
    // Sprite frame count helper.
    int frame_count() const { return sprite ? sprite->frame_count() : 0; }

    bool destroyed() const { return destroyed_; }
    bool active() const { return active_ && !destroyed_; }

    // Runs this kind's collision handler for `other` (declared with the kind,
    // see kind.h); nothing when it has none.
    void collide(Instance& other);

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
    virtual void on_end_step() {}
    virtual void on_draw();  // the ordinary drawing of its sprite
    virtual void on_draw_end() {}  // after every instance's draw, before the GUI layer
    virtual void on_draw_gui() {}
    virtual void on_room_start() {}
    virtual void on_room_end() {}
    virtual void on_animation_end() {}
    virtual void on_system_event(const SystemEvent&) {}

    // Lists this kind's own public fields (dump, room settings). Call the
    // parent's describe first when the parent has fields.
    virtual void describe(FieldVisitor&) {}

private:
    double dir_memory_ = 0;  // direction while the speed is 0
    // The speed as last set, valid while the velocity still equals set_h_/set_v_.
    double speed_memory_ = 0, set_h_ = 0, set_v_ = 0;
    bool speed_set_ = false;
    bool mouse_over_ = false;  // the pointer was over it in the previous step
    void remember_speed(double s);
};

// A handler that T or a kind it derives from declares has its bit; one left
// as the instance's own is the same member of Instance.
template <class T>
constexpr uint32_t handlers_of() {
#define ENGINE_HANDLER_BIT(fn, bit) \
    (std::is_same_v<decltype(&T::fn), decltype(&Instance::fn)> ? 0u : static_cast<uint32_t>(bit))
    return ENGINE_HANDLER_BIT(on_begin_step, BeginStepHandler) |
           ENGINE_HANDLER_BIT(on_alarm, AlarmHandler) |
           ENGINE_HANDLER_BIT(on_key_held, KeyHeldHandler) |
           ENGINE_HANDLER_BIT(on_key_press, KeyPressHandler) |
           ENGINE_HANDLER_BIT(on_key_release, KeyReleaseHandler) |
           ENGINE_HANDLER_BIT(on_mouse, MouseHandler) | ENGINE_HANDLER_BIT(on_step, StepHandler) |
           ENGINE_HANDLER_BIT(on_end_step, EndStepHandler) |
           ENGINE_HANDLER_BIT(on_draw, DrawHandler) |
           ENGINE_HANDLER_BIT(on_draw_end, DrawEndHandler) |
           ENGINE_HANDLER_BIT(on_draw_gui, DrawGuiHandler) |
           ENGINE_HANDLER_BIT(on_room_start, RoomStartHandler) |
           ENGINE_HANDLER_BIT(on_room_end, RoomEndHandler) |
           ENGINE_HANDLER_BIT(on_animation_end, AnimationEndHandler) |
           ENGINE_HANDLER_BIT(on_system_event, SystemEventHandler);
#undef ENGINE_HANDLER_BIT
}

}  // namespace eng
