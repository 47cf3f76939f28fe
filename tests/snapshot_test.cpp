// The whole-state save: a run restored to a snapshot goes on exactly as it
// went from there the first time, instances that name each other by id still
// do, surfaces come back with the instances that hold them, and a snapshot is
// refused where it could tear a step apart.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "engine/drawing/draw.h"
#include "engine/world/snapshot.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

class snapshot_test_target : public eng::Instance {
    ENGINE_KIND_DECL(snapshot_test_target)
public:
    double hits = 0;
    std::vector<std::string> notes;
};
ENGINE_KIND(snapshot_test_target, eng::Instance)

// Holds another instance by id and a surface of its own; counts its steps.
class snapshot_test_holder : public eng::Instance {
    ENGINE_KIND_DECL(snapshot_test_holder)
public:
    eng::Ref<snapshot_test_target> target;
    int surface = -1;
    double stepped = 0;
    void on_create() override { surface = eng::draw::surface_create(4, 4, this); }
    void on_step() override { stepped += 1; }
};
ENGINE_KIND(snapshot_test_holder, eng::Instance)

// Asks for a snapshot and a restore from inside its step.
class snapshot_test_greedy : public eng::Instance {
    ENGINE_KIND_DECL(snapshot_test_greedy)
public:
    bool took = true, restored = true;
    eng::Snapshot keep;
    void on_step() override {
        took = !eng::Snapshot::take_without_pixels().empty();
        restored = keep.restore();
    }
};
ENGINE_KIND(snapshot_test_greedy, eng::Instance)

void bare_room() {
    bare_world();
    eng::world().add_room(room("SnapA"));
    eng::world().add_room(room("SnapB"));
    eng::world().start();
}

// A level with two cubes, stepped with presses from a script: cubes slide,
// walls wear, particles take random numbers and pop-ups come and go.
const char* kPresses = "1 key Right\n9 key Up\n10 key Left\n21 key Down\n33 key Left\n";

TEST(Snapshot, ARestoredLevelPlaysOnAsItDidTheFirstTime) {
    TempDir dir;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    ASSERT_TRUE(enter_level_from_command_line("6", "1"));
    steps(12);  // the opening text gone, the reveal under way
    for (const bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "with pixels" : "without pixels");
        const std::string at_save = eng::dump_json();
        const eng::Snapshot s = pixels ? eng::Snapshot::take() : eng::Snapshot::take_without_pixels();
        ASSERT_FALSE(s.empty());
        run_script(kPresses, 60);
        const std::string first = eng::dump_json();
        ASSERT_NE(first, at_save);

        ASSERT_TRUE(s.restore());
        EXPECT_EQ(eng::dump_json(), at_save);
        run_script(kPresses, 60);
        EXPECT_EQ(eng::dump_json(), first) << "a second run from the same snapshot went elsewhere";
        ASSERT_TRUE(s.restore());  // a snapshot serves any number of restores
        EXPECT_EQ(eng::dump_json(), at_save);
    }
}

TEST(Snapshot, InstancesThatNameEachOtherStillDoAfterARestore) {
    bare_room();
    auto* t = eng::create<snapshot_test_target>(10, 20);
    t->notes = {"first"};
    eng::create<snapshot_test_holder>(0, 0)->target = t;
    const int target_id = t->id;
    const eng::Snapshot s = eng::Snapshot::take_without_pixels();

    // Everything changes: the target goes, a new one comes, the room changes.
    eng::destroy(t);
    steps(3);
    eng::create<snapshot_test_target>(0, 0);
    ASSERT_TRUE(eng::world().goto_room("SnapB"));
    ASSERT_EQ(eng::count<snapshot_test_holder>(), 0);
    ASSERT_EQ(eng::first<snapshot_test_target>(), nullptr);

    ASSERT_TRUE(s.restore());
    EXPECT_EQ(eng::world().room_name(), "SnapA");
    auto* back = eng::first<snapshot_test_holder>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->stepped, 0);
    ASSERT_NE(back->target.get(), nullptr);
    EXPECT_EQ(back->target->id, target_id);
    EXPECT_EQ(back->target->notes, std::vector<std::string>{"first"});
    EXPECT_EQ(back->target->x, 10);
    EXPECT_EQ(eng::count<snapshot_test_target>(), 1);
    EXPECT_EQ(eng::first<snapshot_test_target>(), back->target.get());
    // Ids go on from where they stood: the next instance takes the id the
    // one made after the snapshot took the first time.
    EXPECT_EQ(eng::create<snapshot_test_target>(0, 0)->id, target_id + 2);
}

