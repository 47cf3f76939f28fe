#pragma once
// The world: rooms, the instances of the current run, the fixed-step loop and
// the queries the game's handlers use.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/world/broad_phase.h"
#include "engine/drawing/canvas.h"
#include "engine/world/instance.h"
#include "engine/world/instance_store.h"

namespace eng {

constexpr int kStepsPerSecond = 30;
constexpr int kBackgroundSlots = 8;

struct View {
    double x = 0, y = 0;      // offset in the room
    double w = 320, h = 180;  // size in room units
    int port_w = 640, port_h = 360;  // size on the window
};

struct BackgroundLayer {
    std::string sprite;  // empty: a plain colour layer
    uint32_t colour = 0x000000;
    bool visible = true;
    bool foreground = false;
    bool htiled = true, vtiled = true;
    double x = 0, y = 0, hspeed = 0, vspeed = 0;
    double xscale = 1, yscale = 1;
    double alpha = 1;
};

// Which steps draw the pixels of their frame. Every draw handler runs either
// way and the drawing state is kept; a step whose frame nobody looks at only
// leaves the pixels out, so replays and tests run at the simulation's speed.
enum class Pixels {
    OnRequest,  // only the steps `request_pixels` asks for (headless runs, tests)
    EveryStep,  // every step, as a window shows them (`--draw-all`)
};

struct RoomInstanceDef {
    std::string kind;
    double x = 0, y = 0;
    std::vector<std::pair<std::string, std::string>> settings;
    int line = 0;
    int column = 0;  // the cell's column in its map line; 0 for an instance line
};

// A map block of a room file: where its grid stands and how big it is.
struct RoomMap {
    double x = 0, y = 0;  // the top-left corner of the grid's first cell
    double cell = 0;      // the cells' side in pixels
    int columns = 0, rows = 0;
    int line = 0;         // of its `map` line
};

// What one character of a map stands for (rooms/FORMAT.md): a kind, where its
// instance stands in its cells, how many cells it covers and its settings.
struct MapLegendEntry {
    char c = 0;
    std::string kind;
    bool centre = false;  // stands at the centre of its cells, not their top-left corner
    int w = 1, h = 1;     // cells it covers
    std::vector<std::pair<std::string, std::string>> settings;
};
// A legend in creation order: the map makes every instance of its first
// character, then of the second, and so on.
using MapLegend = std::vector<MapLegendEntry>;

struct RoomDef {
    std::string name;
    std::string file;
    int width = 320, height = 180;
    uint32_t colour = 0x000000;
    View view;
    std::vector<BackgroundLayer> backgrounds;
    std::vector<RoomInstanceDef> instances;
    std::vector<RoomMap> maps;
    // False for a room reached only by name (test rooms): going to the next or
    // the previous room passes over it, and from it there is none.
    bool in_order = true;
};

class World {
    friend class Instance;  // a write wakes it (see Watch)

public:
    World();
    ~World();

    // --- rooms ---
    // Reads the folder's default legend (`legend.txt`, when there is one), then
    // `order.txt` and every room file named there, in that order, then the
    // folder's other room files, reached only by name. Bad files are refused
    // with their name, line and problem on stderr; returns false when any was.
    bool load_rooms(const std::string& dir);
    // The characters every map knows without a legend line of its own; each
    // map's own lines change or add to them (rooms/FORMAT.md).
    const MapLegend& default_legend() const { return default_legend_; }
    void set_default_legend(MapLegend legend) { default_legend_ = std::move(legend); }
    void add_room(RoomDef def);  // appended to the order (tests)
    void clear_rooms();
    bool room_exists(std::string_view name) const;
    int room_index(std::string_view name) const;  // -1 when absent
    const std::vector<RoomDef>& rooms() const { return rooms_; }
    const RoomDef* room_def(std::string_view name) const;

    // Starts the run at the first room (or `name`), creating its instances.
    void start(std::string_view first_room = {});
    // Requests, served after the current step (at once when no step runs).
    bool goto_room(std::string_view name);  // false when the room does not exist
    bool goto_next_room();
    bool goto_previous_room();
    void restart_room();
    void restart_game();
    void end_game();
    bool ended() const { return ended_; }

    const std::string& room_name() const { return room_name_; }
    int room() const { return room_; }
    double room_width() const { return room_w_; }
    double room_height() const { return room_h_; }
    View& view() { return view_; }
    std::vector<BackgroundLayer>& backgrounds() { return backgrounds_; }
    // One of the room's background slots, 0..kBackgroundSlots-1. Slots the room
    // file did not fill are there too, hidden and empty, so game code may set
    // any of them; a slot outside the range gives a scratch layer nobody draws.
    BackgroundLayer& background(int slot);
    uint32_t& room_colour() { return room_colour_; }

