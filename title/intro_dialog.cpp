#include "title/intro_dialog.h"

#include <array>

#include "core/checked.h"
#include "core/dialog_styles.h"
#include "core/platform_gate.h"
#include "engine/drawing/draw.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "title/room_cover.h"

namespace {

using End = intro_dialog_member::End;

constexpr std::array<intro_dialog_member, 3> kIntroDialogs{{
    // kind                      line                               ready  speed fades  stay  close font  redraw skip   end
    {"intro_dialog_narration",  nullptr,                            120,   0.5,  false, 45,   90,   0,    false, true,  End::credits},
    {"intro_dialog_DAR",        &CoreData::intro_DAR_dialog,        0,     -1,   true,  180,  30,   5,    true,  false, End::nothing},
    {"intro_dialog_presents",   &CoreData::intro_presents_dialog,   90,    0.5,  false, 180,  30,   0,    true,  false, End::next_room},
}};

// The two parts of the sentence, typed with a pause between them: the middle
// row of spaces and the two breaks take 30 characters, 60 steps at 0.5 a step.
constexpr int kPauseSpaces = 28;
constexpr const char* kNarrationParts[][2] = {
    {"The world fell to pieces.", "One small cube set out alone."},
    {"O mundo caiu em pedaços.", "E um cubo saiu à procura."},
};

}  // namespace

ENGINE_FAMILY(intro_dialog, dialog_box, kIntroDialogs)

namespace {
const eng::KindName credit{"intro_dialog_DAR", &intro_dialog::kind};
const eng::KindName presents{"intro_dialog_presents", &intro_dialog::kind};
const eng::KindName title_cover{"fade_in_to_title_screen", &room_cover::kind};
}  // namespace

std::string intro_dialog::narration(double language) {
    // A language a hand-edited save put out of range reads the English line:
    // the store brings it within range only after this text is made.
    const auto& parts = kNarrationParts[language == 1 ? 1 : 0];
    return std::string(parts[0]) + "#" + std::string(kPauseSpaces, ' ') + "#" + parts[1];
}

void intro_dialog::settings() {
    use_style(dialog_styles::narration);
    const intro_dialog_member& m = member();
    const CoreData& core = core_data();
    if (!m.line) dialog_input = {narration(core.language)};
    else if (!(core.*m.line).empty()) dialog_input = {(core.*m.line)[0]};
    else dialog_input = {""};
    dialog_box_ready_in = m.ready_in;
    dialog_speed = m.speed;
    if (!m.fades_in) {
        fading = 0;
        image_alpha = 1;
    }
    interval_before_closing = m.interval;
    closing_dialog_box_time = m.closing_time;
    font = m.font;
}

void intro_dialog::on_create() {
    dialog_box::on_create();
    const eng::World& w = eng::world();
    x = w.room_width() / 2;
    y = w.room_height() / 2 - w.room_height() / 18;
}

void intro_dialog::on_draw() {
    if (member().font_at_every_draw) eng::draw::set_font(core::whole_or<int>(font, 0));
    dialog_box::on_draw();
}

// The player can neither advance nor hurry these texts: only the skip answers.
void intro_dialog::on_key_press(eng::Key k) {
    if (!member().skippable) return;
    if ((k == eng::Key::Enter && on_platform(rules::Platform::keyboard_mouse)) ||
        (k == eng::Key::M && on_platform(rules::Platform::gamepad)))
        skip();
}

void intro_dialog::on_mouse(eng::MouseEvent e) {
    if (member().skippable && e == eng::MouseEvent::GlobalLeftPressed &&
        on_platform(rules::Platform::touch))
        skip();
}

void intro_dialog::skip() const { eng::world().goto_room("Title_Screen"); }

void intro_dialog::finish_closing() {
    switch (member().end) {
    case End::credits:
        eng::world().create(credit, 0, 0);
        eng::world().create(presents, 0, 0);
        eng::world().create(title_cover, 0, 0);
        break;
    case End::next_room:
        eng::world().goto_next_room();
        break;
    case End::nothing:
        break;
    }
    eng::destroy(this);
}
