// The texts in both languages, the pages a level's opening dialog shows for
// each input, the language requests and the gain formulas.
#include <map>
#include <set>
#include <string_view>
#include <type_traits>

#include "core/text_table.h"
#include "core/texts.h"
#include "core_test_game.h"
#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"

using cubo_test::CoreGame;

namespace {
// The paragraph separator is one character but three bytes in UTF-8, so ends_ps below compares a
// suffix of kPs.size() bytes, not a single char.
const std::string kPs = "\u2029";
const std::string kNa = "NÃO DISPONÍVEL";
}  // namespace

// Every text field of CoreData has one array of the table, under its own
// name and bound to that field, and every array has as many entries in
// Portuguese as in English: a screen that reads entry k finds it in both.
TEST(CoreTexts, EveryTextFieldHasOneArrayWithItsEntriesInBothLanguages) {
    CoreData scratch;
    std::map<std::string, const core::Texts*> fields;
    // The visitor is called with fields of several types. The constexpr test drops the non-text
    // ones at compile time, since their addresses could not be stored in this map.
    scratch.each_field([&](std::string_view name, auto& field, const core::Saved&, auto) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, core::Texts>)
            fields.emplace(std::string(name), &field);
    });
    std::set<std::string> seen;
    for (const core::TextArray& t : core::text_table()) {
        SCOPED_TRACE(t.name);
        EXPECT_TRUE(seen.insert(t.name).second) << "a second array";
        const auto f = fields.find(t.name);
        // The iterator is dereferenced on the next line, so an unknown name must end the test
        // here.
        ASSERT_NE(f, fields.end()) << "no CoreData field of this name";
        // t.field is a pointer to member. Applied to scratch it must give the address recorded
        // under the same name, so an array named pause_dlg but bound to score_dlg_btns fails.
        EXPECT_EQ(&(scratch.*t.field), f->second) << "bound to another field";
        EXPECT_FALSE(t.en.empty());
        EXPECT_EQ(t.pt.size(), t.en.size());
    }
    // By now each name seen is distinct and belongs to a field, so equal counts mean that no text
    // field was left out.
    EXPECT_EQ(seen.size(), fields.size()) << "a text field without its array";
}

TEST(CoreTexts, LevelLinesFollowTheirRules) {
    // Entries that end with the paragraph separator, and nothing else does.
    const std::set<std::string> ps_en = {"A_lvl_24_dialog_input/2", "A_lvl_24_dialog_input/3",
                                         "A_lvl_24_dialog_input/4", "A_lvl_31_dialog_input/0",
                                         "A_lvl_36_dialog_input/3", "A_lvl_36_dialog_input/4",
                                         "A_lvl_51_dialog_input/2"};
    const std::set<std::string> ps_pt = {"A_lvl_24_dialog_input/2"};
    // Both sets are gathered over the whole table and compared at the end, so a missing separator
    // fails as well as an extra one.
    std::set<std::string> got_en, got_pt;
    auto ends_ps = [&](const std::string& s) {
        // The length is tested first because the sizes are unsigned: for a shorter string the
        // subtraction would wrap to a huge position.
        return s.size() >= kPs.size() && s.compare(s.size() - kPs.size(), kPs.size(), kPs) == 0;
    };
    for (const auto& t : core::text_table()) {
        const std::string name = t.name;
        // The English size bounds the reads of both languages, which relies on the equal lengths
        // that the test above checks.
        for (size_t i = 0; i < t.en.size(); ++i) {
            if (ends_ps(t.en[i])) got_en.insert(name + "/" + std::to_string(i));
            if (ends_ps(t.pt[i])) got_pt.insert(name + "/" + std::to_string(i));
        }
        if (name.find("_dialog_input") == std::string::npos) continue;
        const int h = t.hint_start;
        for (size_t i = 0; i < t.pt.size(); ++i) {
            // A negative hint_start means the array has no hints. Otherwise three entries in a row
            // are hints, one per platform: level 1 of mode 1 has them at 2, 3 and 4 for platforms
            // 0, 1 and 2.
            const bool hint = h >= 0 && static_cast<int>(i) >= h && static_cast<int>(i) < h + 3;
            // The third hint of these two levels has no text after the marker, so it must equal
            // the marker alone.
            const bool bare_touch = hint && static_cast<int>(i) == h + 2 &&
                                    (name == "A_lvl_24_dialog_input" || name == "A_lvl_36_dialog_input");
            const std::string& p = t.pt[i];
            if (hint && !bare_touch)
                EXPECT_EQ(p.rfind(kNa + " - ", 0), 0u) << name << " " << i << ": " << p;
            else
                EXPECT_EQ(p, kNa) << name << " " << i;
        }
        // Index 7 is the last digit of the level number, so this picks A levels 10, 20, 30 and so
        // on, but not A_lvl_01, whose zero is at index 6.
        const bool special = name.size() > 8 && name[0] == 'A' && name[7] == '0';
        for (const auto& e : t.en) {
            EXPECT_FALSE(e.empty()) << name;
            if (special) EXPECT_EQ(e, "...n/a...") << name;
            else EXPECT_NE(e, "...") << name;
        }
    }
    EXPECT_EQ(got_en, ps_en);
    EXPECT_EQ(got_pt, ps_pt);
    const auto& a24 = *std::find_if(core::text_table().begin(), core::text_table().end(),
                                    [](const core::TextArray& t) {
                                        return std::string(t.name) == "A_lvl_24_dialog_input";
                                    });
    // This entry has a space before n/a, unlike the text of the round-numbered levels, and ends
    // with the separator.
    EXPECT_EQ(a24.en[4], "... n/a..." + kPs);
}

