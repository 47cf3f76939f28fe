// The step loop, instances, motion and collision, rooms and scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/rooms/room_parse.h"
#include "test_world.h"

namespace {

// Events are appended here in the order they happen, so comparing the whole vector checks the
// order of phases as well as their presence. The fixture empties it before each test, and many
// tests empty it again after start() so that creation and room start entries don't mix with those
// of the step under test.
std::vector<std::string> g_log;

// Built and registered on the first call, and the same pointer is handed out from then on. The
// mask's right and bottom are 12, not 11, because boxes are half-open: an instance at x = 12
// covers 12 up to, but not including, 24. The coordinates in the collision tests count on this
// size.
const eng::Sprite* cell() {
    static const eng::Sprite* s = [] {
        eng::Sprite sp;
        sp.name = "test_cell12";
        sp.w = sp.h = 12;
        sp.mask_right = sp.mask_bottom = 12;
        eng::Image img;
        img.w = img.h = 12;
        img.px.assign(144, 0xFFFFFFFF);
        sp.frames.push_back(img);
        return eng::assets::add_sprite(sp);
    }();
    return s;
}

// Logs every event it gets, tagged with its name.
class test_logger : public eng::Instance {
    ENGINE_KIND_DECL(test_logger)
public:
    std::string tag = "a";
    void log(const std::string& e) { g_log.push_back(tag + ":" + e); }
    void on_create() override { log("create"); }
    void on_begin_step() override { log("begin"); }
    void on_alarm(int n) override { log("alarm" + std::to_string(n)); }
    void on_key_held(eng::Key k) override { log("held " + eng::key_name(k)); }
    void on_key_press(eng::Key k) override { log("press " + eng::key_name(k)); }
    void on_key_release(eng::Key k) override { log("release " + eng::key_name(k)); }
    void on_step() override { log("step"); }
    void on_end_step() override { log("end"); }
    void on_draw() override { log("draw"); }
    void on_draw_gui() override { log("gui"); }
    void on_room_start() override { log("roomstart"); }
    void on_room_end() override { log("roomend"); }
    // The field's name here is what a room's settings and the JSON dump know it by, so renaming it
    // breaks the tests that place loggers with a tag of their own.
    void describe(eng::FieldVisitor& f) override { f("tag", tag); }
};
ENGINE_KIND(test_logger, eng::Instance)

// Creates a logger in its step: the newcomer must miss that step but get the rest.
class test_spawner : public eng::Instance {
    ENGINE_KIND_DECL(test_spawner)
public:
    bool spawned = false;
    void on_step() override {
        if (spawned) return;
        // Set before the creation, and checked on entry, so that repeated steps still make a
        // single logger.
        spawned = true;
        auto* l = eng::create<test_logger>(0, 0);
        l->tag = "new";
    }
};
ENGINE_KIND(test_spawner, eng::Instance)

class test_wall : public eng::Instance {
    ENGINE_KIND_DECL(test_wall)
public:
    // A plain wall never changes this itself; it is declared here so that test_wall2 can count in
    // it.
    int hits = 0;
    test_wall() { sprite = cell(); solid = true; }
    void describe(eng::FieldVisitor& f) override { f("hits", hits); }
};

class test_mover : public eng::Instance {
    ENGINE_KIND_DECL(test_mover)
public:
    int hits = 0;
    bool destroy_other = false;
    // The x the mover had when its handler ran. Comparing it with the final x tells whether a
    // put-back happened before the handler or not at all.
    double seen_x = 0;
    test_mover() { sprite = cell(); }
    void meet(test_wall& o) {
        ++hits;
        seen_x = x;
        // Destroys the other instance while its collision is still being handled. The reference is
        // not used after this line.
        if (destroy_other) eng::destroy(&o);
    }
    void describe(eng::FieldVisitor& f) override { f("hits", hits); }
};

// A wall that counts its own collisions with movers.
class test_wall2 : public test_wall {
    ENGINE_KIND_DECL(test_wall2)
public:
    void meet(test_mover&) { ++hits; }
};

// The registrations come after all three classes because contact<> takes the address of a finished
// class's member. Naming test_wall as the parent of test_wall2 is what lets the mover's handler
// for test_wall, and queries for test_wall, take in test_wall2 as well.
ENGINE_KIND(test_wall, eng::Instance)
ENGINE_KIND(test_mover, eng::Instance, eng::contact<&test_mover::meet>())
ENGINE_KIND(test_wall2, test_wall, eng::contact<&test_wall2::meet>())

class test_keeper : public eng::Instance {
    ENGINE_KIND_DECL(test_keeper)
public:
    // Counts over the life of one instance: a keeper that is carried on keeps adding to it, while
    // one made anew starts again from 0.
    int starts = 0;
    test_keeper() { persistent = true; }
    void on_room_start() override { ++starts; }
};
ENGINE_KIND(test_keeper, eng::Instance)

// Kinds of four sizes, the last too large for a kept block.
template <size_t N>
struct test_payload {
    // Zeroed on construction, so holds(0) is the check for a newly made instance, and holds(id)
    // the check that nobody has written over it since it was filled.
    std::array<int, N> v{};
    bool holds(int id) const {
        return std::all_of(v.begin(), v.end(), [id](int x) { return x == id; });
    }
};
#define TEST_SIZED_KIND(T, N)                    \
    class T : public eng::Instance {             \
        ENGINE_KIND_DECL(T)                      \
    public:                                      \
        test_payload<N> payload;                 \
    };                                           \
    ENGINE_KIND(T, eng::Instance)
// With 4-byte ints the payloads alone take 4, 160, 2800 and 6000 bytes, before the size of the
// base class is added.
TEST_SIZED_KIND(test_sized_1, 1)
TEST_SIZED_KIND(test_sized_40, 40)
TEST_SIZED_KIND(test_sized_700, 700)
TEST_SIZED_KIND(test_sized_1500, 1500)
#undef TEST_SIZED_KIND

using cubo_test::room;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cubo_test::bare_world();
        g_log.clear();
    }
};

