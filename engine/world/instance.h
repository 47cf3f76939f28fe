#pragma once
// The instance every object kind derives from: built-in fields and the event
// handlers the step loop calls.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/assets/assets.h"
#include "engine/world/fields.h"
#include "engine/io/input.h"
#include "engine/world/kind.h"

namespace eng {

constexpr int kAlarms = 12;

struct Rect {
    double left, top, right, bottom;  // half-open: [left, right) x [top, bottom)
    // A box of no width or height holds no point, so it meets nothing: an
    // instance shrunk to nothing is touched by nothing, wherever it stands.
    bool empty() const { return !(left < right) || !(top < bottom); }
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom && !empty() &&
               !o.empty();
    }
    bool contains(double px, double py) const {
        return px >= left && px < right && py >= top && py < bottom;
    }
};

// The collision shape inside the mask's box: the box itself, or the diamond
// whose corners touch the middles of the box's sides (a reflector's face).
enum class MaskShape { Box, Diamond };

class Instance;

// Every shape test the game makes can be watched: an instance against another
// (a query or a collision), or one instance against a point or a rectangle.
// A tool that must know what each step looked at (the level checker) sets a
// watcher; the game plays the same with one or without.
class OverlapWatcher {
public:
    virtual ~OverlapWatcher() = default;
    // `self`, standing at (at_x, at_y), was tested against `other`.
    virtual void instances(const Instance& self, double at_x, double at_y, const Instance& other,
                           bool met) = 0;
    // `i` was tested against a point or a rectangle.
    virtual void region(const Instance& i, bool met) = 0;
};
// The watcher of every shape test from now on; nullptr for none (the default).
void watch_overlaps(OverlapWatcher* w);
OverlapWatcher* overlap_watcher();

// The built-in fields a step's walks over every instance look at. An
// instance that stands still (no speed, no animation, no alarm counting, its
// place in the drawing order as it is) is passed over by those walks until
// one of these is written, which wakes it (World keeps the awake ones).
enum class Watch : uint8_t {
    x, y, xprevious, yprevious, hspeed, vspeed, friction, gravity, frame, frame_speed, depth,
    visible, sprite, alarm
};

// A watched built-in field: read as a T, and a write that changes it wakes
// its instance. It lives only inside an instance (it finds its owner by its
// place there), so it is never copied out: read it into a T
// (`double v = i.x;`).
template <class T, Watch F>
class Watched {
public:
    operator T() const { return v_; }
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return v_;
    }
    Watched& operator=(T v) {
        // Bit for bit: 0 and -0 are different positions for the walks.
        if (std::memcmp(&v, &v_, sizeof v) != 0) {
            v_ = v;
            wake();
        }
        return *this;
    }
    Watched& operator=(const Watched& o) { return *this = o.v_; }
    Watched& operator+=(T d) { return *this = v_ + d; }
    Watched& operator-=(T d) { return *this = v_ - d; }
    Watched& operator*=(T d) { return *this = v_ * d; }
    Watched& operator/=(T d) { return *this = v_ / d; }
    Watched& operator++() { return *this = v_ + 1; }
    Watched& operator--() { return *this = v_ - 1; }
    T operator++(int) {
        const T was = v_;
        *this = v_ + 1;
        return was;
    }
    T operator--(int) {
        const T was = v_;
        *this = v_ - 1;
        return was;
    }

private:
    friend class Instance;
    friend class World;
    friend class InstanceStore;
    explicit constexpr Watched(T v) : v_(v) {}
    Watched(const Watched&) = default;
    void wake();
    T v_;
};

