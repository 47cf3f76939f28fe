#pragma once
// The contact counters of a formation piece (the cube and each slot) for the
// level's key and the two star tokens. A piece takes one of them on the
// second step running that it touches it: each contact takes one off the
// counter and the thing is taken once it falls below 0; a step that begins
// with the piece clear of every thing of that kind sets the counter back to 1.
#include "engine/world/instance.h"
#include "engine/world/names.h"

struct contact_counters {
    double keyA_contact_time = 1;  // the key, collectible
    double keyB_contact_time = 1;  // collectible_star_B
    double keyC_contact_time = 1;  // collectible_star_C

    void reset();
    // In the piece's step, before the motion: 1 for every kind it is clear of.
    void rearm(const eng::Instance& piece);
    // One step of contact with the key or a token; true when it is taken now.
    bool touch_key();
    bool touch_token(const eng::Instance& token);
    void describe(eng::FieldVisitor& f);
};

// The formation takes the key: an implosion where `at` stands, the key's star
// for the attempt, every floating key gone, and the key itself.
void formation_takes_key(eng::Instance& key, double at_x, double at_y);
// The formation takes a star token (special/star_tokens.h).
void formation_takes_token(eng::Instance& token);
