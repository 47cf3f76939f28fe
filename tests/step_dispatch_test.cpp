// The step loop calls each kind only for the events it handles, and draws in
// depth order however instances come, go and change depth between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "engine/world/family.h"
#include "engine/rooms/room_parse.h"
#include "engine/world/snapshot.h"
#include "test_world.h"

namespace {

std::vector<std::string> g_log;

class dispatch_stepper : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_stepper)
public:
    std::string tag = "?";
    bool spawn = false;       // makes a stepper in its step
    std::string destroy_tag;  // destroys the stepper of that tag in its step
    void on_begin_step() override { g_log.push_back(tag + ":begin"); }
    void on_step() override {
        g_log.push_back(tag + ":step");
        if (spawn) {
            spawn = false;
            eng::create<dispatch_stepper>(0, 0)->tag = "new";
        }
        eng::for_each<dispatch_stepper>([&](dispatch_stepper& s) {
            if (s.tag == destroy_tag) eng::destroy(&s);
        });
        destroy_tag.clear();
    }
    void describe(eng::FieldVisitor& f) override { f("tag", tag); }
};
ENGINE_KIND(dispatch_stepper, eng::Instance)

// Handles nothing of its own; only drawn, as its sprite.
class dispatch_quiet : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_quiet)
};
ENGINE_KIND(dispatch_quiet, eng::Instance)

// Its handlers are its parent class's.
class dispatch_heir : public dispatch_stepper {
    ENGINE_KIND_DECL(dispatch_heir)
};
ENGINE_KIND(dispatch_heir, dispatch_stepper)

// A family whose still member has no use for the body's step.
struct dispatch_star_row {
    const char* kind;
    bool still;
};
class dispatch_star : public eng::Instance {
    ENGINE_FAMILY_DECL(dispatch_star, dispatch_star_row)
public:
    void on_step() override { g_log.push_back(kind_of().name + ":step"); }
    static uint32_t unused_handlers(const dispatch_star_row& r) {
        return r.still ? uint32_t{eng::StepHandler} : 0u;
    }
};
constexpr dispatch_star_row kDispatchStars[] = {{"dispatch_star_still", true},
                                                {"dispatch_star_moving", false}};
ENGINE_FAMILY(dispatch_star, eng::Instance, kDispatchStars)

// Draws itself (logs its id); the GUI kind only adds a GUI layer to its sprite.
class dispatch_drawer : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_drawer)
public:
    void on_draw() override { g_log.push_back(std::to_string(id)); }
};
ENGINE_KIND(dispatch_drawer, eng::Instance)
class dispatch_gui : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_gui)
public:
    void on_draw_gui() override { g_log.push_back("gui " + std::to_string(id)); }
};
ENGINE_KIND(dispatch_gui, eng::Instance)

// Logs its alarms with the step they go off in; re-arms alarm 0 once when asked.
class dispatch_alarmed : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_alarmed)
public:
    int rearm = 0;      // alarm 0 set again to this when it goes off (0: not)
    int arm_other = 0;  // in its end step, sets the quiet one's alarm 1 to this
    void on_alarm(int n) override {
        g_log.push_back("alarm" + std::to_string(n) + "@" + std::to_string(eng::world().steps()));
        if (n == 0 && rearm) {
            alarm[0] = rearm;
            rearm = 0;
        }
    }
    void on_end_step() override {
        if (!arm_other) return;
        eng::first<dispatch_quiet>()->alarm[1] = arm_other;
        arm_other = 0;
    }
};
ENGINE_KIND(dispatch_alarmed, eng::Instance)

// Draws a whole frame inside its own draw handler, as a screenshot taken
// there would.
class dispatch_nester : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_nester)
public:
    void on_draw() override {
        static bool nested = false;
        if (nested) {
            g_log.push_back("nested");
            return;
        }
        nested = true;
        g_log.push_back("nest");
        eng::world().draw_frame();
        nested = false;
    }
};
ENGINE_KIND(dispatch_nester, eng::Instance)

// Counts the ends of its animation.
class dispatch_counter : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_counter)
public:
    int* ends = nullptr;
    void on_animation_end() override { ++*ends; }
};
ENGINE_KIND(dispatch_counter, eng::Instance)

using cubo_test::room;

class StepDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        cubo_test::bare_world();
        g_log.clear();
    }
};

