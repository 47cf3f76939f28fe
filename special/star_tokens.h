#pragma once
// The special levels' star tokens: `collectible_star_B` stands for the moves
// star and `collectible_star_C` for the blocks star. Taking one drives its
// counter of the attempt's records far below any target, so the board judges
// the star met. Each shows a bobbing marker, `floating_star_B` or
// `floating_star_C`. They live only while CoreData's
// `special_level_achievement_system` is neither 1 (the build's) nor 3.
//
// Both pairs are families: one body each, a row per member.
#include "engine/world/family.h"
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class cubo_player;
class level_records;

struct star_token_member {
    const char* kind;
    int star;                            // its star index: 1 moves, 2 blocks
    double level_records::*counter;      // the count it drives down
    const char* marker;                  // its marker's kind
};

class star_token : public eng::Instance {
    ENGINE_FAMILY_DECL(star_token, star_token_member)
public:
    double activated = 0;  // 1 once it has set its counter

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void meet_player(cubo_player& player);
    void describe(eng::FieldVisitor& f) override;

    // The formation's pick-up: the counter set once, an implosion here, the
    // markers and the token gone.
    void taken_by_formation();
    void remove_with_markers();

private:
    void answer_press();
};

struct star_marker_member {
    const char* kind;
};

class star_marker : public eng::Instance, public view_receiver {
    ENGINE_FAMILY_DECL(star_marker, star_marker_member)
public:
    double x_initial = 0, y_initial = 0;  // the centre of its swing
    double oscillate_distance = 2;
    double oscillate_velocity = 0.15;
    double ease_out_value = 1;
    double y_goal = 0;
    double motion_direction = 1;
    double set_animation_variables = 0;

    void on_create() override;
    void on_step() override;
    void on_end_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;
};
