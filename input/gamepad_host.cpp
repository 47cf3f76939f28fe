#include "input/gamepad_host.h"

#include "core/core_data.h"
#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "input/aim_cursor.h"
#include "input/host_sends.h"
#include "input/pad_reader.h"
#include "level/cubo_player.h"
#include "names/pause.h"

namespace {

constexpr gamepad_host_member kHosts[] = {
    {"gamepad_host", 0, true},   {"gamepad_hostA", 1, true}, {"gamepad_hostB", 2, true},
    {"gamepad_hostC", 3, true},  {"gamepad_hostD", 4, false}, {"gamepad_hostE", 5, false},
};

bool shots_open() {
    return core_data().number_levels_unlocked > rules::levels_open_before_shots;
}

// One step's run of the rows, for one host and its pad.
class host_step {
public:
    host_step(gamepad_host& h, const pad_reader& pad, unsigned part) : h_(h), pad_(pad), part_(part) {}

    // False when a send ended the step.
    bool run() {
        enum { all, level_only, dialog_only } mode = all;
        bool in_level = true;
        for (const host_row& r : host_program()) {
            switch (r.block) {
                case host_block::level_guard:
                    in_level = !eng::exists(names::level_opening_dialog);
                    mode = level_only;
                    continue;
                case host_block::else_branch: mode = dialog_only; continue;
                case host_block::end_level: mode = all; continue;
                default: break;
            }
            if (!(r.parts & part_)) continue;
            if ((mode == level_only && !in_level) || (mode == dialog_only && in_level)) continue;
            if (!serve(r)) return false;
        }
        return true;
    }

private:
    gamepad_host& h_;
    const pad_reader& pad_;
    unsigned part_;

    bool serve(const host_row& r) {
        switch (r.block) {
            case host_block::send: return send(r);
            case host_block::cursor_fade: cursor_fade(); return true;
            case host_block::a_shot: a_shot(); return true;
            case host_block::trigger_shots: trigger_shots(); return true;
            case host_block::aim: aim(); return true;
            default: return true;
        }
    }

    bool input_holds(const host_row& r) const {
        switch (r.input) {
            case host_input::pressed: return pad_.pressed(r.button);
            case host_input::held: return pad_.held(r.button);
            case host_input::stick: {
                // The D-pad sends from its own rows; a stick row is the stick alone.
                const direction_row& d = direction_of(r.direction);
                const double v = pad_.value(d.vertical ? pad_left_stick_y : pad_left_stick_x);
                return d.sign < 0 ? v < -rules::pad_direction : v > rules::pad_direction;
            }
        }
        return false;
    }

    // The key to every receiver (or to the first, for a row that ends the
    // step). A menu's latch is taken only when its receiver stands; a cube's
    // whenever the push holds.
    bool send(const host_row& r) {
        if (!input_holds(r)) return true;
        const eng::Kind* k = &r.receiver->get();
        const bool there = eng::exists(k) || (r.then_receiver && eng::exists(*r.then_receiver));
        double* latch = r.latch == no_latch ? nullptr : h_.latch(r.latch);
        const bool free = !latch || *latch == 0;
        if (latch && (there || r.latch_always)) *latch = direction_of(r.direction).sign;
        if (!free || !there) return true;
        if (r.ends_step) {
            perform(*eng::first(k), r);
            return false;
        }
        eng::for_each(k, [&](eng::Instance& i) { perform(i, r); });
        if (r.then_receiver) eng::for_each(*r.then_receiver, [&](eng::Instance& i) { perform(i, r); });
        return true;
    }

    static void perform(eng::Instance& i, const host_row& r) {
        if (r.as_held) i.on_key_held(r.key);
        else i.on_key_press(r.key);
    }

    // A left-stick direction, latch or not, lets the reticle go.
    void cursor_fade() {
        for (pad_direction d : {pad_direction::up, pad_direction::left, pad_direction::down, pad_direction::right}) {
            host_row probe{host_block::send, everywhere, host_input::stick};
            probe.direction = d;
            if (input_holds(probe))
                eng::for_each<gamepad_host_level_cursor>([](gamepad_host_level_cursor& c) { c.fade_out_timer = 1; });
        }
    }

