#pragma once
// Every field of CoreData, each stated once, in one table: its name, its type,
// its creation value and what the save file does with it. CoreData's members,
// its creation, its field list (the dump and room settings) and the save
// file's writer and reader are all made from these rows, so a field added here
// reaches all of them and cannot be forgotten by one.
//
// A row is  F(name, type, creation value, save)  with `save` one of:
//   core::unsaved                          the field lives for the run only;
//   core::saved(place, "key")              one key of "CoreData_Values";
//   core::saved(place, "key", absent)      ... and a file lacking the key loads
//                                          `absent` rather than the creation value;
//   core::saved_list(place, "pre", "post", n)   entries 0..n-1, keys pre<K>post;
//   G.saved(k, "key"), G.per_level(...)    keys of a game's own section (below).
// `place` is the key's place in the file's order of access. The table itself
// runs in the order of the field list.
//
// The fields the two games have each (their sizes, progress and per-level
// records) are one table of a game, CUBO_GAME_*, used for MODE 1 with no suffix
// and for MODE 2 with the suffix _mb.
#include <optional>
#include <string>
#include <vector>

#include "core/rules.h"

namespace core {

using Records = std::vector<double>;             // one entry a level, or a world
using Stars = std::vector<std::vector<double>>;  // [level][star]
using Texts = std::vector<std::string>;

inline constexpr int kStars = 3;                         // stars of a level
inline constexpr double kNoBest = 100000000000000.0;     // best moves and shots: none yet
inline constexpr double kNoBestBlocks = 1000.0;          // best blocks destroyed: none yet

// What the save file does with a field. A key is prefix, then the entry's
// index (and, for stars, the star's digit), then postfix and the game's suffix;
// a single key has no index.
struct Saved {
    int place = 0;  // 0: not saved
    const char* section = nullptr;
    const char* prefix = "";
    const char* postfix = "";
    const char* suffix = "";
    int entries = 0;               // 0: a single key; else entries 0..entries-1
    std::optional<double> absent;  // loaded for a missing key; else the creation value

    bool is_saved() const { return place != 0; }
};

inline constexpr const char* kMainSection = "CoreData_Values";

inline const Saved unsaved{};
inline Saved saved(int place, const char* key, std::optional<double> absent = {}) {
    return {place, kMainSection, key, "", "", 0, absent};
}
inline Saved saved_list(int place, const char* prefix, const char* postfix, int entries) {
    return {place, kMainSection, prefix, postfix, "", entries, {}};
}

// One of the two games: what its twin fields differ in.
struct Game {
    const char* suffix;   // of the twin fields' save keys (and names)
    const char* section;  // of the save file
    int levels;           // levels 1..levels; index 0 belongs to no level
    int progress_place;   // place of its first progress key
    int records_place;    // place of its per-level keys, walked level by level

    int worlds() const { return rules::worlds(levels); }
    Records records(double none_yet) const { return Records(static_cast<size_t>(levels) + 1, none_yet); }
    Stars stars() const { return Stars(static_cast<size_t>(levels) + 1, Records(kStars, 0.0)); }

    // The k-th progress key of the game: key + suffix.
    Saved saved(int k, const char* key) const {
        return {progress_place + k, section, key, "", suffix, 0, {}};
    }
    // One key a level index, 0..levels.
    Saved per_level(const char* prefix, const char* postfix,
                    std::optional<double> absent = {}) const {
        return {records_place, section, prefix, postfix, suffix, levels + 1, absent};
    }
};

inline const Game main_game{"", kMainSection, rules::main_game_levels, 8, 22};
inline const Game second_game{"_mb", "CoreData_Values_mb", rules::second_game_levels, 18, 21};

}  // namespace core

// --- one game's fields: S is the name suffix, G the game ---

