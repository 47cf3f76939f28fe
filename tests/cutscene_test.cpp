// The cutscenes: the director's timeline and ring, the world line of the
// unlocked-level dialog, the final cutscene's unlocks, the backdrop's layer,
// the cutscene rooms' rules, and a world cutscene played from the end of a
// level to the level select in one run.
#include <fstream>
#include <sstream>

#include "core/save_file.h"
#include "engine/assets/audio.h"
#include "engine/rooms/room_parse.h"
#include "flow_fixture.h"
#include "levelselect/command_line_level.h"
#include "scoreboard/score_board_stage_complete.h"
#include "special/bg_cutscene.h"
#include "special/cutscene.h"
#include "special/cutscene_dialog.h"
#include "special/cutscene_effects.h"
#include "tools/level_checker.h"

using namespace cubo_test;

namespace {

class Cutscenes : public FlowGame {
protected:
    cutscene& director() { return *eng::first<cutscene>(); }
    // A cutscene room of the given width, made as the shipped ones are.
    void enter_cutscene_room(int width) {
        const std::string name = "C_Room" + std::to_string(width);
        add_room(name, "instance bg_lighting 0 0\n");
        eng::RoomDef def;
        std::string err;
        const std::string w = std::to_string(width);
        ASSERT_TRUE(eng::parse_room("size " + w + " 180\ninstance cutscene 0 0\n"
                                    "instance cutscene_background_star_creator_music 0 0\n"
                                    "instance level_finisher 0 0\n",
                                    name + "b.room", def, err))
            << err;
        def.name = name + "b";
        if (!eng::world().room_exists(def.name)) eng::world().add_room(def);
        enter(def.name);
    }
    // Plays a level's stored solution from the step its room was entered,
    // until the room changes; false when it never does.
    bool play_stored_solution(int level, int after_last = 400) {
        const std::string room = "Level_" + std::to_string(level);
        const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/" + room + ".txt");
        if (script.empty() || eng::world().room_name() != room) return false;
        for (long s = 1; s <= script.back().step + after_last; ++s) {
            eng::apply_script_step(script, s);
            eng::world().step();
            if (eng::world().room_name() != room) return true;
        }
        return false;
    }
    // Steps until the dialog shows its whole current line, then presses Space.
    bool advance_dialog(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            const auto* d = eng::first<cutscene_unlocked_level_dialog>();
            if (d && d->dialog_box_ready == 1 && d->line_complete() && d->close_dialog_box == 0) {
                tap(eng::Key::Space);
                return true;
            }
            steps(1);
        }
        return false;
    }
};

// The marks of the timeline, and the ring's spin for a room 320 wide: the
// radius reaches 80 in step 365, the ring turns back in 464 and is let go
// in 485; the final cutscene's ring of five keeps the same steps.
TEST_F(Cutscenes, TheTimelineBringsTheRingAndLetsItGo) {
    for (double level : {3.0, 61.0}) {
        SCOPED_TRACE(level);
        core().current_level = level;
        enter_cutscene_room(320);
        const int cubes = level == 61 ? 5 : 8;
        EXPECT_EQ(director().Cutscene, level == 61 ? 2 : 1);
        int radius_80 = 0, turned = 0, released = 0;
        for (int s = 1; s <= 490; ++s) {
            steps(1);
            if (s == 119 || s == 120) {
                EXPECT_EQ(eng::exists<cutscene_vortex>(), s == 120);
            }
            if (s == 224 || s == 225) {
                EXPECT_EQ(eng::exists<cutscene_cubo_player>(), s == 225);
            }
            if (s == 270) {
                EXPECT_EQ(eng::count<cutscene_cubo_player_collider>(), cubes);
                EXPECT_EQ(director().circle_position, -360 - 5);
            }
            if (!radius_80 && director().center_distance == 80) radius_80 = s;
            if (!turned && director().spin_clock_wise == -1) turned = s;
            if (!released && director().spin_clock_wise == 0) released = s;
        }
        EXPECT_EQ(radius_80, 365);
        EXPECT_EQ(turned, 464);
        EXPECT_EQ(released, 485);
        eng::for_each<cutscene_cubo_player_collider>([](cutscene_cubo_player_collider& c) {
            EXPECT_EQ(c.collide, 1);
        });
        EXPECT_EQ(core().cutscenes_played[static_cast<size_t>(core().current_world)], 1);
    }
    // A wider room turns back at full speed, before the radius is down.
    core().current_level = 3;
    enter_cutscene_room(400);
    const int n = step_until([&] { return director().spin_clock_wise == -1; }, 600);
    EXPECT_EQ(n, 394);
    step_until([&] { return director().spin_clock_wise == 0; }, 100);
    EXPECT_EQ(director().center_distance, 87.5);
}

