#pragma once
// The player's piece of a special level: the centre of a 3 by 3 formation
// (special/formation.h) whose eight outer slots start dead, parked outside the
// room, and come alive as the formation gathers the loose blocks. The goal
// takes it only with all eight live. It is the sliding cube (level/cube_body.h)
// with the differences of its rules row: its moves also bring the live slots,
// count only when no piece of it has a wall ahead, and it serves the slots'
// requests in its step (re-placing, the joined art, the move lock).
#include <vector>

#include "level/cube_body.h"
#include "special/contact_counters.h"
#include "special/formation_slots.h"

class special_level_attacherB;

class special_level_cubo : public cube_body {
    ENGINE_KIND_DECL(special_level_cubo)
public:
    // Ids of the slots in keypad order, [1] to [9]; [5] names no slot.
    std::vector<int> attached_cubos = std::vector<int>(10, 0);
    double movement_timer = 0;           // step phases before a move is taken again
    double check_for_new_attacherB = 0;  // 1: re-place the live slots next step
    double check_sprites = 0;            // 1: the joined art next step
    double level_finished = 0;           // 1 once the goal took the full formation
    double can_change_perspective = 1;
    double dont_count_move = 0;
    double shoot_walls = 1;
    contact_counters keys;               // the key's and the star tokens' contacts
    double size = 128;                   // its light's diameter

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

    // The slot of cell k (1..9 but 5), or nullptr when it is gone.
    special_level_attacherB* slot(int k) const;
    bool live(int k) const;
    // Every live slot at rest in its cell about the cube.
    void replace_formation();
    // The joined art of the formation for the view (special/formation_art.h).
    void art_pass(double view);
    // Every slot, live or dead, told that the formation stopped.
    void tell_slots_stopped();
    // Cell k live, its loose block cleared, the art and the re-placing asked for.
    void attach(int k);

    // Its Enter and its Q and E, past their gates: the pad's Start and Back,
    // L1 and R1 come here.
    void open_pause();
    void change_view(double by);

    void meet_loose_block(eng::Instance& block);
    void meet_level_key(eng::Instance& key);
    void meet_star_token(eng::Instance& token);

protected:
    const cube_rules& rules() const override;
    const view_looks& looks() const override;
    void apply_view() override;
    bool may_move() const override;
    bool move_counts(double dir) override;
    void moved(bool counted) override;
    void stopped_against(eng::Instance& by, bool wall) override;
    bool crash_shakes(const eng::Instance&) const override { return false; }

private:
    bool made_ = false;  // the creation's look is not the views' look
    void shoot();
    void set_depth_in_2_5d();
};