#define CUBO_GAME_SIZES(F, S, G)                                                                  \
    F(max_number_worlds##S, double, G.worlds(), core::unsaved)                                    \
    F(world_size##S, double, rules::levels_per_world, core::unsaved)                              \
    F(max_number_levels##S, double, G.levels, core::unsaved)

// `current_world` is also the world of the level in play; `current_level` is
// 0 until a level is chosen in the run.
#define CUBO_GAME_PROGRESS(F, S, G)                                                               \
    F(current_world##S, double, 1, G.saved(1, "current_world"))                                   \
    F(number_levels_unlocked##S, double, 1, G.saved(0, "number_levels_unlocked"))                 \
    F(current_level##S, double, 0, core::unsaved)                                                 \
    F(last_level_played##S, double, 1, G.saved(2, "last_level_played"))

// Index = level number. A file lacking a best record loads 0, not "none yet".
#define CUBO_GAME_RECORDS(F, S, G)                                                                \
    F(level_stars_2d_array_data##S, core::Stars, G.stars(),                                       \
      G.per_level("level_stars_data", ""))                                                        \
    F(level_timer_array_data##S, core::Records, G.records(0), G.per_level("level", "timer"))      \
    F(level_tries_array_data##S, core::Records, G.records(0), G.per_level("level", "tries"))      \
    F(level_moves_array_data##S, core::Records, G.records(core::kNoBest),                         \
      G.per_level("level", "moves", 0))                                                           \
    F(level_shots_array_data##S, core::Records, G.records(core::kNoBest),                         \
      G.per_level("level", "shots", 0))                                                           \
    F(level_blocks_destroyed_array_data##S, core::Records, G.records(core::kNoBestBlocks),        \
      G.per_level("level", "blocks_destroyed", 0))

// --- every field of CoreData ---

#define CUBO_CORE_FIELDS(F)                                                                       \
    /* build settings and constants: set in the creation, never saved */                          \
    F(Game_Platform, double, static_cast<double>(rules::default_platform), core::unsaved)         \
    F(MODE, double, 1, core::unsaved) /* 1 the main game, 2 the second (the _mb fields) */        \
    F(Version_QZ, double, 1, core::unsaved) /* starting view mode of the level objects */         \
    F(HD, double, 1, core::unsaved) /* current view mode: 0 classic, 1 flat HD, 2 2.5D */         \
    F(Activate_Perspective_Rules, double, 0, core::unsaved)                                       \
    F(special_level_achievement_system, double, 1, core::unsaved)                                 \
    F(title_screen_number_of_option, double, 3, core::unsaved)                                    \
    F(number_of_translations, double, 1, core::unsaved)                                           \
    CUBO_GAME_SIZES(F, , core::main_game)                                                         \
    F(number_of_stars_per_level, double, core::kStars, core::unsaved)                             \
    CUBO_GAME_SIZES(F, _mb, core::second_game)                                                    \
                                                                                                  \
    /* the player's settings */                                                                   \
    F(music_volume, double, 10, core::saved(1, "music_volume"))                                   \
    F(sfx_volume, double, 10, core::saved(2, "sfx_volume"))                                       \
    F(screen_shake_ON, double, 1, core::saved(3, "screen_shake"))                                 \
    F(language, double, 0, core::saved(4, "language")) /* 0 English, 1 Portuguese */              \
    F(language_code, std::string, "ENG", core::saved(5, "language_code"))                         \
    F(sound_off_on, double, 1, core::saved(7, "sound_off_on", 0))                                 \
                                                                                                  \
    /* request flags, served by CoreData itself */                                                \
    F(update_volumes, double, 0, core::unsaved)                                                   \
    F(update_language, double, 1, core::unsaved)                                                  \
    F(save_order, double, 0, core::unsaved)                                                       \
                                                                                                  \
    /* gains, made from the volumes in the creation and at every change */                        \
    F(vol_snd_select, double, 0, core::unsaved)                                                   \
    F(vol_snd_no_select, double, 0, core::unsaved)                                                \
    F(vol_snd_other_select, double, 0, core::unsaved)                                             \
    F(vol_snd_slide, double, 0, core::unsaved)                                                    \
    F(vol_snd_laser_shot, double, 0, core::unsaved)                                               \
    F(vol_snd_explosion, double, 0, core::unsaved)                                                \
    F(vol_music_title_screen, double, 0, core::unsaved)                                           \
    F(vol_music_main_menu, double, 0, core::unsaved)                                              \
    F(vol_music_world_01, double, 0, core::unsaved)                                               \
    F(vol_music_world_02, double, 0, core::unsaved)                                               \
    F(vol_music_world_03, double, 0, core::unsaved)                                               \
    F(vol_music_world_04, double, 0, core::unsaved)                                               \
    F(vol_music_world_05, double, 0, core::unsaved)                                               \
    F(vol_music_world_06, double, 0, core::unsaved)                                               \
    F(vol_music_world_07, double, 0, core::unsaved)                                               \
                                                                                                  \
    /* progress */                                                                                \
    F(time_played, double, 0, core::saved(6, "time_played")) /* steps, every room */              \
    F(level_intro_dialog_read, double, 0, core::unsaved)                                          \
    F(message_box_display, double, 0, core::unsaved)                                              \
    /* entry K: world K's cutscene was shown; the final one marks world 7, */                     \
    /* which is not saved */                                                                      \
    F(cutscenes_played, core::Records, core::Records(8, 0.0),                                     \
      core::saved_list(11, "cutscene_", "_played", 7))                                            \
    CUBO_GAME_PROGRESS(F, , core::main_game)                                                      \
    CUBO_GAME_PROGRESS(F, _mb, core::second_game)                                                 \
    CUBO_GAME_RECORDS(F, , core::main_game)                                                       \
    CUBO_GAME_RECORDS(F, _mb, core::second_game)                                                  \
                                                                                                  \
    /* screen texts: filled in the chosen language by the first begin step; */                    \
    /* the creation gives the placeholders of the text table */                                   \
    F(intro_DAR_dialog, core::Texts, {}, core::unsaved)                                           \
    F(intro_presents_dialog, core::Texts, {}, core::unsaved)                                      \
    F(menu_back_btn_dialog, core::Texts, {}, core::unsaved)                                       \
    F(menu_record_dlg, core::Texts, {}, core::unsaved)                                            \
    F(menu_level_unlocked_dlg, core::Texts, {}, core::unsaved)                                    \
    F(pause_dlg, core::Texts, {}, core::unsaved)                                                  \
    F(score_dlg_title, core::Texts, {}, core::unsaved)                                            \
    F(score_dlg_btns, core::Texts, {}, core::unsaved)                                             \
    F(opt_music_dlg, core::Texts, {}, core::unsaved)                                              \
    F(opt_sfx_dlg, core::Texts, {}, core::unsaved)                                                \
    F(opt_screen_shake_dlg, core::Texts, {}, core::unsaved)                                       \
    F(opt_screen_shake_value_dlg, core::Texts, {}, core::unsaved)                                 \
    F(opt_language_dlg, core::Texts, {}, core::unsaved)                                           \
    F(opt_language_value_dlg, core::Texts, {}, core::unsaved)                                     \
    F(opt_data_dlg, core::Texts, {}, core::unsaved)                                               \
    F(opt_data_value_dlg, core::Texts, {}, core::unsaved)                                         \
    F(opt_data_value_question_dlg, core::Texts, {}, core::unsaved)                                \
    F(opt_data_value_confirmation_dlg, core::Texts, {}, core::unsaved)                            \
                                                                                                  \
    /* level lines: the pages of a level's opening dialog */                                      \
    F(A_lvl_01_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_04_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_07_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_09_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_10_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_11_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_13_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_16_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_19_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_20_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_21_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_24_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_26_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_29_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_30_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_31_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_32_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_33_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_36_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_39_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_40_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_41_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_43_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_46_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_49_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_50_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_51_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_59_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(A_lvl_60_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(B_lvl_01_dialog_input, core::Texts, {}, core::unsaved)                                      \
    F(B_lvl_04_dialog_input, core::Texts, {}, core::unsaved)                                      \
                                                                                                  \
    /* debug */                                                                                   \
    F(Debug, double, 0, core::unsaved)                                                            \
    F(activate_debug_mode_variable, double, 0, core::unsaved) /* keys of the K+J+Z chord held */