TEST_F(EngineTest, EventsRunInTheStepOrder) {
    eng::world().add_room(room("R", {{"test_logger", 0, 0, {}, 1}}));
    eng::world().start();
    g_log.clear();
    auto* l = eng::first<test_logger>();
    // An alarm set to 1 fires in the very next step, between begin step and the key events.
    l->alarm[3] = 1;
    eng::input::inject_key(eng::Key::Space, true);
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "a:alarm3", "a:held Space", "a:press Space",
                                                "a:step", "a:end", "a:draw", "a:gui"}));
    // A step with no input at all still tells of the key held.
    g_log.clear();
    // The key was never released, so held is reported again, but press belongs only to the step in
    // which the key went down.
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "a:held Space", "a:step", "a:end",
                                                "a:draw", "a:gui"}));
    g_log.clear();
    // In the step of the release the key no longer counts as held: release is logged alone.
    eng::input::inject_key(eng::Key::Space, false);
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "a:release Space", "a:step", "a:end",
                                                "a:draw", "a:gui"}));
    g_log.clear();
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "a:step", "a:end", "a:draw", "a:gui"}));
}

TEST_F(EngineTest, RoomStartComesAfterEveryPlacedInstanceIsCreated) {
    eng::world().add_room(room("R", {{"test_logger", 0, 0, {{"tag", "a"}}, 1},
                                     {"test_logger", 0, 0, {{"tag", "b"}}, 2}}));
    eng::world().start();
    // Settings are applied after each creation handler, so both log as "a" first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "a:create", "a:roomstart", "b:roomstart"}));
}

// The logger is made during the step phase, so it gets no begin or step entry of its own in that
// step, yet it takes part in end step, draw and the GUI layer.
TEST_F(EngineTest, AnInstanceCreatedInAPhaseJoinsOnlyTheLaterPhases) {
    eng::world().add_room(room("R", {{"test_spawner", 0, 0, {}, 1}}));
    eng::world().start();
    g_log.clear();
    eng::world().step();
    // The tag is set after creation, so the creation itself logs the default tag.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:create", "new:end", "new:draw", "new:gui"}));
}

TEST_F(EngineTest, AlarmsFireAfterTheirCountAndOnce) {
    eng::world().add_room(room("R", {{"test_logger", 0, 0, {}, 1}}));
    eng::world().start();
    auto* l = eng::first<test_logger>();
    l->alarm[0] = 3;
    int fired_at = 0, fires = 0;
    // Clearing the log on each pass ties a firing to its step. With a count of 3 it must come in
    // step 3, and steps 4 to 6 are there to show that it doesn't come again.
    for (int s = 1; s <= 6; ++s) {
        g_log.clear();
        eng::world().step();
        for (auto& e : g_log)
            if (e == "a:alarm0") { fired_at = s; ++fires; }
    }
    EXPECT_EQ(fired_at, 3);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(l->alarm[0], -1);
}