TEST_F(StepDispatch, EachPhaseCallsTheKindsThatHandleItInCreationOrder) {
    eng::world().add_room(room("R", {{"dispatch_stepper", 0, 0, {{"tag", "a"}}, 1},
                                     {"dispatch_quiet", 0, 0, {}, 2},
                                     {"dispatch_heir", 0, 0, {{"tag", "b"}}, 3},
                                     {"dispatch_star_still", 0, 0, {}, 4},
                                     {"dispatch_star_moving", 0, 0, {}, 5},
                                     {"dispatch_stepper", 0, 0, {{"tag", "c"}}, 6}}));
    eng::world().start();
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "b:begin", "c:begin", "a:step", "b:step",
                                                "dispatch_star_moving:step", "c:step"}));

    // One made in the step joins from the next step on; one destroyed there
    // is left out at once, and the lists stay right once it is swept away.
    auto* a = eng::first<dispatch_stepper>();
    a->spawn = true;
    a->destroy_tag = "c";
    g_log.clear();
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "b:begin", "c:begin", "a:step", "b:step",
                                                "dispatch_star_moving:step"}));
    g_log.clear();
    eng::world().step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:begin", "b:begin", "new:begin", "a:step", "b:step",
                                                "dispatch_star_moving:step", "new:step"}));

    // A restored world calls its own copies, as the saved one would.
    eng::Snapshot saved = eng::Snapshot::take_without_pixels();
    g_log.clear();
    eng::world().step();
    const std::vector<std::string> first = g_log;
    ASSERT_TRUE(saved.restore());
    g_log.clear();
    eng::world().step();
    EXPECT_EQ(g_log, first);
}

// Those destroyed between steps wait for the next sweep: a snapshot taken
// then holds them as destroyed, and both its restore and the run it was taken
// from let them go at once and call nobody for them again.
TEST_F(StepDispatch, OnesDestroyedBetweenStepsAreSweptAwayAfterARestoreToo) {
    eng::world().add_room(room("R", {{"dispatch_stepper", 0, 0, {{"tag", "a"}}, 1},
                                     {"dispatch_stepper", 0, 0, {{"tag", "b"}}, 2},
                                     {"dispatch_stepper", 0, 0, {{"tag", "c"}}, 3}}));
    eng::world().start();
    eng::world().step();
    for (eng::Instance* p : eng::world().list())
        if (static_cast<dispatch_stepper*>(p)->tag != "b") eng::destroy(p);
    const eng::Snapshot saved = eng::Snapshot::take_without_pixels();
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            ASSERT_TRUE(saved.restore());
        }
        g_log.clear();
        eng::world().step();
        EXPECT_EQ(g_log, (std::vector<std::string>{"b:begin", "b:step"})) << run;
        ASSERT_EQ(eng::world().list().size(), 1u) << run;
        EXPECT_EQ(eng::count<dispatch_stepper>(), 1) << run;
    }
}

