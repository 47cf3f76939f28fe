#include "input/mobile_input_manager.h"

#include "core/platform_gate.h"
#include "engine/world.h"

ENGINE_KIND(mobile_input_manager, eng::Instance)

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
}

void mobile_input_manager::describe(eng::FieldVisitor& f) {
    f("allow_swiping", allow_swiping);
    f("allow_shooting", allow_shooting);
    f("tap", tap);
}
