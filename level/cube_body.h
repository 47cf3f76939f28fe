#pragma once
// The sliding cube: the one body of the player cube, the copycats and the
// plain cube (and of the formation cube to come). It holds their common
// fields, their creation, the move start with its platform gate, the stop with
// the wear of a wall, the ride on a transporter, the crash, the light and the
// step of a sliding cube. Each kind states what it changes in a `cube_rules`
// row (where it says nothing, it is the player cube) and in the few hooks.
#include "core/sound_gains.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"

#include <vector>

class collectible;
class copycat_body;

struct cube_rules {
    bool snaps = true;                // snapped to the grid at creation and at every move start
    bool counted_in_goal = true;      // its creation adds one to every goal's cubo_count
    bool depth_from_y = true;         // depth -y - 1 at creation, -y in every step
    double counted_move_gain = core::slide_gain;  // snd_slide's gain on a counted move; 0: never counted
    bool stop_needs_move = true;      // a stop happens only while Move is 1
    bool stops_on_open_walls = false;  // also stops on (and wears) a wall that is not solid
    bool wear_redraws_wall = true;    // a worn wall is asked for its art again
    bool shakes_on_stop = true;       // a soft camera shake on every stop
    bool impact_on_block = false;     // an impact at the block it stops on
    bool implodes_on_key = true;      // a small implosion when it takes the key
    bool light_in_step = true;        // cuts its light in the step as well as the end step
    bool light_in_end_step = true;
    bool crash_destroys_self = true;  // a crash destroys this cube as well as the other
    bool meets_mechanisms = true;     // the switches, arrows, blocks and walls' depth checkers act on it
};

class cube_body : public eng::Instance, public view_receiver {
    ENGINE_PARENT_KIND_DECL(cube_body)
public:
    double Move = 0;
    double break_walls = 1;
    double on_transport = 0;
    double leave_transport = 0;
    double leave_transport_time = 6;
    double leave_transport_timer = 6;
    double create_particles = 1;
    double blocked_movement = 0;

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_step() override;
    void on_end_step() override;

    // The direction a move key sends this cube in, or -1 for another key.
    virtual double direction_of(eng::Key k) const;
    // The direction this cube takes from a move toward `dir` (the red
    // copycat turns it round).
    virtual double heading(double dir) const { return dir; }
    // A gamepad's move toward `dir` (degrees): the move key's start with no
    // gate of the input platform, always snapped to the grid first, its
    // counted slide at the gain of the player cube's.
    void pad_move(double dir);

    // Walls, blocks and transporters are kinds of the subsystems above; the
    // cube meets them by name.
    void meet_wall(eng::Instance& wall);
    void meet_block(eng::Instance& block);
    // A moving platform stops a cube that slides into it as a block does; one
    // that passes over a cube at rest leaves it be.
    void meet_platform(eng::Instance& platform);
    void meet_transporter(eng::Instance& transporter);
    void meet_key(collectible& key);
    // A crash into a copycat, unless this cube stands on the goal.
    void meet_copycat(copycat_body& other);
    // The collision handlers above, one row each, for a sliding cube's kind;
    // a cube that slides through the blocks has no rows for them.
    static std::vector<eng::Contact> contacts(bool stops_on_blocks = true);
    // The three explosions of a lost cube, where `at` stands.
    static void explode(const eng::Instance& at);
    // A mechanism that meets every cube acts only on those whose rules let it.
    bool meets_mechanisms() const { return rules().meets_mechanisms; }

protected:
    virtual const cube_rules& rules() const = 0;
    virtual const view_looks& looks() const = 0;
    // The look of the current HD; an HD outside 0 to 2 changes nothing, as
    // the switch keeps a cube's view within the bounds itself.
    void apply_view() override;
    bool clamps_own_view() const override { return false; }
    // Whether a move key may start it now (beyond the opening dialog's guard).
    virtual bool may_move() const { return true; }
    // A move started (counted or not), and the cube came to rest (a stop, a ride).
    virtual void moved(bool /*counted*/) {}
    virtual void came_to_rest() {}
    // Whether a move toward `dir` from here is a counted one: the next cell
    // holds no wall, solid or not, that still stands (one worn to 0 breaks
    // this step, before the cube moves).
    virtual bool move_counts(double dir);
    // A stop against a wall or a block is over (after the wear of a wall).
    virtual void stopped_against(eng::Instance& /*by*/, bool /*wall*/) {}
    // Whether its crash into `other` shakes the view.
    virtual bool crash_shakes(const eng::Instance& /*other*/) const { return true; }

    void start_move(eng::Key k);
    void start_toward(double dir, bool snap, double slide_gain);
    void light_up();
    void describe_transport(eng::FieldVisitor& f);

private:
    void stop_on(eng::Instance& by, bool wall);
    void crash_into(eng::Instance& other);
};
