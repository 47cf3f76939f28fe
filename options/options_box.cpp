/*
 * Selects the box's own font before the base class draws.
 */
#include "options/options_box.h"

#include "core/checked.h"
#include "engine/drawing/draw.h"

void options_box::on_draw() {
    eng::draw::set_font(core::whole_or<int>(font, 0));
    dialog_box::on_draw();
}