// The opening dialog is a two-row box in font 6 that stands in a 320-px level
// room and wraps at 0.95 of its width; a page that needs a third row runs out
// of the box. 300 px leaves the box a margin inside the room.
TEST_F(CoreGame, EveryLevelPageFitsTheTwoRowsOfTheOpeningDialog) {
    boot();
    eng::draw::set_font(6);
    // Measuring uses the font set just above. The limit of 2.5 rows lies between two and three, so
    // small differences in line spacing don't matter while a third row still fails.
    const double row = eng::draw::text_height("Ag");
    ASSERT_GT(row, 0);
    // This gives 285 px, narrower than the 304 px that the full 320 would allow.
    const double wrap = 0.95 * 300;
    for (const auto& t : core::text_table()) {
        if (std::string(t.name).find("_dialog_input") == std::string::npos) continue;
        for (const auto* lang : {&t.en, &t.pt})
            for (const auto& page : *lang)
                EXPECT_LT(eng::draw::text_height_ext(page, -1, wrap), 2.5 * row)
                    << t.name << ": " << page;
    }
}

TEST_F(CoreGame, OpeningDialogShowsTheHintOfTheBuildsInput) {
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    struct Case {
        double platform, mode, level;
        std::vector<int> entries;  // which entries are shown, in order
    };
    // With hints, the page shown is the first hint plus the platform number: level 36 starts them
    // at 3, so platform 1 shows entry 4 and skips 3 and 5. Levels 10 and 59 have none and show all
    // five entries. The cases with an empty list name a level or mode without a dialog, or a
    // number far out of range, and must give no pages.
    const Case cases[] = {
        {1, 1, 1, {0, 1, 3}}, {0, 1, 1, {0, 1, 2}}, {2, 1, 1, {0, 1, 4}},
        {0, 1, 36, {0, 1, 2, 3, 6, 7}}, {1, 1, 36, {0, 1, 2, 4, 6, 7}},
        {2, 1, 24, {0, 1, 4}}, {1, 1, 4, {0, 2}}, {2, 2, 1, {0, 3}}, {0, 2, 4, {0, 1}},
        {1, 1, 59, {0, 1, 2, 3, 4}}, {1, 1, 10, {0, 1, 2, 3, 4}},
        {1, 1, 2, {}}, {1, 2, 2, {}}, {1, 1, 0, {}}, {1, 1, 1e300, {}}, {1, 3, 1, {}},
    };
    for (const Case& k : cases) {
        c.Game_Platform = k.platform;
        const auto pages = core::level_dialog_pages(c, k.mode, k.level);
        // The pointer is only followed for the entries listed, so cases that expect no pages never
        // dereference it.
        const auto* all = core::level_dialog_input(c, k.mode, k.level);
        std::vector<std::string> want;
        for (int i : k.entries) want.push_back(all->at(static_cast<size_t>(i)));
        EXPECT_EQ(pages, want) << "platform " << k.platform << " mode " << k.mode << " level "
                               << k.level;
    }
    c.Game_Platform = 2;
    EXPECT_EQ(core::level_dialog_pages(c, 1, 24).back(), "... n/a..." + kPs);
}

