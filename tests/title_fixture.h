#pragma once
// The real game booted headless for the intro, the title and its menus, on a
// chosen input, optionally over a save file made beforehand.
#include <functional>
#include <string>

#include "core_test_game.h"
#include "engine/assets/audio.h"
#include "title/rotating_wheel.h"
#include "title/title_screen.h"

namespace cubo_test {

class TitleGame : public CoreGame {
protected:
    void TearDown() override { options_handler::build_setting = 0; }

    // Boots on `platform`; `saved` first changes a fresh game that is then
    // saved, so the boot loads it.
    void boot_on(int platform, const std::function<void(CoreData&)>& saved = nullptr) {
        if (saved) {
            boot();
            saved(core());
            ASSERT_TRUE(save_game(kSaveFileName));
        }
        boot({{"--platform", std::to_string(platform)}});
    }

    // A fresh start of the game on `platform`: a boot the first time (or after
    // the game ended), then a restart of the whole game in the same run, which
    // is much cheaper, with the input set as --platform sets it.
    void start_on(int platform) {
        if (!booted_ || eng::world().ended()) {
            boot_on(platform);
            booted_ = true;
            return;
        }
        eng::input::reset();  // no key held, the pointer off every button
        eng::world().restart_game();
        ASSERT_EQ(eng::world().room_name(), "Intro_Screen");
        core().Game_Platform = platform;
    }

    void enter(const std::string& room) {
        ASSERT_TRUE(eng::world().goto_room(room)) << room;
        ASSERT_EQ(eng::world().room_name(), room);
    }
    // The title, run until its prompt has come (45 steps).
    PressSpace* prompt() {
        enter("Title_Screen");
        steps(45);
        return eng::first<PressSpace>();
    }
    // The options screen is reached by name; a bare room stands for it.
    void add_options_room() {
        if (!eng::world().room_exists("Options")) eng::world().add_room(room("Options"));
    }

    // Whether `act` plays the menus' move sound.
    static bool sounds(const std::function<void()>& act) {
        const eng::Sound* s = eng::assets::sound("snd_select");
        eng::audio::stop(s);
        act();
        return eng::audio::is_playing(s);
    }

    // The first live instance of the kind named `kind`, as T.
    template <class T = eng::Instance>
    static T* first_named(std::string_view kind) {
        const eng::Kind* k = eng::find_kind(kind);
        for (eng::Instance* p : eng::world().list())
            if (k && p->active() && p->is(k)) return static_cast<T*>(p);
        return nullptr;
    }

    bool booted_ = false;

    template <class F>
    static int steps_until(F done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            eng::world().step();
            if (done()) return n;
        }
        return -1;
    }
};

}  // namespace cubo_test