// A cutscene plays no track of its own: the world's track stops as it
// opens, the level select's music fades out over 150 steps and is stopped,
// and nothing else starts, the final cutscene's room included.
TEST_F(Cutscenes, TheMusicStopsAndTheMenuMusicFadesOut) {
    const eng::Sound* menu = eng::assets::sound("music_main_menu");
    for (double level : {9.0, 61.0}) {
        SCOPED_TRACE(level);
        eng::audio::stop_all();
        eng::audio::play(eng::assets::sound("music_world_01"), true);
        eng::audio::play(menu, true);
        eng::audio::set_gain(menu, 1);
        core().current_level = level;
        enter_cutscene_room(320);
        EXPECT_FALSE(eng::audio::is_playing(eng::assets::sound("music_world_01")));
        EXPECT_EQ(eng::audio::gain_target(menu), 0);
        steps(75);
        EXPECT_NEAR(eng::audio::gain(menu), 0.5, 1e-9);
        steps(80);
        EXPECT_TRUE(eng::audio::voices().empty()) << eng::audio::voices().size() << " still sounding";
    }
}

TEST_F(Cutscenes, TheWorldLineNamesTheWorldsTenthLevel) {
    struct Case {
        double level;
        const char* line;
    };
    const Case cases[] = {
        {1, "LEVEL 10 IS NOW UNLOCKED"}, {9, "LEVEL 10 IS NOW UNLOCKED"},
        {15, "LEVEL 20 IS NOW UNLOCKED"}, {59, "LEVEL 60 IS NOW UNLOCKED"},
        {10, "LEVEL   IS NOW UNLOCKED"}, {20, "LEVEL   IS NOW UNLOCKED"},
        {0, "LEVEL   IS NOW UNLOCKED"}, {61, "LEVEL   IS NOW UNLOCKED"},
    };
    steps(1);
    for (const Case& c : cases) {
        core().current_level = c.level;
        auto* d = eng::create<cutscene_unlocked_level_dialog>(0, 0);
        EXPECT_EQ(d->line(), c.line) << c.level;
        eng::destroy(d);
    }
    core().language = 1;
    core().update_language = 1;
    steps(1);
    core().current_level = 15;
    auto* d = eng::create<cutscene_unlocked_level_dialog>(0, 0);
    EXPECT_EQ(d->line(), "NÍVEL 20 DESBLOQUEADO");
    steps(10);
    EXPECT_EQ(d->dialog_output, d->line());
}

// The final cutscene's three typed lines: presses while a line is typed do
// nothing, the press onto the third line starts the overlay, and the shown
// text never passes its line, however far the count runs ahead.
TEST_F(Cutscenes, TheFinalDialogTypesItsLines) {
    core().current_level = 61;
    enter_cutscene_room(320);
    auto* d = eng::create<cutscene_unlocked_level_dialog>(0, 0);
    EXPECT_EQ(d->number_of_dialog_lines, 3);
    steps(100);
    tap(eng::Key::Space);
    EXPECT_EQ(d->current_dialog_line, 0) << "a line still typed is not left";
    for (int i = 0; i < 40; ++i) d->dialog_box_speed_up();
    steps(1);
    EXPECT_EQ(d->dialog_output, "Make sure you give Player the Key Achievement");
    tap(eng::Key::Space);
    EXPECT_EQ(d->current_dialog_line, 1);
    EXPECT_FALSE(eng::exists<fade_in_to_unlocked_level_dialog>());
    ASSERT_TRUE(advance_dialog());
    EXPECT_EQ(d->current_dialog_line, 2);
    EXPECT_TRUE(eng::exists<fade_in_to_unlocked_level_dialog>());
}