// The reference: live, visible instances in creation order, sorted stably by
// depth, higher first; a nester's whole frame stands at its place.
std::vector<std::string> expected_draws(bool nested = false) {
    std::vector<eng::Instance*> v;
    for (eng::Instance* p : eng::world().list())
        if (p->active() && p->visible) v.push_back(p);
    std::stable_sort(v.begin(), v.end(),
                     [](const eng::Instance* a, const eng::Instance* b) { return a->depth > b->depth; });
    std::vector<std::string> out;
    for (eng::Instance* p : v) {
        if (p->is<dispatch_drawer>()) out.push_back(std::to_string(p->id));
        if (!p->is<dispatch_nester>()) continue;
        out.push_back(nested ? "nested" : "nest");
        if (nested) continue;
        const std::vector<std::string> inner = expected_draws(true);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    for (eng::Instance* p : v)
        if (p->is<dispatch_gui>()) out.push_back("gui " + std::to_string(p->id));
    return out;
}

TEST_F(StepDispatch, TheDrawOrderFollowsDepthsThroughComingsAndGoings) {
    eng::world().add_room(room("R"));
    eng::world().start();
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto make = [&] {
        eng::Instance* p = next(4) == 0 ? static_cast<eng::Instance*>(eng::create<dispatch_gui>(0, 0))
                                        : eng::create<dispatch_drawer>(0, 0);
        p->depth = static_cast<double>(next(8));  // few depths: many ties
    };
    for (int i = 0; i < 40; ++i) make();
    // One of them draws a frame of its own inside the frame, now and then.
    eng::Instance* nester = eng::create<dispatch_nester>(0, 0);
    nester->visible = false;
    eng::Snapshot saved;
    for (int frame = 0; frame < 300; ++frame) {
        const std::vector<eng::Instance*> now = eng::world().list();
        // Most frames change little, some nothing, a few a lot.
        const uint32_t changes = frame % 7 == 0 ? 0 : frame % 11 == 0 ? 30 : 1 + next(3);
        for (uint32_t c = 0; c < changes && !now.empty(); ++c) {
            eng::Instance* p = now[next(static_cast<uint32_t>(now.size()))];
            switch (next(6)) {
                case 0: make(); break;
                case 1:
                    if (!p->is<dispatch_nester>()) eng::destroy(p);
                    break;
                case 2: p->visible = !p->visible; break;
                case 3:
                    if (p->active()) eng::world().deactivate(p);
                    else eng::world().activate(p);
                    break;
                default: p->depth = static_cast<double>(next(8)); break;
            }
        }
        // A restored world draws its copies, in the order the saved one had.
        if (frame % 40 == 10) saved = eng::Snapshot::take_without_pixels();
        if (frame % 40 == 30) {
            ASSERT_TRUE(saved.restore());
        }
        // Now and then a depth that is no number keeps the stable sort's placing.
        if (frame % 50 == 25) now[next(static_cast<uint32_t>(now.size()))]->depth = std::nan("");
        if (frame % 50 == 26)
            for (eng::Instance* p : eng::world().list())
                if (std::isnan(p->depth)) p->depth = 3;
        eng::world().sweep();
        const std::vector<std::string> want = expected_draws();
        g_log.clear();
        eng::world().step();
        ASSERT_EQ(g_log, want) << "frame " << frame;
    }
}

}  // namespace

namespace {

// Alarms are looked at only once one is written; each way of writing one
// must bring it back to the count, on the very step it would have gone off.
TEST_F(StepDispatch, AnAlarmSetAfterLongIdleGoesOffOnTime) {
    eng::world().add_room(room("R", {{"dispatch_alarmed", 0, 0, {}, 1},
                                     {"dispatch_quiet", 0, 0, {}, 2}}));
    eng::world().start();
    auto* a = eng::first<dispatch_alarmed>();
    auto* quiet = eng::first<dispatch_quiet>();
    auto steps = [](int n) {
        for (int s = 0; s < n; ++s) eng::world().step();
    };
    steps(5);  // nothing set: every alarm has been looked at and found off

    a->alarm[2] = 3;  // from outside, between steps: goes off in step 8
    steps(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"alarm2@8"}));

    g_log.clear();
    a->alarm[0] = 1;
    a->rearm = 2;  // set again in its own alarm: 10, then 12
    steps(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"alarm0@10", "alarm0@12"}));

    // Set by another kind's end step on one with no alarm handler: it still
    // counts down, from the next step's alarms on.
    a->arm_other = 2;
    steps(1);
    EXPECT_EQ(quiet->alarm[1], 2);
    steps(2);
    EXPECT_EQ(quiet->alarm[1], -1);

    // Copies carry their alarms: a restore goes on counting where it was.
    g_log.clear();
    a->alarm[5] = 3;  // goes off in step 19
    steps(1);
    eng::Snapshot saved = eng::Snapshot::take_without_pixels();
    steps(3);
    ASSERT_TRUE(saved.restore());
    steps(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"alarm5@19", "alarm5@19"}));

    // One that sleeps keeps its count until it wakes.
    g_log.clear();
    auto* b = eng::first<dispatch_alarmed>();
    b->alarm[3] = 1;
    eng::world().deactivate(b);
    steps(3);
    eng::world().activate(b);
    steps(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"alarm3@24"}));
}

