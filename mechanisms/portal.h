#pragma once
// The portal pair: two one-cell pads. A cube that touches one is moved onto
// the other and slides on with the motion it had. The pair serves once: the
// exit portal goes 4 steps later, the entry portal 9 steps later, and for
// those steps a fading copy of the cube, the ghost cube, stands held on the
// entry portal. While it lives each portal sends out a pulse ring every 30
// steps and lights the dark around it. One body; each row names the member
// and its partner. A portal stands at the top-left corner of its cell, as the
// cubes it moves onto it do.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "engine/world/names.h"
#include "level/view_receiver.h"

class cubo_player;
class copycat_body;

struct portal_member {
    const char* kind;
    const eng::KindName* partner;  // the portal it sends cubes to
};

class portal : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(portal, portal_member)
public:
    double destroy_self = 0;  // 0 ready; else counting down to its removal at 1
    // The ghost cubes this portal made, one per cube kind (0: none).
    int cube_blue_buffer = 0, cube_yellow_buffer = 0, cube_red_buffer = 0;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void on_alarm(int n) override;
    void meet_player(cubo_player& cube);
    void meet_copycat(copycat_body& cube);
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;

private:
    void transfer(eng::Instance& cube, int& ghost_of_kind);
    template <class F>
    void each_ghost(F&& f);
};

// The ring a portal sends out: it grows and fades, and is gone in its 20th step.
class portal_pulse : public eng::Instance {
    ENGINE_KIND_DECL(portal_pulse)
public:
    double sprite_size = 1;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};
