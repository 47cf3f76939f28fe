#include "core/core_data.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/requests.h"
#include "core/save_file.h"
#include "core/texts.h"
#include "engine/files.h"
#include "engine/runner.h"
#include "engine/world.h"

ENGINE_KIND(CoreData, eng::Instance)

namespace {

// The build's input: 1 (gamepads) unless the run asks for another with
// --platform. A value that is not 0, 1 or 2 keeps the build's.
double build_platform() {
    const std::string v = eng::run_flag("--platform");
    if (v.empty()) return 1;
    if (v == "0" || v == "1" || v == "2") return std::atof(v.c_str());
    std::fprintf(stderr, "cubo: --platform %s is not 0, 1 or 2; using 1\n", v.c_str());
    return 1;
}

void fill_records(std::vector<std::vector<double>>& stars, std::vector<double>& timer,
                  std::vector<double>& tries, std::vector<double>& moves,
                  std::vector<double>& shots, std::vector<double>& blocks, int levels) {
    const size_t n = static_cast<size_t>(levels) + 1;
    stars.assign(n, std::vector<double>(CoreData::kStars, 0.0));
    timer.assign(n, 0.0);
    tries.assign(n, 0.0);
    moves.assign(n, CoreData::kNoBest);
    shots.assign(n, CoreData::kNoBest);
    blocks.assign(n, CoreData::kNoBestBlocks);
}

}  // namespace

void CoreData::set_creation_values() {
    // Build settings.
    Version_QZ = 1;
    HD = 1;
    Debug = 0;
    Activate_Perspective_Rules = 0;
    activate_debug_mode_variable = 0;
    Game_Platform = build_platform();
    MODE = 1;
    // Player settings and requests.
    music_volume = 10;
    sfx_volume = 10;
    update_volumes = 0;
    screen_shake_ON = 1;
    update_language = 1;
    language = 0;
    language_code = "ENG";
    number_of_translations = 1;
    // Gains are computed, not applied: no sound is touched at creation.
    core::compute_gains(*this);
    core::set_text_placeholders(*this);
    save_order = 0;
    // MODE 1 progress and records.
    max_number_worlds = 7;
    world_size = 10;
    current_world = 1;
    max_number_levels = 63;
    number_levels_unlocked = 1;
    current_level = 0;
    last_level_played = 1;
    number_of_stars_per_level = 3;
    time_played = 0;
    fill_records(level_stars_2d_array_data, level_timer_array_data, level_tries_array_data,
                 level_moves_array_data, level_shots_array_data,
                 level_blocks_destroyed_array_data, kLevels);
    special_level_achievement_system = 1;
    cutscenes_played.assign(8, 0.0);
    title_screen_number_of_option = 3;
    // MODE 2 progress and records.
    max_number_worlds_mb = 3;
    world_size_mb = 10;
    current_world_mb = 1;
    max_number_levels_mb = 23;
    number_levels_unlocked_mb = 1;
    current_level_mb = 0;
    last_level_played_mb = 1;
    fill_records(level_stars_2d_array_data_mb, level_timer_array_data_mb,
                 level_tries_array_data_mb, level_moves_array_data_mb,
                 level_shots_array_data_mb, level_blocks_destroyed_array_data_mb, kLevelsMb);
    level_intro_dialog_read = 0;
    message_box_display = 0;
    sound_off_on = 1;
}

void CoreData::on_create() {
    // There is only ever one store; a room entered again does not make a second.
    if (eng::another_exists<CoreData>(this)) {
        eng::destroy(this);
        return;
    }
    persistent = true;
    core::clear_erase_pending();
    set_creation_values();
    if (eng::files::exists(kSaveFileName)) eng::create<load_game_request>(x, y);
    alpha = 0;
}

void CoreData::on_begin_step() {
    if (update_volumes == 1) core::serve_volumes(*this);
    if (update_language == 1) core::serve_language(*this);
}

void CoreData::on_step() { time_played += 1; }

void CoreData::on_room_start() {
    if (save_order == 1) {
        eng::create<save_game_request>(x, y);
        save_order = 0;
    }
}

