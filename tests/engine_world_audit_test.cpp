// Engine behaviour the game's kinds lean on: motion details, creation with
// fields set first, room changes asked for while a room is being built, the
// pointer entering and leaving instances, draw end, background slots,
// deactivation by kind, animation ends and pads announced after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/drawing/draw.h"
#include "test_world.h"

namespace {

std::vector<std::string> g_events;

const eng::Sprite* cell2() {
    // 12x12, two frames, so the animation has somewhere to go.
    static const eng::Sprite* s = cubo_test::white_sprite("audit_cell12x2", 12, 2);
    return s;
}

class audit_probe : public eng::Instance {
    ENGINE_KIND_DECL(audit_probe)
public:
    double speed_at_create = -1, direction_at_create = -1;
    int animation_ends = 0;
    audit_probe() { sprite = cell2(); frame_speed = 0; }
    void on_create() override {
        speed_at_create = speed();
        direction_at_create = direction();
    }
    void on_mouse(eng::MouseEvent e) override {
        if (e == eng::MouseEvent::MouseEnter) g_events.push_back("enter");
        if (e == eng::MouseEvent::MouseLeave) g_events.push_back("leave");
        if (e == eng::MouseEvent::LeftPressed) g_events.push_back("press");
    }
    void on_draw() override { g_events.push_back("draw " + std::to_string(id)); }
    void on_draw_end() override { g_events.push_back("draw_end " + std::to_string(id)); }
    void on_draw_gui() override { g_events.push_back("gui " + std::to_string(id)); }
    void on_animation_end() override { ++animation_ends; }
    void on_system_event(const eng::SystemEvent& e) override {
        g_events.push_back((e.type == eng::SystemEvent::PadDiscovered ? "found " : "lost ") +
                           std::to_string(e.pad));
    }
    void on_room_start() override { g_events.push_back("start " + eng::world().room_name()); }
};
ENGINE_KIND(audit_probe, eng::Instance)

class audit_child : public audit_probe {
    ENGINE_KIND_DECL(audit_child)
};
ENGINE_KIND(audit_child, audit_probe)

// Asks for room "B" in its creation, as a skip or a loader might.
class audit_leave_on_create : public eng::Instance {
    ENGINE_KIND_DECL(audit_leave_on_create)
public:
    void on_create() override { eng::world().goto_room("B"); }
};
ENGINE_KIND(audit_leave_on_create, eng::Instance)

class audit_leave_on_start : public eng::Instance {
    ENGINE_KIND_DECL(audit_leave_on_start)
public:
    void on_room_start() override { eng::world().goto_room("B"); }
};
ENGINE_KIND(audit_leave_on_start, eng::Instance)

class audit_leave_on_end : public eng::Instance {
    ENGINE_KIND_DECL(audit_leave_on_end)
public:
    void on_room_end() override { eng::world().goto_room("B"); }
};
ENGINE_KIND(audit_leave_on_end, eng::Instance)

using cubo_test::room;

class EngineAudit : public ::testing::Test {
protected:
    void SetUp() override {
        cubo_test::bare_world();
        g_events.clear();
        eng::world().add_room(room("A"));
        eng::world().add_room(room("B", {{"audit_probe", 0, 0, {}, 1}}));
    }
    void TearDown() override { eng::input::reset(); }
};

TEST_F(EngineAudit, SpeedAndDirectionReadBackExactlyAsSet) {
    eng::world().start("A");
    auto* p = eng::create<audit_probe>(0, 0);
    for (double dir : {37.0, 123.4, 301.0, 359.9}) {
        p->set_motion(dir, 5);
        EXPECT_EQ(p->speed(), 5) << dir;
        EXPECT_EQ(p->direction(), dir) << dir;
    }
    p->set_motion(370, 3);  // turned into 0..360
    EXPECT_EQ(p->direction(), 10);
    p->move_towards(p->x, p->y - 10, 2);
    EXPECT_EQ(p->direction(), 90);
    EXPECT_EQ(p->vspeed, -2);
    p->move_towards(p->x, p->y, 2);  // toward its own place: direction 0
    EXPECT_EQ(p->direction(), 0);
    // Once a component is written, the velocity speaks for itself.
    p->set_motion(0, 4);
    p->vspeed = -3;
    EXPECT_DOUBLE_EQ(p->speed(), 5);
    EXPECT_NEAR(p->direction(), 36.87, 0.01);
}

struct FrictionCase {
    double speed, friction;
    std::vector<double> after;  // speed after each step
};

TEST_F(EngineAudit, FrictionLowersTheSpeedBeforeGravityAndStopsAtZero) {
    const FrictionCase cases[] = {
        {5, 2, {3, 1, 0, 0}},
        {1, 0.25, {0.75, 0.5, 0.25, 0}},
        {4, 0, {4, 4}},
    };
    eng::world().start("A");
    for (const FrictionCase& c : cases) {
        auto* p = eng::create<audit_probe>(100, 50);
        p->set_motion(135, c.speed);
        p->friction = c.friction;
        for (size_t s = 0; s < c.after.size(); ++s) {
            eng::world().step();
            EXPECT_DOUBLE_EQ(p->speed(), c.after[s]) << c.speed << "/" << c.friction << " step " << s;
        }
        EXPECT_EQ(p->direction(), 135);
        eng::destroy(p);
    }
    // Friction acts first: a falling body with friction 1 and gravity 1 ends
    // each step with the gravity it got, never below.
    auto* f = eng::create<audit_probe>(0, 0);
    f->friction = 1;
    f->gravity = 1;
    for (int s = 0; s < 3; ++s) eng::world().step();
    EXPECT_DOUBLE_EQ(f->vspeed, 1);
}

TEST_F(EngineAudit, FieldsGivenAtCreationAreThereWhenTheCreationHandlerRuns) {
    eng::world().start("A");
    auto* p = eng::create<audit_probe>(10, 20, [](audit_probe& q) { q.set_motion(90, 5); });
    EXPECT_EQ(p->speed_at_create, 5);
    EXPECT_EQ(p->direction_at_create, 90);
    EXPECT_EQ(p->x, 10);
    auto* plain = eng::create<audit_probe>(0, 0);
    EXPECT_EQ(plain->speed_at_create, 0);
}

// A room change asked for while a room is being built waits for the build
// to end: the room is complete, its room start runs, then the change.
TEST_F(EngineAudit, ARoomChangeAskedWhileARoomIsBuiltWaitsForTheBuild) {
    for (const char* leaver : {"audit_leave_on_create", "audit_leave_on_start"}) {
        cubo_test::bare_world();
        g_events.clear();
        eng::world().add_room(room("A", {{leaver, 0, 0, {}, 1}, {"audit_probe", 0, 0, {}, 2}}));
        eng::world().add_room(room("B", {{"audit_probe", 0, 0, {}, 1}}));
        eng::world().start("A");
        EXPECT_EQ(eng::world().room_name(), "B") << leaver;
        EXPECT_EQ(eng::count<audit_probe>(), 1) << leaver;
        EXPECT_EQ(g_events, (std::vector<std::string>{"start A", "start B"})) << leaver;
    }
}

TEST_F(EngineAudit, ARoomAskedForAsTheGameEndsIsNeverEntered) {
    eng::world().add_room(room("C", {{"audit_leave_on_end", 0, 0, {}, 1}}));
    eng::world().start("C");
    eng::world().end_game();
    EXPECT_TRUE(eng::world().ended());
    EXPECT_EQ(eng::world().room_name(), "C");
    EXPECT_FALSE(eng::exists<audit_probe>());
}

TEST_F(EngineAudit, ThePointerEntersAndLeavesInstancesOnce) {
    struct Move {
        double x, y;
        bool press;
        std::vector<std::string> want;
    };
    const Move moves[] = {
        {50, 50, false, {}},
        {5, 5, false, {"enter"}},
        {6, 6, false, {}},
        {7, 7, true, {"press"}},
        {12, 5, false, {"leave"}},  // the box is half-open: 12 is outside
        {11.5, 5, false, {"enter"}},
    };
    eng::world().start("A");
    eng::create<audit_probe>(0, 0);
    for (const Move& m : moves) {
        g_events.clear();
        eng::input::inject_mouse_move(m.x, m.y);
        eng::input::inject_mouse_button(m.press);
        eng::world().step();
        std::vector<std::string> mouse;
        for (auto& e : g_events)
            if (e == "enter" || e == "leave" || e == "press") mouse.push_back(e);
        EXPECT_EQ(mouse, m.want) << m.x << "," << m.y;
        eng::input::inject_mouse_button(false);
    }
}

TEST_F(EngineAudit, DrawEndFollowsEveryDrawAndPrecedesTheGuiLayer) {
    eng::world().start("A");
    auto* front = eng::create<audit_probe>(0, 0);
    auto* back = eng::create<audit_probe>(0, 0);
    front->depth = -5;
    back->depth = 5;
    eng::input::inject_mouse_move(200, 100);  // away from both
    g_events.clear();
    eng::world().step();
    std::string f = std::to_string(front->id), b = std::to_string(back->id);
    EXPECT_EQ(g_events, (std::vector<std::string>{"draw " + b, "draw " + f, "draw_end " + b,
                                                  "draw_end " + f, "gui " + b, "gui " + f}));
}

TEST_F(EngineAudit, EveryBackgroundSlotCanBeSetAndScrollsOncePerStep) {
    eng::RoomDef r = room("Layers");
    eng::BackgroundLayer l;
    l.colour = 0x102030;
    l.hspeed = -0.25;
    l.vspeed = -0.25;
    r.backgrounds.push_back(l);
    eng::world().add_room(r);
    eng::world().start("Layers");
    eng::World& w = eng::world();
    // Slot 0 is the room's; slot 7 exists, hidden, and takes settings.
    EXPECT_EQ(w.background(0).colour, 0x102030u);
    EXPECT_FALSE(w.background(7).visible);
    w.background(7).hspeed = 1;
    EXPECT_EQ(w.backgrounds().size(), static_cast<size_t>(eng::kBackgroundSlots));
    EXPECT_FALSE(w.background(8).visible);  // out of range: a layer nobody draws
    w.draw_frame();
    w.draw_frame();  // drawing alone moves nothing
    EXPECT_EQ(w.background(0).x, 0);
    cubo_test::steps(4);
    EXPECT_EQ(w.background(0).x, -1);
    EXPECT_EQ(w.background(0).y, -1);
    EXPECT_EQ(w.background(7).x, 4);  // hidden slots scroll too
}

TEST_F(EngineAudit, DeactivationByKindAndAllButOne) {
    eng::world().start("A");
    auto* parent = eng::create<audit_probe>(0, 0);
    auto* child = eng::create<audit_child>(0, 0);
    eng::World& w = eng::world();
    w.deactivate_all(parent);
    EXPECT_EQ(eng::count<audit_probe>(), 1);
    EXPECT_EQ(eng::first<audit_probe>(), parent);
    w.deactivate_all();
    EXPECT_FALSE(eng::exists<audit_probe>());
    w.activate_kind(&audit_child::kind());  // a child kind wakes only its own
    EXPECT_EQ(eng::first<audit_probe>(), child);
    w.activate_kind(&audit_probe::kind());  // a parent kind wakes its children too
    EXPECT_EQ(eng::count<audit_probe>(), 2);
    w.deactivate_kind(&audit_probe::kind());
    EXPECT_FALSE(eng::exists<audit_probe>());
    w.activate_all();
    eng::destroy_all<audit_child>();
    EXPECT_EQ(eng::count<audit_probe>(), 1);
}

TEST_F(EngineAudit, AnimationWrapsAndTellsItsEndOncePerStep) {
    struct Case {
        double speed;
        double frame_after_one;  // from frame 0, on a 2-frame sprite
        int ends;
    };
    const Case cases[] = {{0.5, 0.5, 0}, {1, 1, 0}, {2, 0, 1}, {5, 1, 1}, {-1, 1, 1}};
    eng::world().start("A");
    for (const Case& c : cases) {
        auto* p = eng::create<audit_probe>(0, 0);
        p->frame_speed = c.speed;
        eng::world().step();
        EXPECT_DOUBLE_EQ(p->frame, c.frame_after_one) << c.speed;
        EXPECT_EQ(p->animation_ends, c.ends) << c.speed;
        eng::destroy(p);
    }
}

class audit_listener : public eng::Instance {
    ENGINE_KIND_DECL(audit_listener)
public:
    audit_listener() { persistent = true; }
    void on_system_event(const eng::SystemEvent& e) override {
        g_events.push_back((e.type == eng::SystemEvent::PadDiscovered ? "found " : "lost ") +
                           std::to_string(e.pad));
    }
};
ENGINE_KIND(audit_listener, eng::Instance)

TEST_F(EngineAudit, PadsStillPluggedInAreAnnouncedAgainAfterAGameRestart) {
    eng::World& w = eng::world();
    w.clear_rooms();
    w.add_room(room("Start", {{"audit_listener", 0, 0, {}, 1}}));
    w.start();
    eng::input::inject_pad_connect(2);
    eng::input::inject_pad_connect(0);
    w.step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"found 2", "found 0"}));
    eng::input::inject_pad_disconnect(2);
    w.step();
    g_events.clear();
    w.restart_game();
    w.step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"found 0"}));
    g_events.clear();
    w.step();
    EXPECT_TRUE(g_events.empty());
}

