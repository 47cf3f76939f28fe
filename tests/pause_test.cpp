// The pause menu on a level: the lead-in while the level runs on, the freeze
// (still image, deactivation, paused sounds), the choice and its confirm,
// resume, restart and quit, the buttons and the stars with their targets.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "flow_fixture.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level_map.h"
#include "pause/pause.h"
#include "pause/star_icons.h"
#include "scoreboard/score_board_stage_complete.h"

using namespace cubo_test;

namespace {

// A long corridor: a slide crosses it in 28 steps.
const std::vector<std::string> kCorridor = {
    "##############################",
    "#P...........................#",
    "##############################",
};
// The cube in its middle, 14 cells from the left wall.
const std::vector<std::string> kMiddle = {
    "##############################",
    "#..............P.............#",
    "##############################",
};

class Pause : public FlowGame {
protected:
    class pause* menu() { return eng::first<class pause>(); }
    cubo_player* cube() { return eng::first<cubo_player>(); }

    // Opens the pause with Enter; returns the step of the freeze (its 31st begin step).
    uint64_t open_pause() {
        tap(eng::Key::Enter);
        EXPECT_NE(menu(), nullptr);
        return eng::world().steps() + 31;
    }
    void step_to(uint64_t step) {
        while (eng::world().steps() < step) eng::world().step();
    }
};

struct motion {
    double x, y, hspeed, vspeed, gravity;
    std::array<int, eng::kAlarms> alarm;
    bool operator==(const motion&) const = default;
};

// Every instance made before `made_before` (the level, not the menu).
std::vector<std::pair<int, motion>> level_motion(int made_before) {
    std::vector<std::pair<int, motion>> out;
    for (const eng::Instance* i : eng::world().list())
        if (!i->destroyed() && i->id < made_before) out.push_back({i->id, {i->x, i->y, i->hspeed, i->vspeed, i->gravity, i->alarm}});
    return out;
}

// The lead-in runs the level, its keys included; the freeze comes in the 31st
// begin step; the whole title must show before a confirm; the close takes 30
// steps, after which the level goes on exactly where it froze, with its sounds,
// and its time counted through the pause.
TEST_F(Pause, LeadInFreezeConfirmAndResume) {
    core().current_level = 12;  // "level 12": eight characters
    enter_map("Pause_Corridor", kMiddle);
    const eng::Sound* music = eng::assets::sound("music_world_02");
    eng::audio::play(music, true);
    eng::audio::set_gain(music, 0);
    eng::audio::set_gain(music, 1, 5000);  // rising, as a level's track does at its start
    const double time_before = core().level_timer_array_data[12];
    const uint64_t start = eng::world().steps();

    const uint64_t freeze = open_pause();
    step_to(freeze - 6);
    tap(eng::Key::Left);  // the level still runs: the cube starts and the choice moves
    EXPECT_EQ(cube()->Move, 1);
    EXPECT_EQ(menu()->pause_option, 0);
    tap(eng::Key::Right);
    step_to(freeze - 1);
    EXPECT_EQ(menu()->surface_is_drawn, 0);
    EXPECT_NE(cube(), nullptr);
    EXPECT_FALSE(eng::audio::paused(music));

    step_to(freeze);
    ASSERT_EQ(menu()->surface_is_drawn, 1);
    EXPECT_EQ(cube(), nullptr);  // deactivated: not found by anyone
    EXPECT_TRUE(eng::audio::paused(music));
    const double frozen_gain = eng::audio::gain(music);
    EXPECT_GT(frozen_gain, 0);
    EXPECT_LT(frozen_gain, 1);
    EXPECT_NE(eng::first<level_records>(), nullptr);
    EXPECT_NE(eng::first<level_finisher>(), nullptr);
    EXPECT_EQ(count_of("pause_resume") + count_of("pause_restart") + count_of("pause_quit"), 3);
    EXPECT_EQ(eng::count<star_icon>(), 3);
    const int menu_id = menu()->id;
    const auto frozen = level_motion(menu_id);

    step_to(freeze + 14);
    tap(eng::Key::Space);  // the title shows 7.5 of its 8 characters: nothing
    EXPECT_EQ(menu()->close_dialog_box, 0);
    tap(eng::Key::Space);  // the 16th step after the freeze: accepted
    ASSERT_EQ(menu()->close_dialog_box, 1);
    const uint64_t confirmed = eng::world().steps();
    tap(eng::Key::Left);  // a choice moved while closing changes nothing
    step_to(confirmed + 29);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(cube(), nullptr);
    EXPECT_EQ(eng::audio::gain(music), frozen_gain) << "the track's fade held with the level";
    step_to(confirmed + 30);
    EXPECT_EQ(menu(), nullptr);
    ASSERT_NE(cube(), nullptr);
    EXPECT_FALSE(eng::audio::paused(music));
    EXPECT_EQ(eng::draw::surface_count(), 0u);  // the still image went with it

    // Every instance of the level stands as it froze: places, speeds, alarms.
    const auto after = level_motion(menu_id);
    for (const auto& [id, m] : frozen) {
        const auto it = std::find_if(after.begin(), after.end(), [id = id](const auto& a) { return a.first == id; });
        ASSERT_NE(it, after.end()) << id;
        EXPECT_TRUE(it->second == m) << eng::world().find_any(id)->kind_of().name << " " << id;
    }
    const double x = cube()->x;
    ASSERT_LT(cube()->hspeed, 0);
    steps(1);
    EXPECT_LT(cube()->x, x);  // and slides on
    EXPECT_GT(eng::audio::gain(music), frozen_gain) << "and its track rises on";
    EXPECT_EQ(core().level_timer_array_data[12] - time_before, eng::world().steps() - start);
}

// Restart and quit end the pause with its room; neither leaves a paused voice.
// During the quit's fade the menu stays open, and restart still takes over.
TEST_F(Pause, RestartAndQuit) {
    struct Case {
        const char* name;
        std::vector<eng::Key> keys;  // after the title shows, one a step
        const char* room;            // where the finisher leads
        int steps_to_leave;          // from the first confirm, at most
    };
    const std::vector<Case> cases = {
        {"restart", {eng::Key::Left, eng::Key::Space}, "Pause_Room", 2},
        {"quit", {eng::Key::Left, eng::Key::Left, eng::Key::Space}, "Menu", 60},
        {"restart during the quit's fade",
         {eng::Key::Left, eng::Key::Left, eng::Key::Space, eng::Key::Right, eng::Key::Space},
         "Pause_Room", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core().current_level = 5;
        enter_map("Pause_Room", kCorridor);
        const int attempt = records().id;
        const eng::Sound* music = eng::assets::sound("music_world_01");
        eng::audio::play(music, true);
        const uint64_t freeze = open_pause();
        step_to(freeze + 16);
        for (eng::Key k : c.keys) tap(k);
        const int n = step_until(
            [&] { return eng::world().room_name() != "Pause_Room" || records().id != attempt; }, 90);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, c.steps_to_leave);
        EXPECT_EQ(eng::world().room_name(), c.room);
        EXPECT_EQ(eng::audio::voices_of(music), 0);
        EXPECT_FALSE(eng::exists<class pause>());
    }
}

// A pause asked for while the last cube slides into the goal gives way at
// the freeze: the level's own fade and board go on, and there is one of each.
TEST_F(Pause, GivesWayToTheLevelsEnd) {
    core().current_level = 5;
    enter_map("Pause_Goal", {"##########", "#P......G#", "##########"});
    const eng::Sound* music = eng::assets::sound("music_world_01");
    eng::audio::play(music, true);
    tap(eng::Key::Right);
    const uint64_t freeze = open_pause();
    step_to(freeze);
    EXPECT_FALSE(eng::exists<class pause>());
    EXPECT_EQ(eng::draw::surface_count(), 0u);
    EXPECT_FALSE(eng::audio::paused(music));
    steps(120);
    EXPECT_EQ(eng::count<score_board_stage_complete>(), 1);
    EXPECT_EQ(eng::count<fade_in>(), 1);
}

// The buttons stand along the foot of the room; the pointer moves the choice
// on every input, a press confirms only on the keyboard and mouse input, and
// it confirms what the choice holds when pressed.
TEST_F(Pause, ButtonsAndThePointer) {
    struct Case {
        double platform;
        bool press_confirms;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        SCOPED_TRACE(c.platform);
        core().current_level = 5;
        enter_map("Pause_Buttons", kCorridor);
        eng::input::inject_mouse_move(0, 0);
        core().Game_Platform = 0;
        const uint64_t freeze = open_pause();
        core().Game_Platform = c.platform;
        step_to(freeze + 1);
        const double W = eng::world().room_width();
        const std::pair<const char*, double> places[] = {{"pause_quit", 62}, {"pause_restart", W / 2},
                                                         {"pause_resume", W - 62}};
        for (const auto& [name, px] : places) {
            const auto* b = first_of<dialog_box>(name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->x, px);
            EXPECT_EQ(b->y, 153);
            EXPECT_EQ(b->image_alpha, std::string(name) == "pause_resume" ? 1 : 0.25) << name;
        }
        step_to(freeze + 20);
        eng::input::inject_mouse_move(62, 153);  // onto quit
        steps(1);
        EXPECT_EQ(menu()->pause_option, -1);
        steps(1);
        EXPECT_EQ(first_of<dialog_box>("pause_quit")->image_alpha, 1);
        if (c.platform == 0) {
            tap(eng::Key::Right);
            tap(eng::Key::Right);  // the keys moved it back to resume
        }
        click(62, 153);
        EXPECT_EQ(menu()->close_dialog_box == 1, c.press_confirms);
        EXPECT_EQ(finisher().pause_and_quit, 0);
        if (c.press_confirms) {
            EXPECT_EQ(menu()->pause_option, 1);
        }
    }
}

// The stars show the level's held stars, the targets of the missing ones in
// the main game, the special levels' looks and the clean run's marks.
TEST_F(Pause, StarsAndTargets) {
    struct Case {
        const char* name;
        double mode, level, setting;
        std::array<double, 3> held;
        std::array<const char*, 3> art;
        std::vector<std::string> targets;  // the numbers shown, left to right
    };
    const std::vector<Case> cases = {
        {"level 5, none held", 1, 5, 1, {0, 0, 0},
         {"spr_vs_achievement_key_shadow", "spr_ps_achievement_watch_shadow",
          "spr_ps_achievement_clean_block_shadow"}, {"9", "1"}},
        {"all held", 1, 5, 1, {1, 1, 1},
         {"spr_vs_achievement_key", "spr_ps_achievement_watch", "spr_ps_achievement_clean_block"}, {}},
        {"level 10 as any level", 1, 10, 1, {0, 0, 0},
         {"spr_vs_achievement_key_shadow", "spr_ps_achievement_watch_shadow",
          "spr_ps_achievement_clean_block_shadow"}, {"0", "0"}},
        {"level 10 in star art", 1, 10, 2, {1, 0, 0},
         {"spr_score_board_star_HD", "spr_score_board_star_shadow_HD", "spr_score_board_star_shadow_HD"}, {}},
        {"level 10 with no star display", 1, 10, 3, {0, 0, 1}, {"spr_empty", "spr_empty", "spr_empty"}, {}},
        {"second game", 2, 3, 1, {0, 1, 0},
         {"spr_score_board_star", "spr_score_board_star", "spr_score_board_star"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core().MODE = c.mode;
        core().current_level = c.level;
        core().current_level_mb = c.level;
        core().special_level_achievement_system = c.setting;
        auto& stars = c.mode == 2 ? core().level_stars_2d_array_data_mb : core().level_stars_2d_array_data;
        for (int s = 0; s < 3; ++s) stars[static_cast<size_t>(c.level)][static_cast<size_t>(s)] = c.held[s];
        enter_map("Pause_Stars", kCorridor);
        const uint64_t freeze = open_pause();
        step_to(freeze + 8);
        const char* names[3] = {"pause_star_01", "pause_star_02", "pause_star_03"};
        for (int s = 0; s < 3; ++s) {
            const auto* star = first_of<star_icon>(names[s]);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->sprite->name, c.art[s]) << names[s];
            EXPECT_DOUBLE_EQ(star->alpha, c.held[s] == 1 ? 1 : 0.35) << names[s];
            EXPECT_DOUBLE_EQ(star->xscale, 1.0 / 6);
        }
        std::vector<std::string> shown;
        eng::for_each<pause_star_score_goals>([&](pause_star_score_goals& g) { shown.push_back(g.dialog_output); });
        EXPECT_EQ(shown, c.targets);
    }
}

// After a resume the stars fade out and the numbers are gone 60 steps after
// the confirm; a second pause in the room pops a fresh set in.
TEST_F(Pause, ClosingAndASecondPause) {
    core().current_level = 5;
    enter_map("Pause_Twice", kCorridor);
    uint64_t freeze = open_pause();
    step_to(freeze + 16);
    tap(eng::Key::Space);
    const uint64_t confirmed = eng::world().steps();
    step_to(confirmed + 8);
    EXPECT_EQ(first_of("pause_star_02")->alpha, 0);  // 0.35 out in 8 steps
    EXPECT_EQ(eng::count<pause_star_score_goals>(), 2);
    step_to(confirmed + 59);
    EXPECT_EQ(eng::count<pause_star_score_goals>(), 2);
    step_to(confirmed + 60);
    EXPECT_EQ(eng::count<pause_star_score_goals>(), 0);

    freeze = open_pause();
    step_to(freeze - 1);
    EXPECT_EQ(eng::count<star_icon>(), 3);
    step_to(freeze);  // the old set wakes with a new one
    EXPECT_EQ(eng::count<star_icon>(), 6);
    step_to(freeze + 1);
    const star_icon* fresh = nullptr;
    eng::for_each<star_icon>([&](star_icon& s) { fresh = &s; });
    EXPECT_EQ(fresh->grow, 1);
    EXPECT_DOUBLE_EQ(fresh->scaleframe, 0.2);
    EXPECT_EQ(first_of("pause_star_01")->alpha, 0);  // the old ones stay faded
}

// On the gamepad input the keyboard does nothing in the pause.
TEST_F(Pause, KeyboardIsIdleOnTheGamepadInput) {
    core().current_level = 5;
    enter_map("Pause_Pad", kCorridor);
    core().Game_Platform = 1;
    tap(eng::Key::M);
    ASSERT_NE(menu(), nullptr);
    steps(60);
    for (eng::Key k : {eng::Key::Left, eng::Key::A, eng::Key::Enter, eng::Key::Space, eng::Key::Escape, eng::Key::M})
        tap(k);
    EXPECT_EQ(menu()->pause_option, 1);
    EXPECT_EQ(menu()->close_dialog_box, 0);
}

// A still image lost after the freeze leaves black behind the menu.
TEST_F(Pause, LostStillImageTurnsBlack) {
    core().current_level = 5;
    enter_map("Pause_Lost", kCorridor);
    draw_every_step();
    const uint64_t freeze = open_pause();
    step_to(freeze + 2);
    const eng::Canvas& f = eng::world().frame();
    const uint32_t wall = f.pixel_at(6, 6);
    EXPECT_NE(wall & 0xFFFFFF, 0u);  // the wall's own picture
    eng::draw::surfaces_lose_all();
    steps(2);
    EXPECT_EQ(eng::world().frame().pixel_at(6, 6) & 0xFFFFFF, 0u);
}

}  // namespace
