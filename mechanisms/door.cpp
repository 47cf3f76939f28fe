#include "mechanisms/door.h"

#include "engine/world/world.h"
#include "level/cubo_player.h"

ENGINE_KIND(door, eng::Instance)
ENGINE_KIND(door_key, eng::Instance, eng::contact<&door_key::meet_player>())

void door::on_create() {
    sprite = eng::assets::sprite("spr_door");
    frame_speed = 0;
    solid = true;
    depth = -y;
}

// It opens by going, with no effect or sound.
void door::on_step() {
    if (Activate == 1) eng::destroy(this);
}

void door::describe(eng::FieldVisitor& f) { f("Activate", Activate); }

void door_key::on_create() {
    sprite = eng::assets::sprite("spr_door_key");
    frame_speed = 0;
    depth = -y;
}

// Taken in any case, also in a level without doors.
void door_key::meet_player(cubo_player&) {
    if (destroyed()) return;
    eng::for_each<door>([](door& d) { d.Activate = 1; });
    eng::destroy(this);
}
