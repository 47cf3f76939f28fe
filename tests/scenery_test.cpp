// The scenery: each world's music chosen per world and MODE and faded in over
// its 150 steps (and the mixer's state as the dump shows it), the scene
// starter in the intro and on the title, the star fields and their stars'
// motions, the backdrop slots of the title, the options and the intro, and
// the level grid with its backdrop choice in every kind of room.
#include <cmath>

#include "effects/backdrop_slots.h"
#include "effects/bg_grid.h"
#include "effects/star_field.h"
#include "effects_fixture.h"
#include "engine/assets/audio.h"
#include "engine/run/runner.h"
#include "level/world_track.h"
#include "levelselect/command_line_level.h"

using namespace cubo_test;

namespace {

constexpr double W = 320, H = 180;

class Scenery : public EffectsGame {
protected:
    int room_n = 0;
    void fresh_room(const std::vector<std::string>& kinds = {}) {
        enter("Scenery" + std::to_string(room_n++), kinds);
    }
    static const eng::Sound* sound(const char* name) { return eng::assets::sound(name); }
    static eng::BackgroundLayer& slot(int s) { return eng::world().background(s); }
    static std::vector<int> visible_slots() {
        std::vector<int> out;
        for (int s = 0; s < eng::kBackgroundSlots; ++s)
            if (slot(s).visible) out.push_back(s);
        return out;
    }
    // The look show_backdrop_slot gives.
    static void expect_shown_look(int s) {
        EXPECT_EQ(slot(s).alpha, 1) << s;
        EXPECT_DOUBLE_EQ(slot(s).xscale, 1.0 / 6) << s;
        EXPECT_DOUBLE_EQ(slot(s).yscale, 1.0 / 6) << s;
        EXPECT_EQ(slot(s).hspeed, -0.25) << s;
        EXPECT_EQ(slot(s).vspeed, -0.25) << s;
    }
    void hide_every_slot() {
        for (int s = 0; s < eng::kBackgroundSlots; ++s) slot(s).visible = false;
    }
};

// ------------------------------------------------------------------ music

TEST_F(Scenery, TheWorldTrackFollowsTheWorldAndTheGame) {
    struct Case {
        double mode, level, level_mb;
        const char* track;  // nullptr: none
    };
    const Case cases[] = {
        {1, 1, 0, "music_world_01"},  {1, 10, 0, "music_world_01"}, {1, 11, 0, "music_world_02"},
        {1, 63, 0, "music_world_07"}, {1, 0, 5, nullptr},           {1, 71, 0, nullptr},
        {2, 45, 23, "music_world_03"}, {2, 45, 9, "music_world_01"}, {2, 45, 0, nullptr},
        {3, 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        core().MODE = c.mode;
        core().current_level = c.level;
        core().current_level_mb = c.level_mb;
        const world_track_row* t = world_track(core());
        EXPECT_STREQ(t ? t->name : nullptr, c.track) << c.mode << " " << c.level << " " << c.level_mb;
    }
}

// A level of world 2 entered while world 1's track still plays: that one stops
// at once, world 2's starts over from silence and rises to its gain over 150
// steps while the level select's music fades out, and is let go at the end.
// The dump shows the mixer as it stands.
TEST_F(Scenery, ALevelStartsItsWorldsTrackFromSilence) {
    eng::audio::play(sound("music_world_01"), true);
    eng::audio::play(sound("music_main_menu"), true);
    eng::audio::set_gain(sound("music_main_menu"), 1);
    core().MODE = 1;
    core().current_level = 15;
    core().vol_music_world_02 = 0.6;
    fresh_room({"level_finisher", "cubo_goal", "background_star_creator_music"});
    const eng::Sound* track = sound("music_world_02");
    EXPECT_FALSE(eng::audio::is_playing(sound("music_world_01")));
    ASSERT_EQ(eng::audio::voices_of(track), 1);
    EXPECT_EQ(eng::audio::gain(track), 0);
    EXPECT_EQ(eng::audio::gain_target(track), 0.6);
    EXPECT_EQ(eng::audio::gain_target(sound("music_main_menu")), 0);
    // World 2's field: its lamp and 400 warp stars.
    EXPECT_EQ(count_of("star_world_02"), 400);
    EXPECT_EQ(count_of("bulb_goal"), 1);

    steps(75);
    EXPECT_NEAR(eng::audio::gain(track), 0.3, 1e-9);
    EXPECT_NEAR(eng::audio::gain(sound("music_main_menu")), 0.5, 1e-9);
    const std::string dump = eng::dump_json();
    const std::string audio = dump.substr(dump.find("\n  \"audio\": "));
    for (const char* part : {"\"audio\": {\"master\": 1, \"sounds\": [",
                             "{\"name\": \"music_main_menu\", \"gain\": 0.5, \"target\": 0, \"loop\": true, "
                             "\"paused\": false}",
                             "{\"name\": \"music_world_02\", \"gain\": 0.",
                             "\"target\": 0.59999999999999998, \"loop\": true, \"paused\": false}"})
        EXPECT_NE(audio.find(part), std::string::npos) << part << " in " << audio;
    steps(74);
    EXPECT_TRUE(eng::audio::is_playing(sound("music_main_menu")));
    EXPECT_TRUE(eng::exists(kind("background_star_creator_music")));
    eng::world().step();
    EXPECT_EQ(eng::audio::gain(track), 0.6);
    EXPECT_FALSE(eng::audio::is_playing(sound("music_main_menu")));
    EXPECT_FALSE(eng::exists(kind("background_star_creator_music")));
    EXPECT_TRUE(eng::audio::is_playing(track));
}

// In the intro the starter makes the backdrop and 250 rising stars and starts
// no track; where the title controller stands it touches no sound and goes at
// once, and the grid is made all the same.
TEST_F(Scenery, TheStarterInTheIntroAndOnTheTitle) {
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen");
    EXPECT_EQ(count_of("star"), 250);
    EXPECT_EQ(count_of("bg_intro"), 1);
    EXPECT_EQ(count_of("BG_grid"), 1);
    for (const world_track_row& t : world_tracks()) EXPECT_FALSE(eng::audio::is_playing(sound(t.name)));

    eng::audio::play(sound("music_world_03"), true);
    fresh_room({"PlimskScreenObject", "background_star_creator_music"});
    EXPECT_TRUE(eng::audio::is_playing(sound("music_world_03")));
    EXPECT_FALSE(eng::exists(kind("background_star_creator_music")));
    EXPECT_EQ(count_of("BG_grid"), 1);
}

// ------------------------------------------------------------------ star fields

// World 2's field brings one lamp a room, however often it is made; the title's
// field is the world of the highest unlocked level; a world out of 1 to 7
// makes nothing.
TEST_F(Scenery, StarFieldsByWorld) {
    fresh_room();
    make_star_field(2);
    make_star_field(2);
    EXPECT_EQ(count_of("bulb_goal"), 1);
    EXPECT_EQ(count_of("star_world_02"), 800);
    make_star_field(0);
    make_star_field(8);
    EXPECT_EQ(eng::count<field_star>(), 800);

    struct Case {
        double unlocked;
        const char* stars;
        int count;
        int lamps;
    };
    for (const Case& c : {Case{10, "star_world_01", 250, 0}, Case{11, "star_world_02", 400, 1},
                          Case{63, "star_world_07", 250, 0}}) {
        core().number_levels_unlocked = c.unlocked;
        fresh_room({"version_number", "background_star_creator"});
        EXPECT_EQ(count_of(c.stars), c.count) << c.unlocked;
        EXPECT_EQ(eng::count<field_star>(), c.count) << c.unlocked;
        EXPECT_EQ(count_of("bulb_goal"), c.lamps) << c.unlocked;
        EXPECT_FALSE(eng::exists<background_star_creator>());
    }
    // The level select shows the field of the world on show; none past 7.
    core().MODE = 1;
    core().current_world = 9;
    fresh_room({"level_select"});
    EXPECT_EQ(eng::count<field_star>(), 0);
    core().current_world = 4;
    fresh_room({"level_select"});
    EXPECT_EQ(count_of("star_world_04"), 250);
}

// Warp and drifting stars start out from the room's middle, as faint and small
// as they are near it; warp stars grow to their caps and start again at the
// middle when they leave, rising and drifting stars come back in from below,
// drifters across the sides but never from the bottom.
TEST_F(Scenery, StarsMoveByTheirKind) {
    fresh_room();
    make_star_field(2);
    const double corner = std::hypot(W / 2, H / 2);
    eng::for_each<field_star>([&](field_star& s) {
        const double q = std::hypot(s.x - W / 2, s.y - H / 2) / corner;
        ASSERT_NEAR(s.alpha, q - 0.525, 1e-9);
        ASSERT_TRUE(s.xscale >= q - 0.25 - 1e-9 && s.xscale < q + 0.25) << s.xscale;
        ASSERT_NEAR(s.direction(), eng::point_direction(W / 2, H / 2, s.x, s.y), 1e-6);
        ASSERT_LT(s.speed(), 1);
        ASSERT_EQ(s.depth, 4 * H - s.y);
        ASSERT_EQ(s.x_initial, W / 2);
        ASSERT_NEAR(s.scale_speed, s.speed() / W, 1e-12);
    });
    // The fastest flies out and starts again from the middle, faint and small.
    field_star* fast = nullptr;
    eng::for_each<field_star>([&](field_star& s) {
        if (!fast || s.speed() > fast->speed()) fast = &s;
    });
    ASSERT_GT(fast->speed(), 0.9);
    bool restarted = false;
    for (int step = 0; step < 400 && !restarted; ++step) {
        const double before = std::hypot(fast->x - W / 2, fast->y - H / 2);
        eng::world().step();
        restarted = std::hypot(fast->x - W / 2, fast->y - H / 2) < before - 5;
    }
    ASSERT_TRUE(restarted);
    EXPECT_NEAR(std::hypot(fast->x - W / 2, fast->y - H / 2), fast->speed(), 1e-9);
    EXPECT_EQ(fast->alpha, -0.025);
    EXPECT_EQ(fast->xscale, 0.25);
    eng::for_each<field_star>([&](field_star& s) {
        ASSERT_LE(s.alpha, 0.5);
        ASSERT_LE(s.xscale, 0.75);
        ASSERT_TRUE(s.x >= -1 && s.x <= W + 1 && s.y >= -1 && s.y <= H + 1) << s.x << "," << s.y;
    });

    struct Case {
        const char* kind;
        double x, y;
        double want_x, want_y;
    };
    for (const Case& c : {Case{"star", 50, -0.5, 50, H}, Case{"star_world_04", 50, -0.5, 50, H},
                          Case{"star_world_04", -0.5, 50, W, 50}, Case{"star_world_04", W + 0.5, 50, 0, 50},
                          Case{"star_world_04", 50, H + 5, 50, H + 5}}) {
        eng::Instance* s = eng::create(*kind(c.kind), 0, 0);
        s->stop();
        s->x = c.x;
        s->y = c.y;
        eng::world().step();
        EXPECT_EQ(s->x, c.want_x) << c.kind << " from " << c.x << "," << c.y;
        EXPECT_EQ(s->y, c.want_y) << c.kind << " from " << c.x << "," << c.y;
    }
    // A rising star rises under a pixel a step, and up to two in a cutscene's room.
    for (const bool cutscene : {false, true}) {
        if (cutscene) fresh_room({"level_finisher", "cutscene"});
        else fresh_room();
        double fastest = 0;
        for (int i = 0; i < 200; ++i) {
            const eng::Instance* s = eng::create(*kind("star_world_05"), 0, 0);
            EXPECT_EQ(s->direction(), 90);
            fastest = std::max(fastest, s->speed());
        }
        EXPECT_LT(fastest, cutscene ? 2 : 1);
        EXPECT_GT(fastest, cutscene ? 1.5 : 0.75);
    }
}

// ------------------------------------------------------------------ backdrop slots

// The title's and the options screen's backdrop: the slot of the progress
// world alone, at the slots' look, at a fresh random offset at the first step;
// the options screen's star field is made once.
TEST_F(Scenery, TitleAndOptionsShowTheProgressWorldAlone) {
    struct Case {
        double unlocked;
        int slot;
    };
    for (const char* kind_name : {"bg_title_screen", "options_bg_and_stars"})
        for (const Case& c : {Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{63, 7}}) {
            SCOPED_TRACE(std::string(kind_name) + " " + std::to_string(int(c.unlocked)));
            core().number_levels_unlocked = c.unlocked;
            fresh_room();
            for (int s = 0; s < eng::kBackgroundSlots; ++s) slot(s).visible = true;
            eng::create(*kind(kind_name), 0, 0);
            EXPECT_EQ(visible_slots(), std::vector<int>{c.slot});
            expect_shown_look(c.slot);
            const int stars = eng::count<field_star>();
            EXPECT_EQ(stars, std::string(kind_name) == "options_bg_and_stars" ? (c.slot == 2 ? 400 : 250) : 0);
            slot(c.slot).visible = false;
            eng::world().step();
            EXPECT_EQ(visible_slots(), std::vector<int>{c.slot});
            EXPECT_GE(slot(c.slot).x, -0.25);
            EXPECT_LT(slot(c.slot).x, W);
            EXPECT_EQ(eng::count<field_star>(), stars);
            EXPECT_EQ(first_of<backdrop_setter>(kind_name)->do_once, 0);
        }
}

// The intro's backdrop takes the look and keeps the visibility and offset the
// room gave slot 0.
TEST_F(Scenery, TheIntroBackdropKeepsItsPlace) {
    fresh_room();
    slot(0).visible = false;
    slot(0).x = 33;
    slot(0).y = 44;
    eng::create(*kind("bg_intro"), 0, 0);
    eng::world().step();
    expect_shown_look(0);
    EXPECT_FALSE(slot(0).visible);
    EXPECT_EQ(slot(0).x, 33 - 0.25);  // one step of its drift, no offset drawn
    EXPECT_EQ(slot(0).y, 44 - 0.25);
}

// ------------------------------------------------------------------ the grid

// Level 1 played for real: the grid half a cell up and left, under every floor
// mark; from the first frame it shows faintly and the level's backdrop with it.
TEST_F(Scenery, TheGridOfLevelOne) {
    ASSERT_TRUE(enter_level_from_command_line("1", "1"));
    const BG_grid* grid = eng::first<BG_grid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->x, -6);
    EXPECT_EQ(grid->y, -6);
    EXPECT_EQ(grid->depth, 2 * H + 7);
    const double x0 = slot(0).x, y0 = slot(0).y;
    EXPECT_TRUE(x0 >= 0 && x0 < W && y0 >= 0 && y0 < H);
    eng::world().step();
    EXPECT_EQ(grid->alpha, 0.125);
    EXPECT_EQ(grid->sprite->name, "spr_bg_grid");
    EXPECT_DOUBLE_EQ(grid->xscale, 1.0 / 6);
    EXPECT_TRUE(slot(0).visible);
    expect_shown_look(0);
}

// Each level's grid offset, in either game (MODE 2 reads the main game's level played last).
TEST_F(Scenery, GridOffsetsByLevel) {
    struct Case {
        double mode, level, x, y;
    };
    for (const Case& c : {Case{1, 32, -2, 0}, Case{1, 39, -4, 0}, Case{1, 2, 0, -6}, Case{1, 10, 0, 0},
                          Case{2, 21, -6, -6}, Case{2, 0, 0, 0}}) {
        core().MODE = c.mode;
        core().current_level = c.level;
        fresh_room({"level_finisher", "BG_grid"});
        const BG_grid* g = eng::first<BG_grid>();
        EXPECT_EQ(g->x, c.x) << c.level;
        EXPECT_EQ(g->y, c.y) << c.level;
    }
}

// The view switch: down to view 0 hides the grid and the level's backdrop at
// the grid's next step, back up shows both again with no new offset; a push
// past either end leaves the view at its bound.
TEST_F(Scenery, TheGridFollowsTheViewSwitch) {
    core().current_level = 4;
    fresh_room({"level_finisher", "BG_grid"});
    BG_grid* g = eng::first<BG_grid>();
    eng::world().step();
    const double x0 = slot(0).x;
    struct Case {
        double push, hd, alpha;
        bool backdrop;
    };
    int stepped = 1;
    for (const Case& c : {Case{-1, 0, 0, false}, Case{-1, 0, 0, false}, Case{1, 1, 0.125, true},
                          Case{1, 2, 0.125, true}, Case{1, 2, 0.125, true}}) {
        g->push_view(c.push);
        eng::world().step();
        ++stepped;
        EXPECT_EQ(g->HD, c.hd);
        EXPECT_EQ(g->Resize, 0);
        EXPECT_EQ(g->alpha, c.alpha) << c.hd;
        EXPECT_EQ(slot(0).visible, c.backdrop) << c.hd;
    }
    EXPECT_EQ(slot(0).x, x0 - 0.25 * (stepped - 1));  // drifted on, never placed again
}

// Where a room marker stands the grid is hidden; every kind of room chooses
// its backdrop: the intro slot 0 as it is, the title the progress world alone,
// the level select the world on show, a cutscene the world of the level, the
// options screen none.
TEST_F(Scenery, EachKindOfRoomChoosesItsBackdrop) {
    core().number_levels_unlocked = 15;
    core().current_level = 63;
    core().current_world = 3;
    struct Case {
        const char* name;
        std::vector<std::string> kinds;
        std::vector<int> visible;  // after the first step
        double alpha;
    };
    const Case cases[] = {
        {"intro", {"fade_in_to_intro", "intro_dialog_narration"}, {}, 0},  // slot 0 as it stood
        {"title", {"version_number", "PlimskScreenObject"}, {2}, 0},
        {"level select", {"level_select"}, {3}, 0},
        {"cutscene", {"level_finisher", "cutscene"}, {7}, 0},
        // The screen's own backdrop shows the progress world; the grid touches no slot.
        {"options", {"options_menu_handler"}, {2}, 0},
        {"level", {"level_finisher"}, {0}, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> kinds = c.kinds;
        kinds.push_back("BG_grid");
        fresh_room({});
        hide_every_slot();
        for (const std::string& k : kinds) eng::create(*kind(k), 0, 0);
        eng::world().step();
        EXPECT_EQ(visible_slots(), c.visible);
        EXPECT_EQ(eng::first<BG_grid>()->alpha, c.alpha);
        for (int s : c.visible) expect_shown_look(s);
        if (std::string(c.name) == "intro") expect_shown_look(0);
    }
}

}  // namespace
