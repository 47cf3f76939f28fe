// The step loop calls each kind only for the events it handles, and draws in
// depth order however instances come, go and change depth between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/family.h"
#include "engine/snapshot.h"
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

// The reference: live, visible instances in creation order, sorted stably by
// depth, higher first.
std::vector<std::string> expected_draws() {
    std::vector<eng::Instance*> v;
    for (eng::Instance* p : eng::world().list())
        if (p->active() && p->visible) v.push_back(p);
    std::stable_sort(v.begin(), v.end(),
                     [](const eng::Instance* a, const eng::Instance* b) { return a->depth > b->depth; });
    std::vector<std::string> out;
    for (eng::Instance* p : v)
        if (p->is<dispatch_drawer>()) out.push_back(std::to_string(p->id));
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
    for (int frame = 0; frame < 300; ++frame) {
        const std::vector<eng::Instance*> now = eng::world().list();
        // Most frames change little, some nothing, a few a lot.
        const uint32_t changes = frame % 7 == 0 ? 0 : frame % 11 == 0 ? 30 : 1 + next(3);
        for (uint32_t c = 0; c < changes && !now.empty(); ++c) {
            eng::Instance* p = now[next(static_cast<uint32_t>(now.size()))];
            switch (next(5)) {
                case 0: make(); break;
                case 1: eng::destroy(p); break;
                case 2: p->visible = !p->visible; break;
                default: p->depth = static_cast<double>(next(8)); break;
            }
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