// The first instance of a kind is looked up once and kept: whatever changes
// who is first (made, destroyed, deactivated, activated, a room left) is seen
// at once.
TEST_F(EngineAudit, TheFirstOfAKindFollowsEveryChange) {
    eng::world().start("A");
    EXPECT_EQ(eng::first<audit_probe>(), nullptr);
    auto* a = eng::create<audit_child>(0, 0);
    EXPECT_EQ(eng::first<audit_probe>(), a);  // a descendant counts
    auto* b = eng::create<audit_probe>(0, 0);
    EXPECT_EQ(eng::first<audit_probe>(), a);
    eng::world().deactivate(a);
    EXPECT_EQ(eng::first<audit_probe>(), b);
    eng::world().activate(a);
    EXPECT_EQ(eng::first<audit_probe>(), a);
    eng::destroy(a);
    EXPECT_EQ(eng::first<audit_probe>(), b);
    eng::world().deactivate_kind(&audit_probe::kind());
    EXPECT_EQ(eng::first<audit_probe>(), nullptr);
    eng::world().activate_all();
    EXPECT_EQ(eng::first<audit_probe>(), b);
    const int old_id = b->id;
    ASSERT_TRUE(eng::world().goto_room("B"));  // which holds a probe of its own
    ASSERT_NE(eng::first<audit_probe>(), nullptr);
    EXPECT_NE(eng::first<audit_probe>()->id, old_id);
}

