/*
 * Logs the state of the display, window and view once, and resizes the window on request.
 * on_create clears both flags and sets the scale to 2; on_step does the rest, with each flag
 * deciding whether its half runs. display_facts keeps nothing and reads the engine afresh at each
 * call.
 */
#include "core/screen_resizing.h"

#include "core/checked.h"
#include "core/rules.h"
#include "engine/io/files.h"
#include "engine/run/window.h"
#include "engine/world/world.h"

ENGINE_KIND(screen_resizing, eng::Instance)

namespace {

std::string by(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::vector<std::string> display_facts() {
    namespace win = eng::window;
    const eng::View& v = eng::world().view();
    std::vector<std::string> lines;
    if (const std::string o = win::orientation(); !o.empty()) lines.push_back(o);
    lines.push_back(by(win::display_width(), win::display_height()));
    lines.push_back(win::fullscreen() ? "Fullscreen is ON" : "Fullscreen is OFF");
    lines.push_back("Game Resolution " + by(win::window_width(), win::window_height()));
    lines.push_back("Game View " + by(core::whole_or<int>(v.w, 0), core::whole_or<int>(v.h, 0)));
    lines.push_back("Game View Port " + by(v.port_w, v.port_h));
    return lines;
}

void screen_resizing::on_create() {
    alpha = 0;
    do_once = 0;
    game_resolution = 2;
    game_screen_resize = 0;
}

void screen_resizing::on_step() {
    if (do_once == 0) {
        // Logged before the resize below, so a request pending in the first step does not show in
        // these lines.
        for (const std::string& line : display_facts()) eng::log(line);
        do_once = 1;
    }
    if (game_screen_resize == 1) {
        // A scale that gives no size (0, negative, past any window) leaves
        // the window as it is.
        const int w = core::whole_or<int>(rules::base_width * game_resolution, 0);
        const int h = core::whole_or<int>(rules::base_height * game_resolution, 0);
        if (w > 0 && h > 0) eng::window::set_size(w, h);
        // Cleared even when the size was refused, so a bad scale is tried once and not at every
        // step; another attempt needs the flag set again.
        game_screen_resize = 0;
    }
}

void screen_resizing::describe(eng::FieldVisitor& f) {
    f("do_once", do_once);
    f("game_resolution", game_resolution);
    f("game_screen_resize", game_screen_resize);
}