// An image standing still on its first frame is passed over by the
// animation; anything else must still move, wrap and tell its end.
TEST_F(StepDispatch, StillImagesKeepTheirFrameAndOthersStillWrap) {
    static const eng::Sprite* two = cubo_test::white_sprite("dispatch_two_frames", 4, 2);
    struct Case {
        double frame, speed;
        double after;
        bool negative_zero;  // the frame after is -0, not 0
        int ends;
    };
    const Case cases[] = {
        {0, 0, 0, false, 0},       {0.5, 0, 0.5, false, 0}, {-0.0, 0, 0, false, 0},
        {-0.0, -0.0, 0, true, 0},  {1.5, 0, 1.5, false, 0}, {3.25, 0, 1.25, false, 1},
        {-0.5, 0, 1.5, false, 1},  {0.5, 0.25, 0.75, false, 0},
    };
    eng::world().add_room(room("R"));
    eng::world().start();
    for (const Case& c : cases) {
        int ends = 0;
        auto* p = eng::create<dispatch_counter>(0, 0);
        p->ends = &ends;
        p->sprite = two;
        p->frame = c.frame;
        p->frame_speed = c.speed;
        eng::world().step();
        EXPECT_EQ(p->frame, c.after) << c.frame << " " << c.speed;
        EXPECT_EQ(std::signbit(p->frame), c.negative_zero) << c.frame << " " << c.speed;
        EXPECT_EQ(ends, c.ends) << c.frame << " " << c.speed;
        eng::destroy(p);
    }
}

}  // namespace

namespace {

const eng::Sprite* dispatch_cell() {
    static const eng::Sprite* s = cubo_test::white_sprite("dispatch_cell12", 12, 1);
    return s;
}

class dispatch_block : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_block)
public:
    dispatch_block() { sprite = dispatch_cell(); }
};
ENGINE_KIND(dispatch_block, eng::Instance)

// Counts the blocks it meets, each step.
class dispatch_bumper : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_bumper)
public:
    int hits = 0;
    dispatch_bumper() { sprite = dispatch_cell(); }
    void meet(dispatch_block&) { ++hits; }
};
ENGINE_KIND(dispatch_bumper, eng::Instance, eng::contact<&dispatch_bumper::meet>())

// The instances a mover may meet are kept listed from step to step: each
// way of coming and going must leave the pairs as a fresh look would.
TEST_F(StepDispatch, PairsFollowMoversAndWhatTheyMeetAsTheyComeAndGo) {
    eng::world().add_room(room("R", {{"dispatch_block", 0, 0, {}, 1}}));
    eng::world().start();
    auto steps = [](int n) {
        for (int s = 0; s < n; ++s) eng::world().step();
    };
    steps(2);  // listed with no mover at all
    auto* a = eng::create<dispatch_bumper>(0, 0);  // the first of its kind
    steps(1);
    EXPECT_EQ(a->hits, 1);

    eng::create<dispatch_block>(60, 0);  // made once the list stands
    auto* b = eng::create<dispatch_bumper>(60, 0);
    steps(1);
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(b->hits, 1);

    // A block swept away meets nobody; a mover swept away leaves the others.
    eng::destroy(eng::first<dispatch_block>());
    eng::destroy(b);
    steps(1);
    EXPECT_EQ(a->hits, 2);

    a->x = 60;
    eng::Snapshot saved = eng::Snapshot::take_without_pixels();
    steps(1);
    EXPECT_EQ(a->hits, 3);
    ASSERT_TRUE(saved.restore());  // copies, listed again
    steps(2);
    EXPECT_EQ(eng::first<dispatch_bumper>()->hits, 4);
}

}  // namespace