struct OverlapCase {
    double mover_x;
    bool overlaps;
};
class StrictOverlap : public EngineTest, public ::testing::WithParamInterface<OverlapCase> {};

// The same answer is asked for in two ways, from the boxes directly and through a query by kind,
// so that the two can't drift apart.
TEST_P(StrictOverlap, CellsSideBySideDoNotOverlap) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* w = eng::create<test_wall>(12, 0);
    auto* m = eng::create<test_mover>(GetParam().mover_x, 0);
    EXPECT_EQ(m->bbox().overlaps(w->bbox()), GetParam().overlaps);
    EXPECT_EQ(eng::place_meeting(*m, m->x, m->y, &test_wall::kind()) != nullptr, GetParam().overlaps);
}
// The wall covers 12 to 24 and the mover its own x to x + 12. At 0 the mover ends at 12 and only
// touches; at 1 it reaches 13 and overlaps. At 23 it still shares the last unit, and at 24 it
// touches from the other side. The 0.5 case, ending at 12.5, shows that half a unit is enough and
// is not rounded away.
INSTANTIATE_TEST_SUITE_P(Cells, StrictOverlap,
                         ::testing::Values(OverlapCase{0, false}, OverlapCase{1, true},
                                           OverlapCase{23, true}, OverlapCase{24, false},
                                           OverlapCase{0.5, true}));

// Eight rounds each make 40 instances of mixed sizes, then destroy every other live one, so later
// creations happen among survivors of many ages. The number alive peaks at 80.
TEST_F(EngineTest, AFreedInstanceLeavesNothingInTheOnesMadeAfterIt) {
    eng::world().add_room(room("R"));
    eng::world().start();
    // Each instance's payload holds its id; any block shared by two live
    // instances, or handed out unaligned or unwiped, shows.
    struct Sized {
        // Hides the concrete type behind plain function pointers, so that one loop can handle all
        // four sizes. Both functions cast the instance to the type of this entry's kind, so an
        // instance must always be paired with the entry it was created from.
        const eng::Kind& kind;
        bool (*holds)(eng::Instance&, int);
        void (*fill)(eng::Instance&, int);
    };
    // The argument only carries a type: it is a null pointer that is never dereferenced. The inner
    // lambdas capture nothing, which is what lets them convert to function pointers.
    auto sized = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return Sized{T::kind(),
                     [](eng::Instance& i, int id) { return static_cast<T&>(i).payload.holds(id); },
                     [](eng::Instance& i, int id) { static_cast<T&>(i).payload.v.fill(id); }};
    };
    const Sized kinds[] = {sized(static_cast<test_sized_1*>(nullptr)),
                           sized(static_cast<test_sized_40*>(nullptr)),
                           sized(static_cast<test_sized_700*>(nullptr)),
                           sized(static_cast<test_sized_1500*>(nullptr))};
    std::vector<std::pair<eng::Instance*, const Sized*>> live;
    for (int round = 0; round < 8; ++round) {
        for (int k = 0; k < 40; ++k) {
            // Since 7 and 4 share no factor, any four successive k pick all four sizes, and the
            // round shifts where the cycle starts. Round 0 goes 0, 3, 2, 1 and round 1 goes 1, 0,
            // 3, 2.
            const Sized& s = kinds[(k * 7 + round) % 4];
            eng::Instance* p = eng::world().create(s.kind, 0, 0);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
            ASSERT_TRUE(s.holds(*p, 0)) << "round " << round << ": made over an old one";
            // Ids differ between instances, so if two of them shared memory, the later fill would
            // spoil the earlier one's payload and the check at the round's end would catch it.
            s.fill(*p, p->id);
            live.emplace_back(p, &s);
        }
        std::vector<std::pair<eng::Instance*, const Sized*>> kept;
        for (size_t k = 0; k < live.size(); ++k) {
            // Even positions go in even rounds and odd positions in odd ones, so the gaps fall in
            // different places from round to round.
            if (k % 2 == static_cast<size_t>(round % 2)) eng::destroy(live[k].first);
            else kept.push_back(live[k]);
        }
        // No step runs in this test, so the sweep is called by hand before the next round creates
        // more. The destroyed pointers are already left out of kept, and only kept is read from
        // here on.
        eng::world().sweep();
        live = kept;
        for (const auto& [p, s] : live) ASSERT_TRUE(s->holds(*p, p->id)) << "round " << round;
    }
}

