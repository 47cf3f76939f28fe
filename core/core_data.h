#pragma once
// CoreData: the one store of the game's state. A single persistent instance,
// the first of the run (it stands first in Intro_Screen), holds the build
// settings, the player's settings and the gains made from them, both games'
// progress and records, the cutscene flags, the play time, the debug mode and
// every text the screens show. Everything reads and writes these fields by name.
#include <string>
#include <vector>

#include "engine/instance.h"

class CoreData : public eng::Instance {
    ENGINE_KIND_DECL(CoreData)
public:
    // --- build settings and constants (set in the creation, never saved) ---
    double Game_Platform = 1;  // 0 keyboard and mouse, 1 gamepads, 2 touch
    double MODE = 1;           // 1 the main game, 2 the second game (fields ending in _mb)
    double Version_QZ = 1;     // starting view mode of the level objects
    double HD = 1;             // current view mode: 0 classic, 1 flat HD, 2 2.5D
    double Activate_Perspective_Rules = 0;
    double special_level_achievement_system = 1;
    double title_screen_number_of_option = 3;
    double number_of_translations = 1;
    double max_number_worlds = 7;
    double world_size = 10;
    double max_number_levels = 63;
    double number_of_stars_per_level = 3;
    double max_number_worlds_mb = 3;
    double world_size_mb = 10;
    double max_number_levels_mb = 23;

    // --- player settings (saved) ---
    double music_volume = 10;
    double sfx_volume = 10;
    double screen_shake_ON = 1;
    double language = 0;  // 0 English, 1 Portuguese
    std::string language_code = "ENG";
    double sound_off_on = 1;

    // --- request flags (served by CoreData itself) ---
    double update_volumes = 0;
    double update_language = 1;
    double save_order = 0;

    // --- gains (from the volumes; never saved) ---
    double vol_snd_select = 0;
    double vol_snd_no_select = 0;
    double vol_snd_other_select = 0;
    double vol_snd_slide = 0;
    double vol_snd_laser_shot = 0;
    double vol_snd_explosion = 0;
    double vol_music_title_screen = 0;
    double vol_music_main_menu = 0;
    double vol_music_world_01 = 0;
    double vol_music_world_02 = 0;
    double vol_music_world_03 = 0;
    double vol_music_world_04 = 0;
    double vol_music_world_05 = 0;
    double vol_music_world_06 = 0;
    double vol_music_world_07 = 0;

    // --- progress ---
    double time_played = 0;  // steps, every room
    double level_intro_dialog_read = 0;
    double message_box_display = 0;
    // Entries 0..7: the final cutscene marks world 7; only 0..6 are saved.
    std::vector<double> cutscenes_played = std::vector<double>(8, 0.0);
    double current_world = 1;
    double number_levels_unlocked = 1;
    double current_level = 0;
    double last_level_played = 1;
    double current_world_mb = 1;
    double number_levels_unlocked_mb = 1;
    double current_level_mb = 0;
    double last_level_played_mb = 1;

    // --- per-level records: index = level number, 0 belongs to no level ---
    static constexpr int kLevels = 63;    // MODE 1: indices 0..63
    static constexpr int kLevelsMb = 23;  // MODE 2: indices 0..23
    static constexpr int kStars = 3;
    static constexpr double kNoBest = 100000000000000.0;  // moves and shots: none yet
    static constexpr double kNoBestBlocks = 1000.0;       // blocks destroyed: none yet

    std::vector<std::vector<double>> level_stars_2d_array_data =
        std::vector<std::vector<double>>(kLevels + 1, std::vector<double>(kStars, 0.0));
    std::vector<double> level_timer_array_data = std::vector<double>(kLevels + 1, 0.0);
    std::vector<double> level_tries_array_data = std::vector<double>(kLevels + 1, 0.0);
    std::vector<double> level_moves_array_data = std::vector<double>(kLevels + 1, kNoBest);
    std::vector<double> level_shots_array_data = std::vector<double>(kLevels + 1, kNoBest);
    std::vector<double> level_blocks_destroyed_array_data =
        std::vector<double>(kLevels + 1, kNoBestBlocks);