// Closing the final dialog opens the next level, gives level 61 its three
// stars and saves; the finisher then goes on to level 62's room. With every
// level open, only the stars are written.
TEST_F(Cutscenes, TheFinalCutscenesUnlocks) {
    struct Case {
        double unlocked, after;
    };
    for (const Case& c : {Case{61, 62}, Case{62, 62}, Case{63, 63}}) {
        SCOPED_TRACE(c.unlocked);
        core().current_level = 61;
        core().current_world = 7;
        core().number_levels_unlocked = c.unlocked;
        for (int s = 0; s < 3; ++s) core().level_stars_2d_array_data[61][static_cast<size_t>(s)] = 0;
        ASSERT_TRUE(eng::world().goto_room("Level_61"));
        for (int line = 0; line < 3; ++line) ASSERT_TRUE(advance_dialog(800)) << line;
        EXPECT_GT(step_until([] { return eng::world().room_name() != "Level_61"; }, 60), 0);
        EXPECT_EQ(eng::world().room_name(), "Level_62");
        EXPECT_EQ(core().current_level, 62);
        EXPECT_EQ(core().number_levels_unlocked, c.after);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(core().level_stars_2d_array_data[61][static_cast<size_t>(s)], 1);
        EXPECT_NE(read_save().find("level_stars_data612=1"), std::string::npos);
        EXPECT_EQ(core().cutscenes_played[7], 1);
        EXPECT_EQ(read_save().find("cutscene_7_played"), std::string::npos);
    }
}

// A player who has just opened level 61 watches the final cutscene and goes
// home: the dialog's close enters level 62, whose clear (shown on no board)
// goes on by itself to level 63, and 63's to the level select. Each clear
// keeps its three stars and opens the level after it, up to 63.
TEST_F(Cutscenes, TheFinalCutsceneGoesHomeThroughLevels62And63) {
    std::string save = "[CoreData_Values]\nnumber_levels_unlocked=61\ncurrent_world=7\n";
    for (int l = 1; l <= 60; ++l) save += "level_stars_data" + std::to_string(l) + "0=1\n";
    write_save(save);
    boot({{"--platform", "0"}});
    ASSERT_TRUE(enter_level_from_command_line("61", "1"));
    for (int line = 0; line < 3; ++line) ASSERT_TRUE(advance_dialog(800)) << line;
    EXPECT_GT(step_until([] { return eng::world().room_name() != "Level_61"; }, 60), 0);
    ASSERT_EQ(eng::world().room_name(), "Level_62");
    EXPECT_EQ(core().number_levels_unlocked, 62);
    EXPECT_EQ(core().current_world, 7);

    struct Leg {
        int level;
        const char* next_room;
        double unlocked_after;
    };
    for (const Leg& leg : {Leg{62, "Level_63", 63}, Leg{63, "Menu", 63}}) {
        SCOPED_TRACE(leg.level);
        const eng::Sound* track = eng::assets::sound("music_world_07");
        steps(2);
        EXPECT_TRUE(eng::audio::is_playing(track)) << "the last world's track";
        ASSERT_TRUE(play_stored_solution(leg.level));
        EXPECT_EQ(eng::world().room_name(), leg.next_room);
        const size_t l = static_cast<size_t>(leg.level);
        for (int star = 0; star < 3; ++star)
            EXPECT_EQ(core().level_stars_2d_array_data[l][static_cast<size_t>(star)], 1) << "star " << star;
        EXPECT_EQ(core().number_levels_unlocked, leg.unlocked_after);
        EXPECT_EQ(core().current_level, 63) << "63 is the last level the run enters";
        const std::string key = "level_stars_data" + std::to_string(leg.level) + "0=1";
        EXPECT_NE(read_save().find(key), std::string::npos) << key;
    }
    EXPECT_NE(read_save().find("number_levels_unlocked=63"), std::string::npos);
}