namespace {

// Handlers of every phase that write the watched fields of instances picked
// at random: themselves, others, ones that have long stood still, some
// further on in the walk that runs and some behind it. With `keep_awake`,
// every handler first wakes every instance (each of its writes undone at
// once), so every walk looks at every instance, as if none ever slept.
struct Shake {
    uint32_t seed = 1;
    bool keep_awake = false;
    bool calm = false;  // handlers write nothing
    uint32_t next(uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    }
} g_shake;

const eng::Sprite* shake_sprite() {
    static const eng::Sprite* s = cubo_test::white_sprite("dispatch_shake_frames", 4, 3);
    return s;
}

void poke(eng::Instance& p) {
    static const double places[] = {0, -0.0, 12, 5.5};
    static const double speeds[] = {0, -0.0, 1, -2};
    static const double frames[] = {0, -0.0, 0.5, 1.5, 3.25};
    static const double frame_speeds[] = {0, -0.0, 0.25, 1};
    auto pick = [](const auto& values) { return values[g_shake.next(std::size(values))]; };
    switch (g_shake.next(15)) {
        case 0: p.x = pick(places); break;
        case 1: p.y = pick(places); break;
        case 2: p.hspeed = pick(speeds); break;
        case 3: p.vspeed = pick(speeds); break;
        case 4: p.friction = g_shake.next(2) * 0.5; break;
        case 5: p.gravity = g_shake.next(2) * 0.25; break;
        case 6: p.frame = pick(frames); break;
        case 7: p.frame_speed = pick(frame_speeds); break;
        case 8: p.depth = g_shake.next(4); break;
        case 9: p.visible = !p.visible; break;
        case 10: p.sprite = g_shake.next(2) ? shake_sprite() : nullptr; break;
        case 11: p.alarm[g_shake.next(3)] = 1 + static_cast<int>(g_shake.next(3)); break;
        case 12:
            if (p.active()) eng::world().deactivate(&p);
            else eng::world().activate(&p);
            break;
        case 13: p.xprevious = pick(places); break;
        default:
            if (g_shake.next(2)) p.set_motion(90.0 * g_shake.next(4), 1);
            else p.stop();
            break;
    }
}

void shake(const std::string& where) {
    g_log.push_back(where);
    const std::vector<eng::Instance*>& all = eng::world().list();
    if (g_shake.keep_awake)
        for (eng::Instance* p : all) {
            p->visible = !p->visible;
            p->visible = !p->visible;
        }
    if (!g_shake.calm && g_shake.next(3) == 0) poke(*all[g_shake.next(static_cast<uint32_t>(all.size()))]);
}

class dispatch_shaker : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_shaker)
public:
    dispatch_shaker() { sprite = shake_sprite(); }
    std::string tag() const { return std::to_string(id); }
    void on_begin_step() override { shake(tag() + " begin"); }
    void on_alarm(int n) override { shake(tag() + " alarm" + std::to_string(n)); }
    void on_step() override { shake(tag() + " step"); }
    void on_end_step() override { shake(tag() + " end"); }
    void on_animation_end() override { shake(tag() + " animation end"); }
    void on_draw() override { shake(tag() + " draw"); }
};
ENGINE_KIND(dispatch_shaker, eng::Instance)

// What a step shows: the handlers called, in their order, and every field of
// every instance after it.
std::string shaken_step() {
    g_log.clear();
    eng::world().step();
    std::string out;
    for (const std::string& s : g_log) out += s + "\n";
    for (eng::Instance* p : eng::world().list()) out += eng::instance_json(*p) + "\n";
    return out;
}

// Instances that stand still sleep through the walks of the motion, the
// animation, the alarms and the drawing order until a write wakes them:
// writes from any handler of any phase (on themselves or on others, ahead of
// or behind the walk that runs), from between steps, and a restore must leave
// every step as it is when every instance is looked at in every walk.
TEST_F(StepDispatch, StillInstancesWokenByAnyWriteStepAsIfNoneSlept) {
    std::vector<eng::RoomInstanceDef> defs;
    for (int n = 0; n < 36; ++n) {
        const char* kind = n % 9 == 4 ? "dispatch_shaker" : n % 3 == 0 ? "dispatch_drawer" : "dispatch_quiet";
        defs.push_back({kind, 6.0 * n, 3.0 * (n % 5), {}, n + 1});
    }
    auto run = [&](bool keep_awake) {
        cubo_test::bare_world();
        g_log.clear();
        g_shake = Shake{};
        g_shake.keep_awake = keep_awake;
        eng::world().add_room(room("R", defs));
        eng::world().start();
        // Images standing on a frame they have, so a write to one shows.
        for (eng::Instance* p : eng::world().list())
            if (!p->is<dispatch_shaker>()) {
                p->sprite = shake_sprite();
                p->frame_speed = 0;
            }
        std::vector<std::string> steps;
        eng::Snapshot saved;
        for (int s = 0; s < 400; ++s) {
            // Calm stretches let most of them fall asleep; then they are
            // shaken from outside, and again from inside.
            if (s % 50 == 45) {
                const uint32_t n = g_shake.next(6);
                for (uint32_t k = 0; k < n; ++k) {
                    const std::vector<eng::Instance*>& all = eng::world().list();
                    poke(*all[g_shake.next(static_cast<uint32_t>(all.size()))]);
                }
            }
            if (s % 100 == 40) saved = eng::Snapshot::take_without_pixels();
            if (s % 100 == 70) {
                EXPECT_TRUE(saved.restore());
            }
            g_shake.calm = s % 50 > 25;
            steps.push_back(shaken_step());
        }
        return steps;
    };
    const std::vector<std::string> reference = run(true);
    const std::vector<std::string> slept = run(false);
    ASSERT_EQ(reference.size(), slept.size());
    for (size_t s = 0; s < reference.size(); ++s) ASSERT_EQ(slept[s], reference[s]) << "step " << s + 1;
}

}  // namespace