    std::vector<std::vector<double>> level_stars_2d_array_data_mb =
        std::vector<std::vector<double>>(kLevelsMb + 1, std::vector<double>(kStars, 0.0));
    std::vector<double> level_timer_array_data_mb = std::vector<double>(kLevelsMb + 1, 0.0);
    std::vector<double> level_tries_array_data_mb = std::vector<double>(kLevelsMb + 1, 0.0);
    std::vector<double> level_moves_array_data_mb = std::vector<double>(kLevelsMb + 1, kNoBest);
    std::vector<double> level_shots_array_data_mb = std::vector<double>(kLevelsMb + 1, kNoBest);
    std::vector<double> level_blocks_destroyed_array_data_mb =
        std::vector<double>(kLevelsMb + 1, kNoBestBlocks);

    // --- screen texts (filled in the chosen language by the first begin step) ---
    std::vector<std::string> intro_DAR_dialog;
    std::vector<std::string> intro_presents_dialog;
    std::vector<std::string> menu_back_btn_dialog;
    std::vector<std::string> menu_record_dlg;          // empty until the first fill
    std::vector<std::string> menu_level_unlocked_dlg;  // empty until the first fill
    std::vector<std::string> pause_dlg;                // empty until the first fill
    std::vector<std::string> score_dlg_title;          // empty until the first fill
    std::vector<std::string> score_dlg_btns;           // empty until the first fill
    std::vector<std::string> opt_music_dlg;
    std::vector<std::string> opt_sfx_dlg;
    std::vector<std::string> opt_screen_shake_dlg;
    std::vector<std::string> opt_screen_shake_value_dlg;
    std::vector<std::string> opt_language_dlg;
    std::vector<std::string> opt_language_value_dlg;
    std::vector<std::string> opt_data_dlg;
    std::vector<std::string> opt_data_value_dlg;
    std::vector<std::string> opt_data_value_question_dlg;
    std::vector<std::string> opt_data_value_confirmation_dlg;

    // --- level lines: the pages of a level's opening dialog ---
    std::vector<std::string> A_lvl_01_dialog_input;
    std::vector<std::string> A_lvl_04_dialog_input;
    std::vector<std::string> A_lvl_07_dialog_input;
    std::vector<std::string> A_lvl_09_dialog_input;
    std::vector<std::string> A_lvl_10_dialog_input;
    std::vector<std::string> A_lvl_11_dialog_input;
    std::vector<std::string> A_lvl_13_dialog_input;
    std::vector<std::string> A_lvl_16_dialog_input;
    std::vector<std::string> A_lvl_19_dialog_input;
    std::vector<std::string> A_lvl_20_dialog_input;
    std::vector<std::string> A_lvl_21_dialog_input;
    std::vector<std::string> A_lvl_24_dialog_input;
    std::vector<std::string> A_lvl_26_dialog_input;
    std::vector<std::string> A_lvl_29_dialog_input;
    std::vector<std::string> A_lvl_30_dialog_input;
    std::vector<std::string> A_lvl_31_dialog_input;
    std::vector<std::string> A_lvl_32_dialog_input;
    std::vector<std::string> A_lvl_33_dialog_input;
    std::vector<std::string> A_lvl_36_dialog_input;
    std::vector<std::string> A_lvl_39_dialog_input;
    std::vector<std::string> A_lvl_40_dialog_input;
    std::vector<std::string> A_lvl_41_dialog_input;
    std::vector<std::string> A_lvl_43_dialog_input;
    std::vector<std::string> A_lvl_46_dialog_input;
    std::vector<std::string> A_lvl_49_dialog_input;
    std::vector<std::string> A_lvl_50_dialog_input;
    std::vector<std::string> A_lvl_51_dialog_input;
    std::vector<std::string> A_lvl_59_dialog_input;
    std::vector<std::string> A_lvl_60_dialog_input;
    std::vector<std::string> B_lvl_01_dialog_input;
    std::vector<std::string> B_lvl_04_dialog_input;

    // --- debug ---
    double Debug = 0;
    double activate_debug_mode_variable = 0;  // keys of the K+J+Z chord held

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_room_start() override;
    void on_draw() override {}  // draws nothing
    void describe(eng::FieldVisitor& f) override;

    // Every creation value, in the creation's order (without the load).
    void set_creation_values();
};