TEST_F(Cutscenes, TheBackdropShowsTheWorldOfTheLevel) {
    struct Case {
        double level;
        int layer;
    };
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{15, 2}, Case{59, 6}, Case{61, 7}, Case{10, -1},
                          Case{60, -1}, Case{70, -1}})
        EXPECT_EQ(cutscene_backdrop_layer(c.level), c.layer) << c.level;
    core().current_level = 15;
    ASSERT_TRUE(eng::world().goto_room("Level_Cutscene_A"));
    const double first_x = eng::world().background(2).x;
    steps(1);
    for (int l = 0; l < eng::kBackgroundSlots; ++l) EXPECT_EQ(eng::world().background(l).visible, l == 2) << l;
    EXPECT_DOUBLE_EQ(eng::world().background(2).xscale, 1.0 / 6);
    EXPECT_NE(eng::world().background(2).x, first_x) << "the first step draws new offsets";
}

// The effects' lives in steps, their stepped alphas and sizes included: a
// glow 4, a trail particle 14, the vortex's implosion 10, a sparkle 100;
// the final cutscene's final glow shows 0, 3 ... 18 and then 30 for good.
TEST_F(Cutscenes, TheEffectsLiveTheirSteps) {
    core().current_level = 61;
    enter_cutscene_room(320);
    struct Case {
        const char* kind;
        int life;
    };
    for (const Case& c : {Case{"cutscene_glow", 4}, Case{"cutscene_cubo_player_particle", 14},
                          Case{"cutscene_implosion_big", 10}, Case{"cutscene_final_glow_sparkles", 100}}) {
        eng::Instance* e = eng::create(*kind(c.kind), 100, 100);
        const int id = e->id;
        int lived = 0;
        while (eng::world().find(id) && lived < 200) {
            steps(1);
            ++lived;
        }
        EXPECT_EQ(lived, c.life) << c.kind;
    }
    eng::Instance* glow = eng::create(*kind("cutscene_final_glow"), 100, 100);
    std::vector<double> shown;
    for (int s = 0; s < 9; ++s) {
        steps(1);
        shown.push_back(glow->xscale);
    }
    EXPECT_EQ(shown, (std::vector<double>{0, 3, 6, 9, 12, 15, 18, 30, 30}));
    steps(12);
    EXPECT_EQ(count_of("cutscene_final_glow"), 3) << "a chain of three";
    EXPECT_EQ(count_of("cutscene_final_glow_light_shafts"), 12);
}

// The world overlay waits 30 steps, darkens in 30 and opens the dialog in
// its 61st step; the final one darkens in 60 and would open one from its 91st.
TEST_F(Cutscenes, TheOverlayOpensTheDialogOnceOpaque) {
    for (double level : {3.0, 61.0}) {
        SCOPED_TRACE(level);
        core().current_level = level;
        enter_cutscene_room(320);
        eng::create<fade_in_to_unlocked_level_dialog>(0, 0);
        const int n = step_until([] { return eng::exists<cutscene_unlocked_level_dialog>(); }, 200);
        EXPECT_EQ(n, level == 61 ? 91 : 61);
        EXPECT_EQ(eng::first<fade_in_to_unlocked_level_dialog>()->alpha, 1);
    }
}

TEST(CutsceneRooms, TheLoaderNamesTheRuleARoomBreaks) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"size 321 180\ninstance cutscene 0 0\n", "C.room:2: a cutscene room's width less 80"},
        {"size 320 180\ninstance level_finisher 0 0\ninstance cutscene 0 0\n",
         "C.room:3: cutscene is not the room's first instance"},
        {"size 320 180\ninstance special_level_cubo 12 12\ninstance cubo_goal 30 30\n"
         "instance level_records 0 0\ninstance level_finisher 0 0\n",
         "C.room:2: special_level_cubo comes before the level's cubo_goal"},
        {"size 320 180\ninstance level_records 0 0\ninstance level_finisher 0 0\ninstance cubo_goal 30 30\n"
         "instance special_level_cubo 12 12\ninstance special_level_cubo 48 12\n",
         "C.room:6: a second special_level_cubo"},
    };
    TempDir save;
    boot_game(save.path());
    for (const Case& c : cases) {
        eng::RoomDef r;
        std::string err;
        EXPECT_FALSE(eng::parse_room(c.text, "C.room", r, err));
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
    }
}

