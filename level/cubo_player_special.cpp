#include "level/cubo_player_special.h"

#include "core/rules.h"
#include "level/player_bullet.h"
#include "level/slide.h"

ENGINE_KIND(cubo_player_special, cube_body, cube_body::contacts(false))

namespace {

// Where the plain cube differs from the player cube: the goal does not count
// it, its depth is its kind's, its counted move plays the slide at full gain,
// it stops on (and wears) walls that are not solid without asking them for
// new art, takes the key without an implosion, and has no light.
constexpr cube_rules kPlainCube{.counted_in_goal = false,
                                .depth_from_y = false,
                                .counted_move_gain = 1,
                                .stops_on_open_walls = true,
                                .wear_redraws_wall = false,
                                .implodes_on_key = false,
                                .light_in_step = false,
                                .light_in_end_step = false,
                                .meets_mechanisms = false};

// One look in every view: the view switch does not reach it.
constexpr view_look kLook{"spr_cubo_player_special_2D_HD", "spr_72x72_colision_mask", rules::hd_scale};
constexpr view_looks kLooks{{kLook, kLook, kLook}};

}  // namespace

const cube_rules& cubo_player_special::rules() const { return kPlainCube; }
const view_looks& cubo_player_special::looks() const { return kLooks; }

// The letters are its move keys, whatever the platform; it has no arrows.
void cubo_player_special::on_key_press(eng::Key k) {
    const eng::Key arrow = move_key_alias(k);
    if (arrow != eng::Key::None) start_move(arrow);
}

// A click anywhere shoots, whatever the platform and whether or not it slides.
void cubo_player_special::on_mouse(eng::MouseEvent e) {
    if (e == eng::MouseEvent::GlobalLeftPressed && may_shoot(shoot_walls)) fire_shot(*this);
}

void cubo_player_special::describe(eng::FieldVisitor& f) {
    f("Move", Move);
    f("break_walls", break_walls);
    f("shoot_walls", shoot_walls);
    describe_transport(f);
}