TEST_F(EngineTest, ATurnedBoxBoundsItsTurnedCorners) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* m = eng::create<test_mover>(100, 50);
    static const eng::Sprite* bar = [] {  // 4 x 30, turning about (1, 5)
        // A copy of the cell with a new name, size, origin and mask. The picture inside stays
        // 12x12, which does no harm because only the box is examined.
        eng::Sprite sp = *cell();
        sp.name = "test_bar4x30";
        sp.w = 4;
        sp.h = 30;
        sp.xorigin = 1;
        sp.yorigin = 5;
        sp.mask_right = 4;
        sp.mask_bottom = 30;
        return eng::assets::add_sprite(sp);
    }();
    m->sprite = bar;
    m->xscale = 2;
    // Besides a quarter turn and slanted angles, the list has a negative one and two of a full
    // turn or more: 390 must give the same box as 30, and 720 the same as 0.
    for (double angle : {0.0, 30.0, 90.0, 135.0, -60.0, 390.0, 720.0}) {
        m->angle = angle;
        // The corners turned counter-clockwise on a screen whose y points down.
        const double r = angle * M_PI / 180, c = std::cos(r), s = std::sin(r);
        double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
        // Corners relative to the origin, after scaling: x runs from (0 - 1) * 2 = -2 to (4 - 1) *
        // 2 = 6, and y, unscaled, from 0 - 5 = -5 to 30 - 5 = 25. At 90 degrees these become -5 to
        // 25 across and -6 to 2 down, so the box is 95 to 125 by 44 to 52.
        for (double cx : {-2.0, 6.0})
            for (double cy : {-5.0, 25.0}) {
                lo_x = std::min(lo_x, cx * c + cy * s);
                hi_x = std::max(hi_x, cx * c + cy * s);
                lo_y = std::min(lo_y, -cx * s + cy * c);
                hi_y = std::max(hi_y, -cx * s + cy * c);
            }
        const eng::Rect b = m->bbox();
        EXPECT_NEAR(b.left, 100 + lo_x, 1e-9) << angle;
        EXPECT_NEAR(b.right, 100 + hi_x, 1e-9) << angle;
        EXPECT_NEAR(b.top, 50 + lo_y, 1e-9) << angle;
        EXPECT_NEAR(b.bottom, 50 + hi_y, 1e-9) << angle;
    }
}

TEST_F(EngineTest, AMoverIsPutBackBeforeItsHandlerWhenTheOtherIsSolid) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* w = eng::create<test_wall>(24, 0);
    auto* m = eng::create<test_mover>(0, 0);
    m->hspeed = 16;  // would end at 16, overlapping the wall at 24
    eng::world().step();
    EXPECT_EQ(m->hits, 1);
    EXPECT_EQ(m->seen_x, 0);  // put back before the handler ran
    EXPECT_EQ(m->x, 0);
    EXPECT_EQ(m->hspeed, 16);  // the velocity is the handler's business

    // Against a non-solid wall the handler runs where the move ended.
    w->solid = false;
    // The first step left the mover at 0 with its speed of 16, so this one repeats the same move,
    // and only the wall's solid flag differs.
    eng::world().step();
    EXPECT_EQ(m->hits, 2);
    EXPECT_EQ(m->seen_x, 16);
}

// The wall is solid through its parent's constructor, so the mover is put back to 0. Even so, both
// handlers run, each once: the mover's, declared for the parent kind, and the wall's own.
TEST_F(EngineTest, BothSidesHandlersRunOncePerPair) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* w = eng::create<test_wall2>(24, 0);
    auto* m = eng::create<test_mover>(0, 0);
    m->hspeed = 16;
    eng::world().step();
    EXPECT_EQ(m->hits, 1);
    EXPECT_EQ(w->hits, 1);
    EXPECT_EQ(m->x, 0);
}

