/*
 * Plays out a small burst from one table row. Creation picks the turning side from the player's
 * position, fixes the art set in HD and throws the debris; each step then advances the growth
 * clock, from which the scale is computed, and turns and fades the art. The end step cuts the
 * light from the alpha that step left.
 */
#include "effects/effect_burst.h"

#include <array>

#include "core/core_data.h"
#include "core/rules.h"
#include "effects/debris.h"
#include "effects/effect_point.h"
#include "engine/assets/audio.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/light_cut.h"

namespace {

constexpr std::array<burst_member, 3> kBursts{{
    // kind, sound, classic art, high-definition art,
    // left (rotate, direction), right, turn, hd base, growth, fade, depth, light
    {"Explosion_01", false, "spr_Explosion_01_LD", "spr_Explosion_01_HD",
     {0, 1}, {0, -1}, 6, 1, 5, 0.045, 2, 0},
    {"Explosion_02", true, "spr_Explosion_02_LD", "spr_Explosion_02_HD",
     {-54, -1}, {54, 1}, 9, 1.5, 1.25, 0.09, 1, 128},
    {"impact_soft", true, "spr_Explosion_02_LD", "spr_Explosion_02_HD",
     {-54, -1}, {54, 1}, 9, 1.5, 1.25, 0.09, 1, 96},
}};

constexpr double kStartAlpha = 0.63;
constexpr double kGrowthStep = 0.1;
constexpr double kFrameSpeed = 0.1;
// Equals 1.5 / 6, the base of the last two rows; Explosion_01 drops from it to (1 + 0.1 / 5) / 6 =
// 0.17 at its first step.
constexpr double kStartScaleHD = 0.25;  // every burst's high-definition art, until its first step
constexpr double kMostTurn = 90;

}  // namespace

ENGINE_FAMILY(effect_burst, eng::Instance, kBursts)

void effect_burst::on_create() {
    const burst_member& m = member();
    if (m.sound) {
        const eng::Sound* s = eng::assets::sound("snd_explosion");
        eng::audio::play(s, false, 1);
        eng::audio::set_gain(s, core_data().vol_snd_explosion);
    }
    spriteimagem = 0;
    burst_side side = m.left;
    const cubo_player* player = eng::first<cubo_player>();
    // A burst level with the player in x counts as left.
    if (player && x > player->x) side = m.right;
    rotate = side.rotate;
    rot_direction = side.rot_direction;

    // Any nonzero setting becomes 1. This must precede wear_art and the debris, which both depend
    // on it.
    HD = core_data().HD == 0 ? 0 : 1;
    alpha = kStartAlpha;
    wear_art();
    if (HD == 1) {
        xscale = yscale = kStartScaleHD;
        angle = rotate;
    }
    throw_debris(mark_x(*this), mark_y(*this), HD == 1);
    depth = eng::world().room_height() - y + m.depth_above;
}

void effect_burst::wear_art() {
    const burst_member& m = member();
    sprite = eng::assets::sprite(HD == 0 ? m.art_classic : m.art_high_definition);
    frame = 0;
    frame_speed = kFrameSpeed;
}

// For Explosion_02 after one step, s = 0.1 gives 1 + 0.1 / 1.25 = 1.08 in classic art and 1.58 / 6
// = 0.26 in high definition.
double effect_burst::scale_now() const {
    const burst_member& m = member();
    if (HD == 0) return 1 + spriteimagem / m.growth;
    return (m.hd_base + spriteimagem / m.growth) * rules::hd_scale;
}

void effect_burst::on_step() {
    const burst_member& m = member();
    wear_art();
    spriteimagem += kGrowthStep;
    // With the present rows the burst fades before the limit: Explosion_02 ends after 7 steps at
    // -54 + 63 = 9 degrees on the left, Explosion_01 after 14 at -84.
    if (rot_direction == -1) rotate = rotate < kMostTurn ? rotate + m.turn : kMostTurn;
    else if (rot_direction == 1) rotate = rotate > -kMostTurn ? rotate - m.turn : -kMostTurn;
    xscale = yscale = scale_now();
    angle = rotate;
    alpha -= m.fade;
    if (faded_out(alpha)) eng::destroy(this);
}

void effect_burst::on_end_step() {
    const double light = member().light;
    if (light <= 0 || !darkness_here()) return;
    // After the first step alpha is 0.54, so Explosion_02 lights 128 x 1.08 = 138 pixels across
    // and impact_soft 104.
    size = light * (alpha * 2);
    add_light(mark_x(*this), mark_y(*this), size, size);
}

void effect_burst::on_draw() { draw_on_cell(*this); }

void effect_burst::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("spriteimagem", spriteimagem);
    f("rotate", rotate);
    f("rot_direction", rot_direction);
    f("size", size);
}
