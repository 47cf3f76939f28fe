#pragma once
// The real game booted headless and taken to the options screen the way the
// title takes it there (the title music already playing), on a chosen input,
// optionally over a save file made beforehand.
#include <functional>
#include <string>

#include "core/dialog_arrows.h"
#include "core_test_game.h"
#include "engine/assets/audio.h"
#include "engine/io/files.h"
#include "options/erase_question.h"
#include "options/option_label.h"
#include "options/option_value.h"
#include "options/options_menu_handler.h"

namespace cubo_test {

class OptionsScreen : public CoreGame {
protected:
    // Boots on `platform`; `saved` first changes a fresh game that is then
    // saved, so the boot loads it. The title runs a step (CoreData has filled
    // its texts by then), then the options screen starts.
    void open(const std::function<void(CoreData&)>& saved = nullptr, int platform = 0) {
        std::filesystem::remove(save_path());
        if (saved) {
            boot();
            saved(core());
            ASSERT_TRUE(save_game(kSaveFileName));
        }
        boot({{"--platform", std::to_string(platform)}});
        steps(1);
        ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
        steps(1);
        ASSERT_TRUE(eng::world().goto_room("Options"));
        ASSERT_NE(eng::first<options_menu_handler>(), nullptr);
    }
    // As `open`, then past the entry block: the next press is taken.
    void open_ready(const std::function<void(CoreData&)>& saved = nullptr, int platform = 0) {
        open(saved, platform);
        steps(101);
    }

    static options_menu_handler& handler() { return *eng::first<options_menu_handler>(); }
    static option_value& value(int row) {
        return *static_cast<option_value*>(eng::first(kind(kOptionRows[row - 1].value)));
    }
    static option_label& label(int row) {
        return *static_cast<option_label*>(eng::first(kind(kOptionRows[row - 1].label)));
    }
    static btn_next_arrow& next_arrow() { return *eng::first<btn_next_arrow>(); }
    static btn_previous_arrow& previous_arrow() { return *eng::first<btn_previous_arrow>(); }
    static erase_answer* answer(double which) {
        erase_answer* found = nullptr;
        for_each_answer(which, [&](erase_answer& a) { found = &a; });
        return found;
    }

    // A key tapped, then the steps of the short block it may have set: the
    // next press is taken.
    static void press(eng::Key k) {
        tap(k);
        steps(3);
    }
    static void go_to_row(int n) {
        while (handler().current_option < n) press(eng::Key::Down);
        while (handler().current_option > n) press(eng::Key::Up);
    }

    // The menu sound that `act` plays: "snd_select", "snd_no_select" or "".
    static std::string sound_of(const std::function<void()>& act) {
        const eng::Sound* yes = eng::assets::sound("snd_select");
        const eng::Sound* no = eng::assets::sound("snd_no_select");
        eng::audio::stop(yes);
        eng::audio::stop(no);
        act();
        const bool y = eng::audio::is_playing(yes), n = eng::audio::is_playing(no);
        return y && n ? "both" : y ? "snd_select" : n ? "snd_no_select" : "";
    }
    static std::string sound_of_tap(eng::Key k) {
        return sound_of([k] { tap(k); });
    }

    // A key of the saved file, or "" when the file or the key is missing.
    std::string saved_value(const char* section, const char* key) const {
        if (!save_exists()) return "";
        eng::Ini ini;
        ini.parse(read_save());
        return ini.read_string(section, key, "");
    }
    std::string saved_setting(const char* key) const { return saved_value("CoreData_Values", key); }
};

}  // namespace cubo_test
