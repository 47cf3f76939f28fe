#include "level/copycat.h"

#include <cmath>

#include "core/rules.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/slide.h"

namespace {

// Where a copycat differs from the player cube: it never counts a move, is not
// snapped, stops whatever its Move, shows an impact on a block, makes no shake
// of its own on a stop, cuts its light in the end step only, and survives its
// own crash.
constexpr cube_rules kCopycat{.snaps = false,
                              .counted_move_gain = 0,
                              .stop_needs_move = false,
                              .shakes_on_stop = false,
                              .impact_on_block = true,
                              .light_in_step = false,
                              .crash_destroys_self = false};

constexpr view_look kHdMasked(const char* sprite) {
    return {sprite, "spr_72x72_colision_mask", rules::hd_scale};
}

constexpr copycat_member kCopycats[] = {
    {"cubo_copycat", 0,
     {{{"spr_cubo_copycat", nullptr, 1}, kHdMasked("spr_yellow_block_2D_HD"),
       kHdMasked("spr_yellow_block_HD")}},
     true},
    {"cubo_inverted_copycat", 1,
     {{{"spr_cubo_inverted_copycat", nullptr, 1}, kHdMasked("spr_red_block_2D_HD"),
       kHdMasked("spr_red_block_HD")}},
     false},
};

void every_player_may_switch(double v) {
    eng::for_each<cubo_player>([v](cubo_player& p) { p.can_change_perspective = v; });
}

}  // namespace

ENGINE_FAMILY(copycat_body, cube_body, kCopycats, cube_body::contacts())
VIEW_RECEIVER_FAMILY(copycat_body, kCopycats, [](const copycat_member& m) {
    return m.InvertedAtitude == 0 ? view_rank::yellow_copycats : view_rank::red_copycats;
}, true)

const cube_rules& copycat_body::rules() const { return kCopycat; }

// The art follows InvertedAtitude rather than the kind, so a copycat set to
// move against the key also shows the red art.
const view_looks& copycat_body::looks() const { return kCopycats[InvertedAtitude == 1 ? 1 : 0].looks; }

void copycat_body::on_create() {
    InvertedAtitude = member().InvertedAtitude;
    cube_body::on_create();
}

double copycat_body::direction_of(eng::Key k) const {
    const double d = move_key_direction(k);
    return d < 0 ? d : heading(d);
}

double copycat_body::heading(double dir) const { return InvertedAtitude == 1 ? std::fmod(dir + 180, 360) : dir; }

// Copycats follow the player cube's keys only while there is one.
bool copycat_body::may_move() const { return eng::exists<cubo_player>(); }

void copycat_body::moved(bool) { every_player_may_switch(0); }

void copycat_body::came_to_rest() {
    if (eng::exists<cubo_player>()) every_player_may_switch(1);
}

// While any copycat slides, the player cube may not switch the view.
void copycat_body::on_begin_step() {
    if ((hspeed != 0 || vspeed != 0) && eng::exists<cubo_player>()) every_player_may_switch(0);
}

bool copycat_body::crash_shakes(const eng::Instance& other) const {
    return &other.kind_of() == &kind_of() || member().shakes_on_other_kind;
}

void copycat_body::describe(eng::FieldVisitor& f) {
    f("Move", Move);
    f("InvertedAtitude", InvertedAtitude);
    f("break_walls", break_walls);
    describe_transport(f);
    f("HD", HD);
    f("Resize", Resize);
    f("blocked_movement", blocked_movement);
}
