#pragma once
// The level select in the real game, booted headless on the keyboard
// platform: opened on chosen progress, with helpers to find its pieces and to
// hear which of its sounds an act played.
#include <functional>
#include <string>

#include "engine/assets/audio.h"
#include "flow_fixture.h"
#include "levelselect/level_icon.h"
#include "levelselect/level_select.h"
#include "levelselect/record_dialog.h"
#include "levelselect/world_arrows.h"
#include "levelselect/world_picture.h"

namespace cubo_test {

class MenuGame : public FlowGame {
protected:
    // A first step fills CoreData's texts, as the intro does before the menus.
    void SetUp() override {
        FlowGame::SetUp();
        steps(1);
    }

    // Opens `Menu` on the given progress of the game `mode` and waits out the
    // opening block of the direction keys.
    void open(double world, double last_played, double unlocked, double mode = 1) {
        CoreData& c = core();
        c.MODE = mode;
        if (mode == 2) {
            c.current_world_mb = world;
            c.last_level_played_mb = last_played;
            c.number_levels_unlocked_mb = unlocked;
        } else {
            c.current_world = world;
            c.last_level_played = last_played;
            c.number_levels_unlocked = unlocked;
        }
        enter("Menu");
        steps(15);
    }

    level_select& menu() { return *eng::first<level_select>(); }
    record_dialog& panel() { return *eng::first<record_dialog>(); }

    // The standing (not sliding out) icon of `level`, or nullptr.
    static level_icon* icon(double level) {
        level_icon* found = nullptr;
        eng::for_each<level_icon>([&](level_icon& i) {
            if (i.world_level_number == level && i.animation_on_off != -1) found = &i;
        });
        return found;
    }
    static world_arrow* arrow(const char* kind) { return first_of<world_arrow>(kind); }
    static world_picture* picture(const char* kind) { return first_of<world_picture>(kind); }

    // Which of the level select's sounds `act` played ("none" for none).
    static std::string sound_of(const std::function<void()>& act) {
        static const char* const kSounds[] = {"snd_select", "snd_other_select", "snd_no_select", "snd_slide"};
        for (const char* s : kSounds) eng::audio::stop(eng::assets::sound(s));
        act();
        std::string heard;
        for (const char* s : kSounds)
            if (eng::audio::is_playing(eng::assets::sound(s))) heard += heard.empty() ? s : std::string("+") + s;
        return heard.empty() ? "none" : heard;
    }

    // A key tapped and the step after it, so that the next tap is a new press.
    static void press(eng::Key k) {
        tap(k);
        steps(3);
    }
};

}  // namespace cubo_test