TEST_F(EngineTest, DestroyInsideACollisionHandlerIsSafe) {
    eng::world().add_room(room("R"));
    eng::world().start();
    eng::create<test_wall>(12, 0);
    auto* w2 = eng::create<test_wall>(12, 0);
    // Copied now because w2 must not be read once the handler has destroyed the wall.
    int w2id = w2->id;
    // The mover covers 6 to 18 and so overlaps both walls, which stand on the same spot. It has no
    // speed, so being put back leaves it where it was, still touching the second wall after the
    // first is gone.
    auto* m = eng::create<test_mover>(6, 0);
    m->destroy_other = true;
    eng::world().step();
    EXPECT_EQ(m->hits, 2);  // both walls met in the same phase, each destroyed in the handler
    EXPECT_EQ(eng::count<test_wall>(), 0);
    EXPECT_EQ(eng::world().find(w2id), nullptr);
    // Starts out empty and is then given the id of a destroyed instance, to show that a reference
    // tests false when its id no longer leads to anything.
    eng::Ref<test_wall> gone(nullptr);
    gone.id = w2id;
    EXPECT_FALSE(gone);
}

TEST_F(EngineTest, ParentKindsMatchTheirChildren) {
    eng::world().add_room(room("R"));
    eng::world().start();
    eng::create<test_wall>(0, 0);
    eng::create<test_wall2>(24, 0);
    EXPECT_EQ(eng::count<test_wall>(), 2);
    EXPECT_EQ(eng::count<test_wall2>(), 1);
    int n = 0;
    eng::for_each<test_wall>([&](test_wall&) { ++n; });
    EXPECT_EQ(n, 2);
}

TEST_F(EngineTest, DeactivatedInstancesKeepStateAndAreInvisibleToQueries) {
    eng::world().add_room(room("R", {{"test_logger", 0, 0, {}, 1}, {"test_keeper", 0, 0, {}, 2}}));
    eng::world().start();
    auto* l = eng::first<test_logger>();
    l->tag = "kept";
    // Short enough to run out within the five steps below if the alarm kept counting, so the
    // unchanged 2 at the end is real evidence.
    l->alarm[1] = 2;
    int id = l->id;
    eng::world().deactivate_all_except({&test_keeper::kind()});
    EXPECT_FALSE(eng::exists<test_logger>());
    EXPECT_EQ(eng::count<test_logger>(), 0);
    EXPECT_TRUE(eng::exists<test_keeper>());
    g_log.clear();
    cubo_test::steps(5);
    EXPECT_TRUE(g_log.empty());
    eng::world().activate_all();
    // Looked up again by id, which stays valid across the deactivation. The cast is sound because
    // the id was taken from a test_logger.
    auto* back = static_cast<test_logger*>(eng::world().find(id));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tag, "kept");
    EXPECT_EQ(back->alarm[1], 2);  // alarms did not run while it slept
}

// The id tells whether the keeper is the same instance, and starts tells how many rooms it has
// seen: 1 in First, 2 in Second, 3 after the room restart, then 1 again on a new instance after
// the game restart.
TEST_F(EngineTest, PersistentInstancesCrossRoomsAndRestarts) {
    eng::World& w = eng::world();
    w.add_room(room("First", {{"test_keeper", 0, 0, {}, 1}, {"test_logger", 0, 0, {}, 2}}));
    w.add_room(room("Second", {{"test_logger", 5, 5, {}, 1}}));
    w.start();
    auto* k = eng::first<test_keeper>();
    int kid = k->id;
    EXPECT_EQ(k->starts, 1);

    w.step();
    ASSERT_TRUE(w.goto_next_room());
    EXPECT_EQ(w.room_name(), "Second");  // outside a step, at once
    EXPECT_EQ(eng::first<test_keeper>()->id, kid);
    EXPECT_EQ(eng::first<test_keeper>()->starts, 2);
    EXPECT_EQ(eng::count<test_logger>(), 1);
    EXPECT_EQ(w.list().front()->id, kid);  // persistent ones stay in front

    // Room restart keeps the persistent instance; game restart makes it anew.
    w.restart_room();
    EXPECT_EQ(w.room_name(), "Second");
    EXPECT_EQ(eng::first<test_keeper>()->id, kid);
    EXPECT_EQ(eng::first<test_keeper>()->starts, 3);
    w.restart_game();
    EXPECT_EQ(w.room_name(), "First");
    ASSERT_TRUE(eng::exists<test_keeper>());
    EXPECT_NE(eng::first<test_keeper>()->id, kid);
    EXPECT_EQ(eng::first<test_keeper>()->starts, 1);
    // The old keeper must be gone before the room places its own, or there would be two.
    EXPECT_EQ(eng::count<test_keeper>(), 1);
}

