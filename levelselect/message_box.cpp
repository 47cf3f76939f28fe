/*
 * Shows the notice's sprite and removes itself on dismissal; the flag that summons it is not
 * touched here but in level_select::confirm.
 */
#include "levelselect/message_box.h"

#include "core/platform_gate.h"
#include "engine/world/world.h"

ENGINE_KIND(message_box, eng::Instance)

void message_box::on_create() { sprite = eng::assets::sprite("message_box"); }

void message_box::on_key_press(eng::Key k) {
    if (k == eng::Key::Space) eng::destroy(this);
}

void message_box::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::LeftPressed && on_platform(rules::Platform::touch)) eng::destroy(this);
}
