#include "input/mobile_input_manager.h"

#include "core/platform_gate.h"
#include "core/rules.h"
#include "engine/world/world.h"
#include "input/steered_wall.h"
#include "level/copycat.h"
#include "level/cubo_player.h"
#include "pause/level_opening_dialog.h"
#include "scoreboard/score_board_buttons.h"
#include "scoreboard/score_board_stage_complete.h"

ENGINE_KIND(mobile_input_manager, eng::Instance)

namespace {

const eng::KindName yellow{"cubo_copycat", &copycat_body::kind};
const eng::KindName red{"cubo_inverted_copycat", &copycat_body::kind};

constexpr double kBoardTakesInputAfter = 150;  // the board's timer

// The arrow key a swipe presses, by its axis and direction.
eng::Key swipe_key(double horizontal, double h_direction, double v_direction) {
    if (horizontal == 1) return h_direction < 0 ? eng::Key::Left : eng::Key::Right;
    return v_direction < 0 ? eng::Key::Up : eng::Key::Down;
}

double sign(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

}  // namespace

void mobile_input_manager::on_create() {
    if (!on_platform(rules::Platform::touch) || eng::another_exists<mobile_input_manager>(this)) {
        eng::destroy(this);
        return;
    }
    // It lives on into the level a tap entered, where its cooldowns run out.
    persistent = true;
}

void mobile_input_manager::on_step() {
    if (allow_swiping > 0) allow_swiping -= 1;
    if (allow_shooting > 0) allow_shooting -= 1;
    if (start_timer == 1) timer += 1;
}

// Only the press and the release are read; the drag between is not.
void mobile_input_manager::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed) {
        initial_x = eng::input::mouse_x();
        initial_y = eng::input::mouse_y();
        start_timer = 1;
    } else if (e == eng::MouseEvent::GlobalLeftReleased) {
        recognise();
    }
}

void mobile_input_manager::recognise() {
    final_x = eng::input::mouse_x();
    final_y = eng::input::mouse_y();
    check_action = 1;
    classify();
    // A touch held longer than half a second is no gesture.
    if (timer > rules::gesture_steps) swipe = tap = 0;
    if (swipe == 1 && allow_swiping == 0) send_swipe();
    if (tap == 1) send_tap();
    forget_gesture();
}

// The axis by the drag's angle (the diagonals count as vertical), the way
// along it, and a swipe once the drag along that way is long enough.
void mobile_input_manager::classify() {
    angle = eng::point_direction(initial_x, initial_y, final_x, final_y);
    const bool upright = (angle >= 45 && angle <= 135) || (angle >= 225 && angle <= 315);
    horizontal = upright ? 0 : 1;
    vertical = upright ? 1 : 0;
    const double dx = final_x - initial_x, dy = final_y - initial_y;
    if (horizontal == 1) h_direction = sign(dx);
    else v_direction = sign(dy);
    const double along = horizontal == 1 ? dx * h_direction : dy * v_direction;
    const bool long_enough = (h_direction != 0 || v_direction != 0) && along >= rules::swipe_length;
    swipe = long_enough ? 1 : 0;
    tap = long_enough ? 0 : 1;
}

// The arrow key on the player cube, then on each kind of copycat.
void mobile_input_manager::send_swipe() const {
    const eng::Key k = swipe_key(horizontal, h_direction, v_direction);
    eng::for_each<cubo_player>([k](cubo_player& p) { p.on_key_press(k); });
    for (const eng::KindName* kind : {&yellow, &red})
        eng::for_each(*kind, [k](eng::Instance& c) { static_cast<copycat_body&>(c).on_key_press(k); });
}

// The shot needs the cooldown over; the text boxes and the steered wall take
// a tap as the keyboard's click or Space.
void mobile_input_manager::send_tap() {
    if (allow_shooting == 0)
        if (cubo_player* p = eng::first<cubo_player>()) p->on_mouse(eng::MouseEvent::GlobalLeftPressed);
    eng::for_each<level_opening_dialog>([](level_opening_dialog& d) { d.dialog_box_advance(); });
    eng::for_each<score_board_stage_complete>([&](score_board_stage_complete& b) {
        if (b.timer <= kBoardTakesInputAfter || b.option_selected != 0 || b.final_level()) return;
        if (auto* button = static_cast<score_board_button*>(
                eng::instance_at(final_x, final_y, &score_board_button::kind())))
            b.option_select = button->member().option;
        b.confirm();
    });
    release_steered_walls();
}

void mobile_input_manager::forget_gesture() {
    start_timer = timer = 0;
    initial_x = initial_y = final_x = final_y = 0;
    angle = horizontal = h_direction = vertical = v_direction = 0;
    swipe = tap = check_action = 0;
}

void mobile_input_manager::describe(eng::FieldVisitor& f) {
    f("start_timer", start_timer);
    f("timer", timer);
    f("initial_x", initial_x);
    f("initial_y", initial_y);
    f("final_x", final_x);
    f("final_y", final_y);
    f("angle", angle);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("h_direction", h_direction);
    f("v_direction", v_direction);
    f("swipe", swipe);
    f("tap", tap);
    f("check_action", check_action);
    f("allow_swiping", allow_swiping);
    f("allow_shooting", allow_shooting);
}
