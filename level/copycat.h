#pragma once
// The copycat cubes: a move key that reaches the player cube also starts every
// copycat at rest. The yellow one moves with the key, the red one against it.
// They are the sliding cube (cube_body.h) with the differences of their rules
// row; the family's table holds what the red kind changes.
#include "engine/world/family.h"
#include "level/cube_body.h"

// What sets one copycat kind apart.
struct copycat_member {
    const char* kind;
    double InvertedAtitude;
    view_looks looks;  // by view mode; the classic art is also its mask
    // A crash of this kind into a copycat of the other kind shakes the view.
    bool shakes_on_other_kind;
};

// The members: cubo_copycat (yellow) and cubo_inverted_copycat (red).
class copycat_body : public cube_body {
    ENGINE_FAMILY_DECL(copycat_body, copycat_member)
public:
    double InvertedAtitude = 0;

    void on_create() override;
    void on_begin_step() override;
    void describe(eng::FieldVisitor& f) override;
    double direction_of(eng::Key k) const override;
    double heading(double dir) const override;

protected:
    const cube_rules& rules() const override;
    const view_looks& looks() const override;
    bool may_move() const override;
    void moved(bool counted) override;
    void came_to_rest() override;
    bool crash_shakes(const eng::Instance& other) const override;
};
