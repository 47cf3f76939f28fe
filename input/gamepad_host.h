#pragma once
// The per-pad hosts: a second way for a pad to drive the game, by standing in
// for the keyboard. Each host is bound to one pad index and, every step, turns
// what that pad does into presses of the keys those inputs stand for, on
// whichever screen or piece exists (the receiver's own key handler runs, with
// its own gate of the input platform). In levels it also keeps the aim
// reticle, steers it and fires pad shots from the player cube.
//
// No shipped room places a host: beside the gamepad handlers a host would
// move the reticle twice and fire two shots a pull. They stand in test rooms.
//
// The six hosts are one body; the table in the .cpp gives each its pad and
// whether it runs the keyboard build's half and the gamepad build's half
// (the first four) or one body on the gamepad and touch builds (the last two).
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "input/pad_latches.h"

struct gamepad_host_member {
    const char* kind;
    int pad;
    bool two_halves;  // false: one body, and gone at once on the keyboard build
};

class gamepad_host : public eng::Instance, public pad_latches {
    ENGINE_FAMILY_DECL(gamepad_host, gamepad_host_member)
public:
    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void describe(eng::FieldVisitor& f) override;

    double* latch(int which);  // by host_latch (host_sends.h)
};