// The ninth level of a world finished with the world's other keys held (by
// a player who got there: every level before it cleared): the board's next
// leads to the world cutscene, which announces the world's tenth level, and
// its dialog saves the flag and goes to the level select, in one headless run.
TEST_F(Cutscenes, AWorldCutscenePlaysFromALevelsEndToTheMenu) {
    struct Case {
        int ninth, world;
        const char* line;
    };
    for (const Case& c : {Case{9, 1, "LEVEL 10 IS NOW UNLOCKED"}, Case{19, 2, "LEVEL 20 IS NOW UNLOCKED"},
                        Case{29, 3, "LEVEL 30 IS NOW UNLOCKED"}, Case{39, 4, "LEVEL 40 IS NOW UNLOCKED"},
                        Case{49, 5, "LEVEL 50 IS NOW UNLOCKED"},
                        Case{59, 6, "LEVEL 60 IS NOW UNLOCKED"}}) {
        SCOPED_TRACE(c.ninth);
        const std::string w = std::to_string(c.world);
        std::string save = "[CoreData_Values]\nnumber_levels_unlocked=" + std::to_string(c.ninth) +
                           "\ncurrent_world=" + w + "\n";
        for (int l = 1; l < c.ninth; ++l) save += "level_stars_data" + std::to_string(l) + "0=1\n";
        write_save(save);
        boot({{"--platform", "0"}});
        ASSERT_TRUE(enter_level_from_command_line(std::to_string(c.ninth), "1"));
        const std::string file = "/tests/solutions/Level_" + std::to_string(c.ninth) + ".txt";
        const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + file);
        ASSERT_FALSE(script.empty());
        for (long s = 1; s <= script.back().step + 200 && eng::world().room_name() != "Level_Cutscene_A"; ++s) {
            eng::apply_script_step(script, s);
            eng::world().step();
        }
        ASSERT_EQ(eng::world().room_name(), "Level_Cutscene_A");
        EXPECT_EQ(core().cutscenes_played[static_cast<size_t>(c.world)], 1);
        ASSERT_TRUE(advance_dialog(800));
        EXPECT_EQ(eng::first<cutscene_unlocked_level_dialog>()->dialog_output, c.line);
        EXPECT_GT(step_until([] { return eng::world().room_name() == "Menu"; }, 60), 0);
        EXPECT_NE(read_save().find("cutscene_" + w + "_played=1"), std::string::npos);
    }
}

// World 6's last key taken on an earlier level: a player holding the keys
// of levels 52 to 59 clears level 51 with its key and takes the board's menu
// button. The menu path
// plays the world's cutscene, which announces level 60, marks world 6 as
// seen and saves, and the level select then holds level 60 open.
TEST_F(Cutscenes, WorldSixsLastKeyPlaysItsCutsceneAnnouncingLevel60) {
    std::string save = "[CoreData_Values]\nnumber_levels_unlocked=60\ncurrent_world=6\n";
    for (int l = 1; l <= 59; ++l)
        if (l != 51) save += "level_stars_data" + std::to_string(l) + "0=1\n";
    write_save(save);
    boot({{"--platform", "0"}});
    ASSERT_TRUE(enter_level_from_command_line("51", "1"));
    auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/solutions/Level_51.txt");
    ASSERT_GE(script.size(), 2u);
    const long confirm = script.back().step;
    script.pop_back();  // the board's confirm: here the menu button is taken instead
    for (long s = 1; s < confirm; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
    }
    ASSERT_TRUE(eng::exists<score_board_stage_complete>());
    tap(eng::Key::Left);
    tap(eng::Key::Left);
    tap(eng::Key::Space);
    EXPECT_GT(step_until([] { return eng::world().room_name() == "Level_Cutscene_A"; }, 200), 0);
    EXPECT_EQ(core().level_stars_2d_array_data[51][0], 1);
    EXPECT_EQ(core().cutscenes_played[6], 1);
    ASSERT_TRUE(advance_dialog(800));
    EXPECT_EQ(eng::first<cutscene_unlocked_level_dialog>()->dialog_output, "LEVEL 60 IS NOW UNLOCKED");
    EXPECT_GT(step_until([] { return eng::world().room_name() == "Menu"; }, 60), 0);
    EXPECT_NE(read_save().find("cutscene_6_played=1"), std::string::npos);
}

}  // namespace