TEST_F(EngineAudit, PlaceMeetingAgainstOneInstance) {
    eng::world().start("A");
    auto* a = eng::create<audit_probe>(0, 0);
    auto* b = eng::create<audit_probe>(12, 0);
    EXPECT_FALSE(eng::place_meeting_instance(*a, 0, 0, *b));  // side by side
    EXPECT_TRUE(eng::place_meeting_instance(*a, 1, 0, *b));
    EXPECT_FALSE(eng::place_meeting_instance(*a, 1, 0, *a));  // never itself
    eng::world().deactivate(b);
    EXPECT_FALSE(eng::place_meeting_instance(*a, 1, 0, *b));
}

TEST_F(EngineAudit, AScreenshotMakesItsFolder) {
    cubo_test::TempDir dir;
    eng::world().start("A");
    eng::world().draw_frame();
    std::string path = dir.file("Screenshots/Screenshot_0.png");
    ASSERT_TRUE(eng::write_screenshot(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

class audit_block : public eng::Instance {
    ENGINE_KIND_DECL(audit_block)
public:
    audit_block() { sprite = cell2(); frame_speed = 0; }
};
class audit_runner : public eng::Instance {
    ENGINE_KIND_DECL(audit_runner)
public:
    bool jump_away = false;  // leaves after its first contact
    std::vector<int> met;
    audit_runner() { sprite = cell2(); frame_speed = 0; }
    void meet(audit_block& o) {
        met.push_back(o.id);
        if (jump_away) x = 200;
    }
};
ENGINE_KIND(audit_block, eng::Instance)
ENGINE_KIND(audit_runner, eng::Instance, eng::contact<&audit_runner::meet>())

// Pairs go in the creation order of the other instance, and each pair is
// tested when its turn comes: a handler that moves the mover away cancels
// the contacts still to come.
TEST_F(EngineAudit, CollisionPairsRunInCreationOrderAndAreTestedInTurn) {
    for (bool jump : {false, true}) {
        cubo_test::bare_world();
        eng::world().add_room(room("R"));
        eng::world().start();
        auto* older = eng::create<audit_block>(6, 0);    // right of the mover
        auto* younger = eng::create<audit_block>(-6, 0);  // left of it
        auto* r = eng::create<audit_runner>(0, 0);
        r->jump_away = jump;
        eng::world().step();
        if (jump)
            EXPECT_EQ(r->met, (std::vector<int>{older->id}));
        else
            EXPECT_EQ(r->met, (std::vector<int>{older->id, younger->id}));
    }
}

// A contact that comes within reach during the phase is met when its turn is
// still to come, as if every pair were tested in turn: the mover jumps onto
// blocks far from where it stood. A mover parked far outside the room meets
// the block beside it there as well.
TEST_F(EngineAudit, ContactsThatComeInReachDuringThePhaseAreMet) {
    for (bool jump : {false, true}) {
        cubo_test::bare_world();
        eng::world().add_room(room("R"));
        eng::world().start();
        eng::create<audit_block>(206, 0);  // where it jumps, but its turn is past by then
        auto* older = eng::create<audit_block>(6, 0);
        auto* younger = eng::create<audit_block>(-6, 0);
        auto* far = eng::create<audit_block>(194, 0);  // where it jumps, its turn to come
        auto* r = eng::create<audit_runner>(0, 0);
        r->jump_away = jump;
        auto* parked = eng::create<audit_runner>(-1000, -1000);
        eng::create<audit_block>(-1006, -1000);
        eng::world().step();
        if (jump)
            EXPECT_EQ(r->met, (std::vector<int>{older->id, far->id}));
        else
            EXPECT_EQ(r->met, (std::vector<int>{older->id, younger->id}));
        EXPECT_EQ(parked->met.size(), 1u);
    }
}

// A diamond mask is the diamond inside the box: corners touch the middles of
// the box's sides, and edges that only touch do not overlap.
TEST_F(EngineAudit, DiamondMasksOverlapOnlyInsideTheDiamond) {
    struct Case {
        double x, y;
        bool other_diamond;
        bool overlaps;
    };
    const Case cases[] = {
        {12, 0, false, false},     // beside it
        {9, 0, false, true},       // over the right corner
        {9, 9, false, false},      // its corner just on the diamond's edge
        {8.5, 8.5, false, true},
        {10, 10, false, false},    // boxes overlap, the diamond is not reached
        {12, 0, true, false},      // two diamonds corner to corner
        {11, 0, true, true},
        {6, 6, true, false},       // edge along edge
        {5.5, 5.5, true, true},
    };
    eng::world().start("A");
    auto* d = eng::create<audit_block>(0, 0);
    d->mask_shape = eng::MaskShape::Diamond;
    for (const Case& c : cases) {
        auto* o = eng::create<audit_runner>(c.x, c.y);
        if (c.other_diamond) o->mask_shape = eng::MaskShape::Diamond;
        EXPECT_EQ(eng::place_meeting_instance(*o, o->x, o->y, *d), c.overlaps)
            << c.x << "," << c.y << (c.other_diamond ? " diamond" : " box");
        EXPECT_EQ(eng::place_meeting(*d, 0, 0, &audit_runner::kind()) != nullptr, c.overlaps)
            << c.x << "," << c.y;
        eng::destroy(o);
        eng::world().sweep();
    }
    // Points and rectangles (bounds included) test the diamond too.
    EXPECT_EQ(eng::instance_at(6, 6, &audit_block::kind()), d);
    EXPECT_EQ(eng::instance_at(1, 1, &audit_block::kind()), nullptr);
    EXPECT_EQ(eng::instance_at(0.5, 6, &audit_block::kind()), d);
    EXPECT_EQ(eng::instance_in_rect(9, 9, 20, 20, &audit_block::kind()), d);
    EXPECT_EQ(eng::instance_in_rect(10, 10, 20, 20, &audit_block::kind()), nullptr);
}

}  // namespace
