#pragma once
// The copycat cubes: a move key that reaches the player cube also starts every
// copycat at rest. The yellow one moves with the key, the red one against it.
// One body; the table in the .cpp holds what the red kind changes.
#include "engine/family.h"
#include "engine/instance.h"

class collectible;
class cubo_transporter_D;
class cubo_wall_master;
class sliding_block;

// What sets one copycat kind apart.
struct copycat_member {
    const char* kind;
    double InvertedAtitude;
    const char* sprite[3];  // by view mode; the classic art is also its mask
    // A crash of this kind into a copycat of the other kind shakes the view.
    bool shakes_on_other_kind;
};

// The members: cubo_copycat (yellow) and cubo_inverted_copycat (red).
class copycat_body : public eng::Instance {
    ENGINE_FAMILY_DECL(copycat_body, copycat_member)
public:
    double Move = 0;
    double InvertedAtitude = 0;
    double break_walls = 1;
    double on_transport = 0;
    double leave_transport = 0;
    double leave_transport_time = 6;
    double leave_transport_timer = 6;
    double HD = 0;
    double Resize = 0;
    double blocked_movement = 0;

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void meet_wall(cubo_wall_master& wall);
    void meet_block(sliding_block& block);
    void meet_transporter(cubo_transporter_D& transporter);
    void meet_key(collectible& key);
    void meet_copycat(copycat_body& other);
    void describe(eng::FieldVisitor& f) override;

    void apply_look();
    // The gravity direction of a move key for this copycat, or -1.
    double direction_of(eng::Key k) const;

private:
    void move_start(eng::Key k);
    void stop_slide(eng::Instance& by, cubo_wall_master* wall);
    void ride(const eng::Instance& transporter);
    void crash_into(eng::Instance& other);
};