TEST(Snapshot, SurfacesComeBackWithTheInstancesThatHoldThem) {
    for (const bool pixels : {false, true}) {
        SCOPED_TRACE(pixels ? "with pixels" : "without pixels");
        bare_room();
        auto* h = eng::create<snapshot_test_holder>(0, 0);
        const int id = h->surface;
        eng::draw::surface_set_target(id);
        eng::draw::clear(eng::c_red, 1);
        eng::draw::surface_reset_target();
        const uint32_t red = eng::draw::surface_canvas(id)->pixel(0, 0);
        const size_t surfaces = eng::draw::surface_count();
        const eng::Snapshot s = pixels ? eng::Snapshot::take() : eng::Snapshot::take_without_pixels();

        eng::destroy(h);  // its surface goes with it
        eng::world().sweep();
        auto* later = eng::create<snapshot_test_holder>(0, 0);  // a surface made after
        const int later_surface = later->surface;
        ASSERT_FALSE(eng::draw::surface_exists(id));

        ASSERT_TRUE(s.restore());
        EXPECT_TRUE(eng::draw::surface_exists(id));
        EXPECT_FALSE(eng::draw::surface_exists(later_surface)) << "a surface of the undone future";
        EXPECT_EQ(eng::draw::surface_count(), surfaces);
        EXPECT_EQ(eng::draw::surface_width(id), 4);
        if (pixels) {
            EXPECT_EQ(eng::draw::surface_canvas(id)->pixel(0, 0), red);
        }
        // Still owned: it goes when its holder goes again.
        eng::destroy(eng::first<snapshot_test_holder>());
        eng::world().sweep();
        EXPECT_FALSE(eng::draw::surface_exists(id));
    }
}

TEST(Snapshot, IsRefusedInsideAStepAndWhenEmpty) {
    bare_room();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(eng::Snapshot().restore());
    auto* g = eng::create<snapshot_test_greedy>(0, 0);
    g->keep = eng::Snapshot::take_without_pixels();
    eng::world().step();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g->took);
    EXPECT_FALSE(g->restored);
    EXPECT_NE(err.find("between steps"), std::string::npos) << err;
    EXPECT_NE(err.find("empty snapshot"), std::string::npos) << err;
}

// A kind declared by hand, without the engine's macros, cannot be copied.
struct snapshot_test_handmade : eng::Instance {
    const eng::Kind& kind_of() const override;
};
const eng::Kind& handmade_kind() {
    static const eng::Kind k("snapshot_test_handmade", nullptr,
                             []() -> eng::Instance* { return new snapshot_test_handmade(); });
    return k;
}
const eng::Kind& snapshot_test_handmade::kind_of() const { return handmade_kind(); }

TEST(Snapshot, EveryKindCopiesAsItselfAndOneThatCannotIsNamed) {
    for (const eng::Kind* k : eng::all_kinds()) {
        if (!k->placeable()) continue;
        std::unique_ptr<eng::Instance> blank(k->blank());
        ASSERT_NE(blank, nullptr) << k->name;
        std::unique_ptr<eng::Instance> copy(blank->clone_instance());
        ASSERT_NE(copy, nullptr) << k->name << " cannot be copied";
        EXPECT_EQ(&copy->kind_of(), k) << k->name;
        const eng::Instance &made = *copy, &from = *blank;
        EXPECT_EQ(typeid(made), typeid(from)) << k->name;
    }

    bare_room();
    eng::world().create(handmade_kind(), 0, 0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(eng::Snapshot::take_without_pixels().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("snapshot_test_handmade"),
              std::string::npos);
}

}  // namespace