// An instance's alarms, -1 when off. Any access that may write one marks
// them as maybe counting down, so the step looks at them only then (nearly
// every instance has none set, nearly always).
class Alarms {
public:
    int& operator[](size_t n) {
        mark();
        return v_[n];
    }
    int operator[](size_t n) const { return v_[n]; }
    int* begin() {
        mark();
        return v_.data();
    }
    int* end() { return v_.data() + kAlarms; }
    const int* begin() const { return v_.data(); }
    const int* end() const { return v_.data() + kAlarms; }
    static constexpr size_t size() { return kAlarms; }
    Alarms() = default;
    Alarms(const Alarms&) = default;
    Alarms& operator=(const Alarms& o) {
        v_ = o.v_;
        mark();
        return *this;
    }
    operator const std::array<int, kAlarms>&() const { return v_; }

private:
    friend class World;
    friend class InstanceStore;
    void mark();  // maybe counting from now on, and its instance awake
    bool maybe_counting_ = false;  // first: it shares a line with the animation's fields
    std::array<int, kAlarms> v_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// Aligned to a cache line. A step walks hundreds of instances several times,
// so what its walks read stands in the first three lines: the first holds
// what every walk and the drawing order look at, the second the motion, the
// third the rest of the animation and the mark of the alarms.
class alignas(64) Instance {
    friend class World;
    friend class InstanceStore;
    friend class DrawOrder;
    friend class Alarms;
    template <class, Watch>
    friend class Watched;
    bool destroyed_ = false;
    bool active_ = true;
    // Listed among the world's awake instances (true from its making until
    // its step finds it still; see Watch).
    bool awake_ = true;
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
    Watched<double, Watch::depth> depth{0};
    Watched<bool, Watch::visible> visible{true};
    bool solid = false;
    bool persistent = false;
    int id = 0;
    Watched<double, Watch::frame> frame{0};  // image index
    Watched<double, Watch::x> x{0};
    Watched<double, Watch::y> y{0};
    // Where it stood before this step's move.
    Watched<double, Watch::xprevious> xprevious{0};
    Watched<double, Watch::yprevious> yprevious{0};
    Watched<double, Watch::hspeed> hspeed{0};  // the velocity
    Watched<double, Watch::vspeed> vspeed{0};
    // Taken off the speed each step, never below 0.
    Watched<double, Watch::friction> friction{0};
    Watched<double, Watch::gravity> gravity{0};
    Watched<double, Watch::frame_speed> frame_speed{1};  // frames a step
    Watched<const Sprite*, Watch::sprite> sprite{nullptr};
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
    // The same three answers, unseen by the watcher (for a tool's own looks).
    bool covers_point(double px, double py) const;
    bool shapes_overlap_at(double at_x, double at_y, const Instance& other) const;
    bool shape_meets_rect(double x1, double y1, double x2, double y2) const;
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
    // Puts it among the world's awake instances when it is not there.
    void wake() {
        if (!awake_) wake_up();
    }
    void wake_up();
    double dir_memory_ = 0;  // direction while the speed is 0
    // The speed as last set, valid while the velocity still equals set_h_/set_v_.
    double speed_memory_ = 0, set_h_ = 0, set_v_ = 0;
    bool speed_set_ = false;
    bool mouse_over_ = false;  // the pointer was over it in the previous step
    void remember_speed(double s);
};

// Where each watched field stands in an instance: a watched field finds the
// instance it belongs to from its own address. Instance has no virtual base,
// so every member stands at one offset in every instance.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t watched_offset(Watch f) {
    switch (f) {
        case Watch::x: return offsetof(Instance, x);
        case Watch::y: return offsetof(Instance, y);
        case Watch::xprevious: return offsetof(Instance, xprevious);
        case Watch::yprevious: return offsetof(Instance, yprevious);
        case Watch::hspeed: return offsetof(Instance, hspeed);
        case Watch::vspeed: return offsetof(Instance, vspeed);
        case Watch::friction: return offsetof(Instance, friction);
        case Watch::gravity: return offsetof(Instance, gravity);
        case Watch::frame: return offsetof(Instance, frame);
        case Watch::frame_speed: return offsetof(Instance, frame_speed);
        case Watch::depth: return offsetof(Instance, depth);
        case Watch::visible: return offsetof(Instance, visible);
        case Watch::sprite: return offsetof(Instance, sprite);
        case Watch::alarm: return offsetof(Instance, alarm);
    }
    return 0;
}
#pragma GCC diagnostic pop

template <class T, Watch F>
void Watched<T, F>::wake() {
    reinterpret_cast<Instance*>(reinterpret_cast<char*>(this) - watched_offset(F))->wake();
}

inline void Alarms::mark() {
    maybe_counting_ = true;
    reinterpret_cast<Instance*>(reinterpret_cast<char*>(this) - watched_offset(Watch::alarm))->wake();
}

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
