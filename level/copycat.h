#pragma once
// The copycat cubes: a move key that reaches the player cube also starts every
// copycat at rest. The yellow one moves with the key, the red one against it.
// One body; the table in the .cpp holds what the red kind changes.
#include "engine/instance.h"

class cubo_wall_master;

// What sets one copycat kind apart.
struct copycat_member {
    const char* kind;
    double InvertedAtitude;
    const char* sprite[3];  // by view mode; the classic art is also its mask
    // A crash of this kind into a copycat of the other kind shakes the view.
    bool shakes_on_other_kind;
};

class copycat_body : public eng::Instance {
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
    void on_collision(eng::Instance& other) override;
    void describe(eng::FieldVisitor& f) override;

    void apply_look();
    // The gravity direction of a move key for this copycat, or -1.
    double direction_of(eng::Key k) const;

protected:
    virtual const copycat_member& member() const = 0;

private:
    void move_start(eng::Key k);
    void stop_slide(eng::Instance& by, cubo_wall_master* wall);
    void ride(const eng::Instance& transporter);
    void crash_into(eng::Instance& other);
};

class cubo_copycat : public copycat_body {
    ENGINE_KIND_DECL(cubo_copycat)
protected:
    const copycat_member& member() const override;
};

class cubo_inverted_copycat : public copycat_body {
    ENGINE_KIND_DECL(cubo_inverted_copycat)
protected:
    const copycat_member& member() const override;
};

// True for an instance of either copycat kind.
bool is_copycat(const eng::Instance& i);
