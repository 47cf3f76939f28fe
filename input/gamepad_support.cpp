#include "input/gamepad_support.h"

#include "engine/world.h"

ENGINE_KIND(gamepad_support, eng::Instance)

void gamepad_support::on_create() {
    // One for the whole run: the first room entered again makes no second.
    if (eng::another_exists<gamepad_support>(this)) {
        eng::destroy(this);
        return;
    }
    persistent = true;
}