// Asks for a room change in its step; the change must wait for the step's end.
class test_leaver : public eng::Instance {
    ENGINE_KIND_DECL(test_leaver)
public:
    void on_step() override {
        eng::world().goto_room("Second");
        eng::world().restart_game();  // a later, stronger request in the same step wins
        eng::world().restart_game();  // and a second one changes nothing
    }
    void on_end_step() override { g_log.push_back("leaver:end in " + eng::world().room_name()); }
};
ENGINE_KIND(test_leaver, eng::Instance)

TEST_F(EngineTest, RoomChangesAskedInAStepWaitForItsEnd) {
    eng::World& w = eng::world();
    w.add_room(room("First", {{"test_keeper", 0, 0, {}, 1}}));
    w.add_room(room("Second", {{"test_leaver", 0, 0, {}, 1}}));
    // Starting by name makes Second the first room of this run, although First was added earlier.
    // A game restart therefore comes back here and not to First.
    w.start("Second");
    g_log.clear();
    w.step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"leaver:end in Second"}));
    EXPECT_EQ(w.room_name(), "Second");  // the game restart returns to the run's first room
    EXPECT_EQ(eng::count<test_leaver>(), 1);
}

TEST_F(EngineTest, GravityIsAddedBeforeTheMove) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* m = eng::create<test_mover>(0, 0);
    m->gravity = 0.4;
    // Directions turn counter-clockwise with 90 pointing up, so 270 is straight down, where y
    // grows.
    m->gravity_direction = 270;
    double expect = 0;
    for (int n = 1; n <= 10; ++n) {
        eng::world().step();
        // After n steps the speed is 0.4 n, and it is this new speed that moves the mover in step
        // n. Ten steps give 0.4 * 55 = 22; moving before adding gravity would give 0.4 * 45 = 18.
        expect += 0.4 * n;
    }
    EXPECT_DOUBLE_EQ(m->y, expect);  // 0.2 n (n + 1)
    EXPECT_DOUBLE_EQ(m->y, 0.2 * 10 * 11);
    // Compared exactly on purpose: a floating-point cosine of 270 degrees is not quite 0, and
    // using it as it comes would push the mover slightly sideways.
    EXPECT_EQ(m->x, 0);  // straight down: no drift
}

TEST_F(EngineTest, SpeedAndDirectionAreOneVelocity) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* m = eng::create<test_mover>(0, 0);
    m->set_motion(90, 6);
    EXPECT_EQ(m->hspeed, 0);
    EXPECT_EQ(m->vspeed, -6);
    m->stop();
    EXPECT_EQ(m->speed(), 0);
    EXPECT_EQ(m->direction(), 90);  // kept while still
    // With both components at 0 the direction can't be worked out from them, so it has to be
    // remembered. That is why the next set_speed(3) moves up again, with vspeed -3.
    m->set_speed(3);
    EXPECT_EQ(m->vspeed, -3);
    m->set_velocity(-2, 0);
    EXPECT_EQ(m->direction(), 180);
}

// The value is divided by the grid, rounded, and multiplied back. 3 on 2 is 1.5, which goes to 2
// and gives 4; 5 on 2 is 2.5, which also goes to 2 and gives 4. 7.2 on 6 is 1.2, no tie, and gives
// 6.
TEST_F(EngineTest, SnapRoundsTiesToEven) {
    struct C { double v, grid, want; };
    for (C c : {C{3, 2, 4}, C{5, 2, 4}, C{1, 2, 0}, C{9, 6, 12}, C{15, 6, 12}, C{3, 6, 0},
                C{-3, 6, 0}, C{7.2, 6, 6}, C{-1, 2, 0}})
        EXPECT_EQ(eng::snap(c.v, c.grid), c.want) << c.v << " on " << c.grid;
}

TEST_F(EngineTest, MoveContactStopsFlushAgainstASolid) {
    eng::world().add_room(room("R"));
    eng::world().start();
    eng::create<test_wall>(60, 0);
    auto* m = eng::create<test_mover>(0, 0);
    eng::move_contact(*m, 0, 100);
    // The mover is 12 wide and the wall begins at 60, so it stops at 60 - 12 = 48, well short of
    // the 100 allowed. Going back, nothing is in the way and it travels the full 10.
    EXPECT_EQ(m->x, 48);
    eng::move_contact(*m, 180, 10);
    EXPECT_EQ(m->x, 38);
}