TEST_F(CoreGame, LanguageRequestClampsAndRefillsInTheNextBeginStep) {
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    // The language is held to 0 or 1: 2 becomes 1 and -1 becomes 0. The clamped number is also
    // written back to the field.
    const std::tuple<double, double, std::string, std::string> cases[] = {
        {1, 1, "PT", "nível terminado"}, {2, 1, "PT", "nível terminado"},
        {-1, 0, "ENG", "stage clear"}, {0, 0, "ENG", "stage clear"}};
    for (const auto& [set, want, code, title] : cases) {
        c.language = set;
        c.update_language = 1;
        cubo_test::steps(1);
        EXPECT_EQ(c.language, want) << set;
        EXPECT_EQ(c.language_code, code) << set;
        EXPECT_EQ(c.score_dlg_title, std::vector<std::string>{title}) << set;
        EXPECT_EQ(c.update_language, 0);
    }
    // Without the request nothing is refilled.
    c.language = 1;
    // The field says 1 but the code stays ENG, so setting language alone is not enough;
    // update_language has to be raised too.
    cubo_test::steps(1);
    EXPECT_EQ(c.language_code, "ENG");
    c.update_language = 1;
    cubo_test::steps(1);
    EXPECT_EQ(c.A_lvl_01_dialog_input[0], kNa);
    EXPECT_EQ(c.opt_language_value_dlg, (std::vector<std::string>{"english", "português"}));
    EXPECT_EQ(c.intro_DAR_dialog, std::vector<std::string>{"DARVEL TELBO"});
}

TEST_F(CoreGame, VolumeRequestSetsTheGainsOfTheFormulas) {
    boot();
    cubo_test::steps(1);
    CoreData& c = core();
    struct Case {
        double sfx, music;
    };
    // 0 and 10 are the ends of the range. The unequal pair 3 and 7 shows that effects and music
    // each follow their own volume.
    for (const Case k : {Case{0, 0}, Case{10, 10}, Case{3, 7}}) {
        c.sfx_volume = k.sfx;
        c.music_volume = k.music;
        c.update_volumes = 1;
        cubo_test::steps(1);
        EXPECT_EQ(c.update_volumes, 0);
        // The factors are gains per volume step: at 3 the laser shot gets 0.00675 * 3 = 0.02025.
        const std::pair<const char*, double> fx[] = {
            {"snd_select", 0.0175}, {"snd_no_select", 0.025}, {"snd_other_select", 0.025},
            {"snd_slide", 0.1}, {"snd_laser_shot", 0.00675}, {"snd_explosion", 0.00275}};
        for (const auto& [name, f] : fx)
            EXPECT_DOUBLE_EQ(eng::audio::gain(eng::assets::sound(name)), f * k.sfx) << name;
        EXPECT_DOUBLE_EQ(c.vol_snd_laser_shot, 0.00675 * k.sfx);
        // For music the fields of the store are checked, not the gain of a playing sound. At
        // volume 7 they hold 0.7.
        for (double g : {c.vol_music_title_screen, c.vol_music_main_menu, c.vol_music_world_01,
                         c.vol_music_world_04, c.vol_music_world_07})
            EXPECT_DOUBLE_EQ(g, 0.1 * k.music);
    }
}