    // A shot's tests, read through the first player cube; it needs the
    // reticle it aims at, but not a cube at rest.
    static const cubo_player* shooter() {
        const cubo_player* p = eng::first<cubo_player>();
        if (!p || eng::exists(names::level_opening_dialog) || !shots_open() ||
            p->shoot_walls != 1 || !eng::exists<gamepad_host_level_cursor>())
            return nullptr;
        return p;
    }

    void a_shot() {
        if (!pad_.pressed(pad_button_a)) return;
        eng::for_each<cubo_player>([](cubo_player&) {
            if (const cubo_player* p = shooter()) fire_pad_shot(*p);
        });
    }

    // Each trigger fires once a pull: its latch is read on the first host of
    // this kind and set on every one.
    void trigger_shots() {
        for (auto [trigger, field] : {std::pair{pad_l2, &pad_latches::L2_pressed}, std::pair{pad_r2, &pad_latches::R2_pressed}}) {
            if (pad_.fire_trigger(trigger)) {
                eng::for_each<cubo_player>([&, field = field](cubo_player&) {
                    const cubo_player* p = shooter();
                    const auto* first = static_cast<const gamepad_host*>(eng::first(&h_.kind_of()));
                    if (!p || !first || first->*field != 0) return;
                    fire_pad_shot(*p);
                    eng::for_each(&h_.kind_of(), [&](eng::Instance& i) { static_cast<gamepad_host&>(i).*field = 1; });
                });
            } else {
                h_.*field = 0;
            }
        }
    }

    void aim() {
        gamepad_host_level_cursor* c = eng::first<gamepad_host_level_cursor>();
        if (!c) return;
        eng::for_each<gamepad_host_level_cursor>([&](gamepad_host_level_cursor& each) { aim_with(each, pad_); });
        if (pad_.pressed(pad_button_a) || h_.L2_pressed == 1 || h_.R2_pressed == 1) show_every_cursor();
        for (pad_code d : {pad_dpad_left, pad_dpad_down, pad_dpad_right, pad_dpad_up})
            if (pad_.pressed(d))
                eng::for_each<gamepad_host_level_cursor>([](gamepad_host_level_cursor& each) { each.fade_out_timer = 1; });
    }
};

// The hosts keep the reticle while a player cube stands and shots are open.
// Only whether a player cube stands is asked, so the kind is enough.
void host_cursor_life_cycle() {
    const bool player = eng::exists(&cubo_player::kind());
    if (eng::exists<gamepad_host_level_cursor>() && !player) eng::destroy_all<gamepad_host_level_cursor>();
    if (!eng::exists<gamepad_host_level_cursor>() && player && shots_open()) {
        const eng::World& w = eng::world();
        eng::create<gamepad_host_level_cursor>(w.room_width() / 2, w.room_height() / 2);
    }
}

}  // namespace

ENGINE_FAMILY(gamepad_host, eng::Instance, kHosts)

void gamepad_host::on_create() {
    if (!member().two_halves && game_platform() == static_cast<double>(rules::Platform::keyboard_mouse)) {
        eng::destroy(this);
        return;
    }
    alpha = 0;
}

double* gamepad_host::latch(int which) {
    double* l[latch_count] = {&left_joystick_vertical_axis,           &left_joystick_horizontal_axis,
                              &blue_block_left_joystick_vertical_axis, &blue_block_left_joystick_horizontal_axis,
                              &yellow_block_left_joystick_vertical_axis, &yellow_block_left_joystick_horizontal_axis,
                              &red_block_left_joystick_vertical_axis,  &red_block_left_joystick_horizontal_axis};
    return l[which];
}

// The first four hosts run the keyboard build's half or the gamepad build's
// half; the last two one body on any build they stand on. Each half opens
// with the latch release, and only while the host's pad is plugged in.
void gamepad_host::on_step() {
    const pad_reader pad(member().pad);
    const double p = game_platform();
    unsigned part = on_body;
    if (member().two_halves)
        part = rules::is_platform(p, rules::Platform::keyboard_mouse) ? on_keyboard
               : rules::is_platform(p, rules::Platform::gamepad)      ? on_gamepad
                                                                      : 0;
    if (part && pad.connected()) {
        for (bool vertical : {true, false})
            if (pad.stick_rests(vertical))
                for (int l = vertical ? menu_v : menu_h; l < latch_count; l += 2) *latch(l) = 0;
        if (!host_step(*this, pad, part).run()) return;
    }
    host_cursor_life_cycle();
}

void gamepad_host::describe(eng::FieldVisitor& f) { describe_latches(f); }