TEST_F(EngineTest, PointQueriesUseHalfOpenBoxes) {
    eng::world().add_room(room("R"));
    eng::world().start();
    auto* w = eng::create<test_wall>(12, 12);
    EXPECT_EQ(eng::instance_at(12, 12, &test_wall::kind()), w);
    // A null kind matches without regard to kind. The wall covers 12 up to 24, so 23.9 is inside
    // and 24 is not.
    EXPECT_EQ(eng::instance_at(23.9, 23.9, nullptr), w);
    EXPECT_EQ(eng::instance_at(24, 12, nullptr), nullptr);
    EXPECT_EQ(eng::instance_in_rect(0, 0, 12, 12, nullptr), w);  // bounds included
    // The rectangle ends at 11.9, just short of the wall's left edge at 12, while the one above
    // reaches that edge and so counts.
    EXPECT_EQ(eng::instance_in_rect(0, 0, 11.9, 30, nullptr), nullptr);
    EXPECT_EQ(eng::point_direction(1, 1, 1, 1), 0);
}

TEST_F(EngineTest, RoomFilesAreReadOrRefusedWithFileAndLine) {
    eng::RoomDef r;
    std::string err;
    ASSERT_TRUE(eng::parse_room("size 240 120\nview 0 0 240 120 480 240\n"
                                "background colour=#102030\n"
                                "instance test_logger 12 24 tag=\"two words\"\n",
                                "ok.room", r, err))
        << err;
    EXPECT_EQ(r.width, 240);
    ASSERT_EQ(r.instances.size(), 1u);
    EXPECT_EQ(r.instances[0].settings[0].second, "two words");
    struct Bad { const char* text; const char* says; };
    for (Bad b : {Bad{"size 0 10\n", "bad.room:1: 'size'"},
                  Bad{"size 10 10\ninstance no_such_kind 0 0\n", "bad.room:2: unknown object kind"},
                  Bad{"\n\nwobble\n", "bad.room:3: unknown line"},
                  Bad{"instance test_logger 0 0 tag=\"open\n", "bad.room:1: unclosed quote"},
                  Bad{"instance test_logger x 0\n", "bad.room:1: 'instance' wants"}}) {
        // A new room for each case, so that nothing read from one text can carry over to the next.
        eng::RoomDef d;
        EXPECT_FALSE(eng::parse_room(b.text, "bad.room", d, err));
        EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
}

TEST_F(EngineTest, AnInjectedScriptDrivesTheWorld) {
    eng::world().add_room(room("R", {{"test_logger", 0, 0, {}, 1}}));
    eng::world().start();
    g_log.clear();
    // Each line gives a step, a command and a key. A plain key is a tap: Left goes down in step 2
    // and up in step 3. Z goes down in 3 and up in 5, so it is held in steps 3 and 4.
    cubo_test::run_script("# tap Left on step 2, hold Z over 3..4\n"
                          "2 key Left\n3 key_down Z\n5 key_up Z\n6 bogus\n",
                          6);
    // Only key events are kept, since the logger also records begin, step, draw and the rest in
    // each step.
    std::vector<std::string> keys;
    for (auto& e : g_log)
        if (e.find("press") != std::string::npos || e.find("release") != std::string::npos ||
            e.find("held") != std::string::npos)
            keys.push_back(e);
    // Step 3 holds Z's press and Left's release: held, then pressed, then released.
    EXPECT_EQ(keys, (std::vector<std::string>{"a:held Left", "a:press Left", "a:held Z", "a:press Z",
                                               "a:release Left", "a:held Z", "a:release Z"}));
}

TEST_F(EngineTest, TheDumpListsInstancesWithTheirFields) {
    // The tag contains a quote mark so that the dump has to escape it; written raw, it would end
    // the JSON string early.
    eng::world().add_room(room("R", {{"test_logger", 3, 4, {{"tag", "q\"uote"}}, 1}}));
    eng::world().start();
    std::string j = eng::dump_json();
    EXPECT_NE(j.find("\"room\": \"R\""), std::string::npos);
    EXPECT_NE(j.find("\"kind\": \"test_logger\""), std::string::npos);
    EXPECT_NE(j.find("\"x\": 3"), std::string::npos);
    EXPECT_NE(j.find("\"fields\": {\"tag\": \"q\\\"uote\"}"), std::string::npos);
}

}  // namespace
