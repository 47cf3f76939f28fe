// Load, save and erase requests in the running game.
#include <functional>

#include "core/requests.h"
#include "core_test_game.h"

using cubo_test::CoreGame;

namespace {

// Erases the data in its step, as the options screen's confirmation does; with
// `save_after` a later handler of the same step reaches a save point too.
class core_test_eraser : public eng::Instance {
    ENGINE_KIND_DECL(core_test_eraser)
public:
    int erases = 1;
    bool save_after = false;
    void on_step() override {
        // With `erases` at 2 the second request is created in the same handler, right after the
        // first, and the outcome must be the same as with one.
        for (int i = 0; i < erases; ++i) eng::create<delete_game_request>(0, 0);
        // Created after the delete requests, so a save carried out here would bring the erased
        // file back; the test expects no file at the end of the step.
        if (save_after) eng::create<save_game_request>(0, 0);
    }
};

// Runs a piece of game code from inside a step, where the game's own
// handlers create their requests.
class core_test_job : public eng::Instance {
    ENGINE_KIND_DECL(core_test_job)
public:
    std::function<void()> job;
    void on_step() override {
        if (job) job();
        // The job must run only once: jobs may capture a test's locals by reference, and a later
        // step could find those gone.
        eng::destroy(this);
    }
};

// The job is set after the creation but before the step that runs it, so it has finished when this
// returns and may refer to the caller's locals.
void in_step(std::function<void()> job) {
    eng::create<core_test_job>(0, 0)->job = std::move(job);
    cubo_test::steps(1);
}

}  // namespace

ENGINE_KIND(core_test_eraser, eng::Instance)
ENGINE_KIND(core_test_job, eng::Instance)

TEST_F(CoreGame, LoadAndSaveRequestsDoTheirJobInTheirCreation) {
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    in_step([&] {
        eng::create<load_game_request>(0, 0);  // no file: nothing to read
        // Loading an empty file would turn this to 0, the reader's default, so 1 shows that a load
        // without a file leaves the fields alone.
        EXPECT_EQ(c.sound_off_on, 1);
        EXPECT_EQ(c.update_volumes, 0);

        c.level_moves_array_data[12] = 9;
        eng::create<save_game_request>(0, 0);
        EXPECT_TRUE(save_exists()) << "written inside the creating handler";
        EXPECT_EQ(eng::count<request_object>(), 0) << "gone within its creation";

        // Moves the field away from the saved 9, so that reading 9 again can only come from the
        // file.
        c.level_moves_array_data[12] = 50;
        eng::create<load_game_request>(0, 0);
        EXPECT_EQ(c.level_moves_array_data[12], 9);
        EXPECT_EQ(c.update_volumes, 1);
    });

    boot();  // the next start loads what was saved
    EXPECT_EQ(core().level_moves_array_data[12], 9);
}

TEST_F(CoreGame, SaveLastLevelPlayedRequestWritesNothing) {
    boot();
    auto* r = eng::create<save_last_level_played_request>(0, 0);
    cubo_test::steps(2);
    EXPECT_TRUE(r->is<request_object>());
    EXPECT_FALSE(save_exists());
}

TEST_F(CoreGame, EraseDeletesTheFileAndRestartsTheGameWithCreationValues) {
    struct Case {
        const char* name;
        bool file_first;
        int erases;
        bool save_after;
    };
    const Case cases[] = {
        {"with a file", true, 1, false},
        {"with no file", false, 1, false},
        {"twice in one step", true, 2, false},
        {"a save later in the same step", true, 1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        boot();
        CoreData& c = core();
        // Each value differs from the one the creation gives, so a field that survived the restart
        // would show below.
        c.music_volume = 2;
        c.language = 1;
        c.time_played = 5000;
        c.number_levels_unlocked = 30;
        c.level_stars_2d_array_data[4][0] = 1;
        c.cutscenes_played[2] = 1;
        if (k.file_first) {
            ASSERT_TRUE(save_game(kSaveFileName));
        }
        // Starting from Menu makes the room name a proof of the restart: only that brings the game
        // back to Intro_Screen within the step.
        ASSERT_TRUE(eng::world().goto_room("Menu"));
        auto* e = eng::create<core_test_eraser>(0, 0);
        e->persistent = true;  // only a restart of the whole game ends it
        e->erases = k.erases;
        e->save_after = k.save_after;

        cubo_test::steps(1);
        EXPECT_FALSE(save_exists());
        EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
        EXPECT_EQ(eng::count<core_test_eraser>(), 0);
        EXPECT_EQ(eng::count<delete_game_request>(), 0);
        ASSERT_EQ(eng::count<CoreData>(), 1);
        // Fetched again because `c` refers to the CoreData from before the restart and must not be
        // used from here on.
        CoreData& fresh = core();
        EXPECT_EQ(fresh.music_volume, 10);
        EXPECT_EQ(fresh.language, 0);
        EXPECT_EQ(fresh.sound_off_on, 1);
        EXPECT_EQ(fresh.time_played, 0);
        EXPECT_EQ(fresh.number_levels_unlocked, 1);
        EXPECT_EQ(fresh.level_stars_2d_array_data[4][0], 0);
        EXPECT_EQ(fresh.cutscenes_played[2], 0);
        EXPECT_EQ(fresh.update_volumes, 0) << "no load followed";

        cubo_test::steps(2);
        EXPECT_FALSE(save_exists()) << "no file until the next save point";
        in_step([] { eng::create<save_game_request>(0, 0); });
        EXPECT_TRUE(save_exists()) << "the next save point writes again";
    }
}