    // --- the loop ---
    // One step: pad notices, begin step, alarms, keys (held, pressed, released),
    // mouse (enter/leave, presses on instances, global presses, wheel), step,
    // motion (friction, gravity, move), collisions, end step, animation,
    // background scroll, draw (backgrounds, instances by depth, foregrounds,
    // draw end, GUI layer). Each phase visits the instances present at its
    // start, in creation order; one made during a phase joins the next phase.
    // Room changes, restarts and the end asked for in a step follow it.
    void step();
    uint64_t steps() const { return steps_; }
    double render_scale() const { return render_scale_; }
    void set_render_scale(double s);
    const Canvas& frame() const { return frame_; }
    Canvas& frame() { return frame_; }
    bool in_step() const { return in_step_; }
    // Draws the current state into the frame without stepping (tests, tools),
    // pixels included.
    void draw_frame();
    void set_pixels(Pixels p) { pixels_ = p; }
    Pixels pixels() const { return pixels_; }
    // Asks for the pixels of the next step's frame (a screenshot of it).
    void request_pixels() { pixels_requested_ = true; }
    // Writes the frame of the step now running to `path` as a PNG once it is
    // drawn, with its pixels whoever else asked for them (a screenshot key).
    // Between steps the frame is drawn and written at once. A file that cannot
    // be written is named on stderr.
    void save_frame(const std::string& path);
    // Makes the view draw the room (backgrounds, instances, draw end) into a
    // surface instead of the frame; the frame then holds only the GUI layer
    // on black. -1, or a surface that no longer exists, draws into the frame.
    void set_view_surface(int surface_id) { view_surface_ = surface_id; }
    int view_surface() const { return view_surface_; }

    // --- instances ---
    Instance* create(const Kind& k, double x, double y);
    // As create, with `init` run on the new instance before its creation
    // handler (a speed and a direction it must have when that handler runs).
    Instance* create(const Kind& k, double x, double y, const std::function<void(Instance&)>& init);
    void destroy(Instance* i);
    Instance* find(int id) const;  // nullptr when gone or deactivated
    Instance* find_any(int id) const { return store_.find_any(id); }  // deactivated ones too
    const std::vector<Instance*>& list() const { return store_.list(); }
    size_t live_count() const;
    // The first live instance of k or of a kind descending from it, in
    // creation order; nullptr when none. The answers are kept and put right
    // whenever an instance is made, destroyed, activated or deactivated.
    Instance* first_of(const Kind* k) const { return store_.first_of(k); }

    void deactivate(Instance* i);
    void activate(Instance* i);
    void deactivate_all_except(std::initializer_list<const Kind*> keep);
    void activate_all();
    // Every instance but `except` (nullptr: every one).
    void deactivate_all(const Instance* except = nullptr);
    // Every instance of k or of a kind descending from it, deactivated ones included.
    void deactivate_kind(const Kind* k);
    void activate_kind(const Kind* k);

    // --- setup of the run ---
    // Game restart recreates everything; this is called to populate it.
    std::function<void()> on_game_start;

    // Random numbers, seeded: runs are repeatable.
    void seed(uint64_t s);
    double random(double n);  // [0, n)
    int irandom(int n);       // 0..n
    double random_range(double a, double b);

    // Runs the handlers of one phase over every live instance present at the
    // phase's start (instances created during a phase join later phases).
    template <class F>
    void each_live(F&& f) { walk(store_.list(), f); }
    // The same over the instances whose kind has the handler `h` (one bit),
    // without looking at any other.
    template <class F>
    void each_live(Handler h, F&& f) { walk(store_.handling(h), f); }

    void sweep();  // removes destroyed instances when no loop walks the list
    // False when the list holds no instance of k or of a kind descending from
    // it, in any state: a query for such a kind answers without walking it.
    bool may_hold(const Kind* k) const { return store_.may_hold(k); }

    // The instance whose event handler runs now (nullptr between events).
    Instance* acting() const { return acting_; }
    // Gives a surface to an instance: the engine frees it when that instance
    // goes, whatever removes it (its destruction, a room change, a restart of
    // the game, the end of the world). nullptr leaves it to whoever made it.
    void own_surface(int surface_id, const Instance* owner);
    // The world's part of the whole-state save (engine/world/snapshot.h): a copy of
    // every instance and of everything below. Only between steps.
    struct Saved;
    std::shared_ptr<const Saved> save_state(bool pixels) const;
    void restore_state(const Saved& s);
    bool between_steps() const { return !in_step_ && !in_transition_ && iterating_ == 0; }

