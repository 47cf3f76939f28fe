/*
 * Counts how long a formation piece has touched the key or a star token, and carries out the
 * taking. In a step rearm comes first, then a touch call for a contact; when that returns true the
 * caller runs the matching takes function.
 */
#include "special/contact_counters.h"

#include "engine/world/world.h"
#include "level/collectible.h"
#include "level/level_records.h"
#include "special/star_tokens.h"
#include "names/effects.h"

namespace {

const eng::KindName token_B{"collectible_star_B", &star_token::kind};
const eng::KindName token_C{"collectible_star_C", &star_token::kind};

// The counter falls by one a step of contact; the thing goes below 0.
bool count_down(double& counter) {
    // Armed at 1, the first contact leaves 0 and returns false, the second leaves -1 and returns
    // true; further contacts stay true until a rearm or reset.
    counter -= 1;
    return counter < 0;
}

}  // namespace

void contact_counters::reset() { keyA_contact_time = keyB_contact_time = keyC_contact_time = 1; }

void contact_counters::rearm(const eng::Instance& piece) {
    const auto clear_of = [&](const eng::Kind* k) {
        return eng::place_meeting(piece, piece.x, piece.y, k) == nullptr;
    };
    if (clear_of(&collectible::kind())) keyA_contact_time = 1;
    if (clear_of(token_B)) keyB_contact_time = 1;
    if (clear_of(token_C)) keyC_contact_time = 1;
}

bool contact_counters::touch_key() { return count_down(keyA_contact_time); }

bool contact_counters::touch_token(const eng::Instance& token) {
    // A token that is not a B counts as a C.
    return count_down(token.is(token_B) ? keyB_contact_time : keyC_contact_time);
}

void contact_counters::describe(eng::FieldVisitor& f) {
    f("keyA_contact_time", keyA_contact_time);
    f("keyB_contact_time", keyB_contact_time);
    f("keyC_contact_time", keyC_contact_time);
}

void formation_takes_key(eng::Instance& key, double at_x, double at_y) {
    // A key already destroyed must not be taken again, which would add a second implosion.
    if (key.destroyed()) return;
    eng::create(names::implosion_small, at_x, at_y);
    eng::for_each<level_records>([](level_records& r) { r.collectible_collected = 1; });
    eng::for_each<floating_key>([](floating_key& k) { eng::destroy(&k); });
    eng::destroy(&key);
}

void formation_takes_token(eng::Instance& token) {
    // The cast is unchecked, so the caller must pass a star_token.
    static_cast<star_token&>(token).taken_by_formation();
}