namespace {

// Writes, from one of its handlers, to the instances made after and before it.
class dispatch_writer : public eng::Instance {
    ENGINE_KIND_DECL(dispatch_writer)
public:
    std::function<void()> in_alarm, in_step, in_end_step, in_animation_end;
    dispatch_writer() {
        sprite = shake_sprite();
        frame = 2;  // its animation ends in its first step
    }
    void on_alarm(int) override { run(in_alarm); }
    void on_step() override { run(in_step); }
    void on_end_step() override { run(in_end_step); }
    void on_animation_end() override { run(in_animation_end); }

private:
    static void run(std::function<void()>& f) {
        if (f) std::exchange(f, nullptr)();
    }
};
ENGINE_KIND(dispatch_writer, eng::Instance)

// A still instance written by another's handler moves, animates, counts and
// sorts as it would had it never slept: at once when the walk that runs has
// yet to reach it, from the next step on when it has passed it.
TEST_F(StepDispatch, AStillInstanceWrittenInAHandlerActsOnTheVeryNextWalk) {
    struct Case {
        const char* what;
        void (*arm)(dispatch_writer& w, eng::Instance& before, eng::Instance& after);
        double before_x, after_x, before_xprevious, after_xprevious;  // after one step
        double before_frame, after_frame;
        int before_alarm, after_alarm;
    };
    const Case cases[] = {
        {"a speed in a step handler",
         [](dispatch_writer& w, eng::Instance& b, eng::Instance& a) {
             w.in_step = [&b, &a] { b.hspeed = a.hspeed = 2; };
         },
         7, 7, 5, 5, 0, 0, -1, -1},
        {"a place after the move",
         [](dispatch_writer& w, eng::Instance& b, eng::Instance& a) {
             w.in_end_step = [&b, &a] { b.x = a.x = 12; };
         },
         12, 12, 5, 5, 0, 0, -1, -1},
        {"an image speed at an animation's end",
         [](dispatch_writer& w, eng::Instance& b, eng::Instance& a) {
             w.in_animation_end = [&b, &a] { b.frame_speed = a.frame_speed = 1; };
         },
         5, 5, 5, 5, 0, 1, -1, -1},
        {"an alarm in an alarm",
         [](dispatch_writer& w, eng::Instance& b, eng::Instance& a) {
             w.alarm[0] = 1;
             w.in_alarm = [&b, &a] { b.alarm[0] = a.alarm[0] = 2; };
         },
         5, 5, 5, 5, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        cubo_test::bare_world();
        eng::world().add_room(room("R", {{"dispatch_quiet", 5, 0, {}, 1},
                                         {"dispatch_writer", 0, 0, {}, 2},
                                         {"dispatch_quiet", 5, 0, {}, 3}}));
        eng::world().start();
        eng::Instance& before = *eng::world().list()[0];
        eng::Instance& after = *eng::world().list()[2];
        for (eng::Instance* p : {&before, &after}) {
            p->sprite = shake_sprite();
            p->frame_speed = 0;
        }
        auto& w = *eng::first<dispatch_writer>();
        w.frame_speed = 0;
        for (int s = 0; s < 3; ++s) eng::world().step();  // the quiet ones fall asleep
        w.frame_speed = 1;
        w.frame = 2;
        c.arm(w, before, after);
        eng::world().step();
        EXPECT_EQ(before.x, c.before_x) << c.what;
        EXPECT_EQ(after.x, c.after_x) << c.what;
        EXPECT_EQ(before.xprevious, c.before_xprevious) << c.what;
        EXPECT_EQ(after.xprevious, c.after_xprevious) << c.what;
        EXPECT_EQ(before.frame, c.before_frame) << c.what;
        EXPECT_EQ(after.frame, c.after_frame) << c.what;
        EXPECT_EQ(std::as_const(before).alarm[0], c.before_alarm) << c.what;
        EXPECT_EQ(std::as_const(after).alarm[0], c.after_alarm) << c.what;
        // The next step goes on from there as for any awake instance.
        eng::world().step();
        EXPECT_EQ(before.xprevious, c.before_x) << c.what;
        EXPECT_EQ(after.xprevious, c.after_x) << c.what;
    }
}

}  // namespace