void CoreData::describe(eng::FieldVisitor& f) {
    f("Game_Platform", Game_Platform);
    f("MODE", MODE);
    f("Version_QZ", Version_QZ);
    f("HD", HD);
    f("Activate_Perspective_Rules", Activate_Perspective_Rules);
    f("special_level_achievement_system", special_level_achievement_system);
    f("title_screen_number_of_option", title_screen_number_of_option);
    f("number_of_translations", number_of_translations);
    f("max_number_worlds", max_number_worlds);
    f("world_size", world_size);
    f("max_number_levels", max_number_levels);
    f("number_of_stars_per_level", number_of_stars_per_level);
    f("max_number_worlds_mb", max_number_worlds_mb);
    f("world_size_mb", world_size_mb);
    f("max_number_levels_mb", max_number_levels_mb);

    f("music_volume", music_volume);
    f("sfx_volume", sfx_volume);
    f("screen_shake_ON", screen_shake_ON);
    f("language", language);
    f("language_code", language_code);
    f("sound_off_on", sound_off_on);

    f("update_volumes", update_volumes);
    f("update_language", update_language);
    f("save_order", save_order);

    f("vol_snd_select", vol_snd_select);
    f("vol_snd_no_select", vol_snd_no_select);
    f("vol_snd_other_select", vol_snd_other_select);
    f("vol_snd_slide", vol_snd_slide);
    f("vol_snd_laser_shot", vol_snd_laser_shot);
    f("vol_snd_explosion", vol_snd_explosion);
    f("vol_music_title_screen", vol_music_title_screen);
    f("vol_music_main_menu", vol_music_main_menu);
    f("vol_music_world_01", vol_music_world_01);
    f("vol_music_world_02", vol_music_world_02);
    f("vol_music_world_03", vol_music_world_03);
    f("vol_music_world_04", vol_music_world_04);
    f("vol_music_world_05", vol_music_world_05);
    f("vol_music_world_06", vol_music_world_06);
    f("vol_music_world_07", vol_music_world_07);

    f("time_played", time_played);
    f("level_intro_dialog_read", level_intro_dialog_read);
    f("message_box_display", message_box_display);
    f("cutscenes_played", cutscenes_played);
    f("current_world", current_world);
    f("number_levels_unlocked", number_levels_unlocked);
    f("current_level", current_level);
    f("last_level_played", last_level_played);
    f("current_world_mb", current_world_mb);
    f("number_levels_unlocked_mb", number_levels_unlocked_mb);
    f("current_level_mb", current_level_mb);
    f("last_level_played_mb", last_level_played_mb);

    f("level_stars_2d_array_data", level_stars_2d_array_data);
    f("level_timer_array_data", level_timer_array_data);
    f("level_tries_array_data", level_tries_array_data);
    f("level_moves_array_data", level_moves_array_data);
    f("level_shots_array_data", level_shots_array_data);
    f("level_blocks_destroyed_array_data", level_blocks_destroyed_array_data);
    f("level_stars_2d_array_data_mb", level_stars_2d_array_data_mb);
    f("level_timer_array_data_mb", level_timer_array_data_mb);
    f("level_tries_array_data_mb", level_tries_array_data_mb);
    f("level_moves_array_data_mb", level_moves_array_data_mb);
    f("level_shots_array_data_mb", level_shots_array_data_mb);
    f("level_blocks_destroyed_array_data_mb", level_blocks_destroyed_array_data_mb);

    f("intro_DAR_dialog", intro_DAR_dialog);
    f("intro_presents_dialog", intro_presents_dialog);
    f("menu_back_btn_dialog", menu_back_btn_dialog);
    f("menu_record_dlg", menu_record_dlg);
    f("menu_level_unlocked_dlg", menu_level_unlocked_dlg);
    f("pause_dlg", pause_dlg);
    f("score_dlg_title", score_dlg_title);
    f("score_dlg_btns", score_dlg_btns);
    f("opt_music_dlg", opt_music_dlg);
    f("opt_sfx_dlg", opt_sfx_dlg);
    f("opt_screen_shake_dlg", opt_screen_shake_dlg);
    f("opt_screen_shake_value_dlg", opt_screen_shake_value_dlg);
    f("opt_language_dlg", opt_language_dlg);
    f("opt_language_value_dlg", opt_language_value_dlg);
    f("opt_data_dlg", opt_data_dlg);
    f("opt_data_value_dlg", opt_data_value_dlg);
    f("opt_data_value_question_dlg", opt_data_value_question_dlg);
    f("opt_data_value_confirmation_dlg", opt_data_value_confirmation_dlg);

    f("A_lvl_01_dialog_input", A_lvl_01_dialog_input);
    f("A_lvl_04_dialog_input", A_lvl_04_dialog_input);
    f("A_lvl_07_dialog_input", A_lvl_07_dialog_input);
    f("A_lvl_09_dialog_input", A_lvl_09_dialog_input);
    f("A_lvl_10_dialog_input", A_lvl_10_dialog_input);
    f("A_lvl_11_dialog_input", A_lvl_11_dialog_input);
    f("A_lvl_13_dialog_input", A_lvl_13_dialog_input);
    f("A_lvl_16_dialog_input", A_lvl_16_dialog_input);
    f("A_lvl_19_dialog_input", A_lvl_19_dialog_input);
    f("A_lvl_20_dialog_input", A_lvl_20_dialog_input);
    f("A_lvl_21_dialog_input", A_lvl_21_dialog_input);
    f("A_lvl_24_dialog_input", A_lvl_24_dialog_input);
    f("A_lvl_26_dialog_input", A_lvl_26_dialog_input);
    f("A_lvl_29_dialog_input", A_lvl_29_dialog_input);
    f("A_lvl_30_dialog_input", A_lvl_30_dialog_input);
    f("A_lvl_31_dialog_input", A_lvl_31_dialog_input);
    f("A_lvl_32_dialog_input", A_lvl_32_dialog_input);
    f("A_lvl_33_dialog_input", A_lvl_33_dialog_input);
    f("A_lvl_36_dialog_input", A_lvl_36_dialog_input);
    f("A_lvl_39_dialog_input", A_lvl_39_dialog_input);
    f("A_lvl_40_dialog_input", A_lvl_40_dialog_input);
    f("A_lvl_41_dialog_input", A_lvl_41_dialog_input);
    f("A_lvl_43_dialog_input", A_lvl_43_dialog_input);
    f("A_lvl_46_dialog_input", A_lvl_46_dialog_input);
    f("A_lvl_49_dialog_input", A_lvl_49_dialog_input);
    f("A_lvl_50_dialog_input", A_lvl_50_dialog_input);
    f("A_lvl_51_dialog_input", A_lvl_51_dialog_input);
    f("A_lvl_59_dialog_input", A_lvl_59_dialog_input);
    f("A_lvl_60_dialog_input", A_lvl_60_dialog_input);
    f("B_lvl_01_dialog_input", B_lvl_01_dialog_input);
    f("B_lvl_04_dialog_input", B_lvl_04_dialog_input);

    f("Debug", Debug);
    f("activate_debug_mode_variable", activate_debug_mode_variable);
}