    // Every index kept beside the list (the ids, the awake and their order,
    // the lists by event, the counts by kind, the firsts, the meetable, those
    // to be swept) made again from the list and compared with it: what
    // differs, one line each; nothing when all agree. The sanitizer build
    // asks it after every step.
    std::vector<std::string> check() const { return store_.check(); }
    // Every instance wakes at the start of every step, as if none stood
    // still: a run must be the same with it as without (the sleep's test).
    void set_wake_every_step(bool on) { wake_every_step_ = on; }

private:
    // One phase over `list` as it stands at the phase's start. A list may
    // grow while it is walked, so it is read by index.
    template <class F>
    void walk(const std::vector<Instance*>& list, F& f) {
        ++iterating_;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Instance* p = list[i];
            if (!p->active()) continue;
            Acting as(*this, p);
            f(*p);
        }
        --iterating_;
        sweep();
    }
    // Marks `i` as the acting instance for the life of the guard.
    struct Acting {
        World& w;
        Instance* before;
        Acting(World& world, Instance* i) : w(world), before(world.acting_) { w.acting_ = i; }
        ~Acting() { w.acting_ = before; }
    };
    void release_surfaces(const Instance& i);

    void do_transition();
    bool goto_ordered_neighbour(int dir);
    void serve_requests();
    void scroll_backgrounds();
    void announce_pads();
    void enter_room(int index);
    void leave_room(bool everything);
    void collision_phase();
    void alarm_phase();
    void motion_phase();
    void animation_phase();
    void mouse_phase();
    void draw_phase(bool pixels);
    void draw_backgrounds(Canvas& c, bool foreground);
    bool wake_every_step_ = false;
    void move(Instance& i);  // its friction, gravity and speed
    void apply_settings(Instance& inst, const RoomInstanceDef& d, const RoomDef& room);

    std::vector<RoomDef> rooms_;  // the game's rooms: data, not state
    MapLegend default_legend_;
    // Every field from here on is part of the whole-state save
    // (World::save_state in engine/world/snapshot.cpp); a new one goes there too.
    InstanceStore store_;  // the instances and every index beside them
    int iterating_ = 0;

    int room_ = -1;
    std::string room_name_;
    double room_w_ = 320, room_h_ = 180;
    View view_;
    std::vector<BackgroundLayer> backgrounds_;
    uint32_t room_colour_ = 0;

    enum class Pending { None, Goto, RestartRoom, RestartGame, End };
    Pending pending_ = Pending::None;
    int pending_room_ = -1;
    std::string first_room_;
    bool ended_ = false;
    bool in_step_ = false;
    bool in_transition_ = false;
    uint64_t steps_ = 0;
    std::vector<SystemEvent> replayed_events_;  // pad notices owed after a game restart
    BackgroundLayer scratch_background_;
    int view_surface_ = -1;
    Instance* acting_ = nullptr;
    std::unordered_map<int, std::vector<int>> surfaces_of_;  // instance id -> its surfaces
    uint64_t rng_ = 0;

    BroadPhase broad_;
    // Kept for their capacity (see collision_phase): the meetable ones of
    // this phase, the places of those with collision handlers among them,
    // and the pairs of one of them.
    std::vector<Instance*> met_;
    std::vector<uint32_t> movers_, near_;
    bool drawing_ = false;  // a draw phase runs (see draw_phase)
    double render_scale_ = 2;
    Canvas frame_;
    void new_frame(int w, int h);
    Pixels pixels_ = Pixels::OnRequest;
    bool pixels_requested_ = false;
    std::vector<std::string> frame_files_;  // written after this step's draw
    void write_frame_files();
};

namespace detail {
extern World* the_world;  // nullptr until the first call of world()
World& make_world();
}  // namespace detail
// The one world of the run.
inline World& world() { return detail::the_world ? *detail::the_world : detail::make_world(); }
// Replaces the world (tests start from a fresh one).
void reset_world();

// --- the calls object kinds use ---
template <class T>
T* create(double x, double y) {
    return static_cast<T*>(world().create(T::kind(), x, y));
}
// Creates a T with `init(T&)` run before its creation handler:
// `eng::create<spark>(x, y, [&](spark& s) { s.set_motion(dir, 4); })`.
template <class T, class F>
T* create(double x, double y, F&& init) {
    return static_cast<T*>(
        world().create(T::kind(), x, y, [&](Instance& i) { init(static_cast<T&>(i)); }));
}
inline void destroy(Instance* i) { world().destroy(i); }

