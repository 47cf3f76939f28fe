#include "input/gamepad_support.h"

#include "core/rules.h"
#include "engine/io/input.h"
#include "engine/world/world.h"
#include "input/gamepad_handler.h"

ENGINE_KIND(gamepad_support, eng::Instance)

void gamepad_support::on_create() {
    // One for the whole run: the first room entered again makes no second.
    if (eng::another_exists<gamepad_support>(this)) {
        eng::destroy(this);
        return;
    }
    persistent = true;
}

void gamepad_support::on_system_event(const eng::SystemEvent& e) {
    if (e.type == eng::SystemEvent::PadDiscovered) discover(e.pad);
    else if (e.type == eng::SystemEvent::PadLost) lose(e.pad);
}

// Every handler hears which pad is going; the one that served it goes.
void gamepad_support::lose(int pad) {
    eng::for_each<gamepad_handler>([pad](gamepad_handler& h) {
        h.disconnected_controller = pad;
        if (h.controller_number == h.disconnected_controller) eng::destroy(&h);
    });
}

// A pad announced again gets a fresh handler, every latch free.
void gamepad_support::discover(int pad) {
    lose(pad);
    const eng::World& w = eng::world();
    gamepad_handler* h = eng::create<gamepad_handler>(w.room_width() / 2, w.room_height() / 2);
    h->controller_number = pad;
    eng::input::set_pad_deadzone(pad, rules::pad_dead_zone);
}