// Every live instance of kind T (descendants included), in creation order.
template <class T, class F>
void for_each(F&& f) {
    World& w = world();
    const Kind* k = &T::kind();
    w.each_live([&](Instance& i) {
        if (i.is(k)) f(static_cast<T&>(i));
    });
}
template <class T>
T* first() {
    return static_cast<T*>(world().first_of(&T::kind()));
}
template <class T>
bool exists() { return first<T>() != nullptr; }
template <class T>
int count() {
    if (!world().may_hold(&T::kind())) return 0;
    int n = 0;
    for (Instance* p : world().list())
        if (p->active() && p->is<T>()) ++n;
    return n;
}
// True when an instance of T other than `self` exists.
template <class T>
bool another_exists(const Instance* self) {
    if (!world().may_hold(&T::kind())) return false;
    for (Instance* p : world().list())
        if (p != self && p->active() && p->is<T>()) return true;
    return false;
}

// Destroys every live instance of kind T (descendants included).
template <class T>
void destroy_all() {
    for_each<T>([](T& i) { destroy(&i); });
}

// --- the same by kind: a kind named by text (names.h) or a family's member ---
inline Instance* create(const Kind& k, double x, double y) { return world().create(k, x, y); }
// Every live instance of k (descendants included), in creation order.
template <class F>
void for_each(const Kind* k, F&& f) {
    world().each_live([&](Instance& i) {
        if (i.is(k)) f(i);
    });
}
Instance* first(const Kind* k);
inline bool exists(const Kind* k) { return first(k) != nullptr; }
int count(const Kind* k);
bool another_exists(const Kind* k, const Instance* self);

// A checked handle: an id that may name a destroyed instance.
template <class T>
struct Ref {
    int id = 0;
    Ref() = default;
    Ref(const T* p) : id(p ? p->id : 0) {}
    T* get() const {
        Instance* p = id ? world().find(id) : nullptr;
        return (p && p->is<T>()) ? static_cast<T*>(p) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// --- collision queries (against live instances of kind k, or any kind for nullptr) ---
// The first instance of k that `self` would overlap if it stood at (x, y).
Instance* place_meeting(const Instance& self, double x, double y, const Kind* k);
// True when `self` at (x, y) would overlap the live instance `other`.
bool place_meeting_instance(const Instance& self, double x, double y, const Instance& other);
// True when `self` at (x, y) would overlap no solid instance.
bool place_free(const Instance& self, double x, double y);
// True when `self` at (x, y) would overlap nothing of kind k.
bool place_empty(const Instance& self, double x, double y, const Kind* k);
// The first instance of k whose box holds the point.
Instance* instance_at(double px, double py, const Kind* k);
// The first instance of k whose box meets the rectangle, bounds included.
Instance* instance_in_rect(double x1, double y1, double x2, double y2, const Kind* k,
                           const Instance* not_me = nullptr);
// Moves `self` along `dir` in 1-px steps, at most `max_dist`, stopping before it
// would overlap a solid instance (or one of kind k when k is given).
void move_contact(Instance& self, double dir, double max_dist, const Kind* k = nullptr);

// Rounds v to the nearest multiple of `grid`, ties to even.
double snap(double v, double grid);
// Direction in degrees from (x1,y1) to (x2,y2); 0 for the same point.
// Inline, as the sparks of a goal ask it of every step.
inline double point_direction(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    if (dy == 0) return dx > 0 ? 0 : 180;
    if (dx == 0) return dy < 0 ? 90 : 270;
    double d = std::atan2(-dy, dx) * 180.0 / M_PI;
    return d < 0 ? d + 360 : d;
}
double point_distance(double x1, double y1, double x2, double y2);

namespace detail {
// The cosine and sine of a direction in degrees, exact on the axes, so
// sliding along a grid never drifts.
inline void unit_vector(double dir, double& c, double& s) {
    // fmod gives back a direction already in range as it is.
    double a = dir >= 0 && dir < 360 ? dir : std::fmod(dir, 360.0);
    if (a < 0) a += 360;
    if (a == 0) { c = 1; s = 0; return; }
    if (a == 90) { c = 0; s = 1; return; }
    if (a == 180) { c = -1; s = 0; return; }
    if (a == 270) { c = 0; s = -1; return; }
    double r = a * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}
}  // namespace detail

double lengthdir_x(double len, double dir);
double lengthdir_y(double len, double dir);
// Both at once: (lengthdir_x, lengthdir_y).
inline void lengthdir(double len, double dir, double& dx, double& dy) {
    double c, s;
    detail::unit_vector(dir, c, s);
    dx = len * c;
    dy = -len * s;
}

}  // namespace eng
