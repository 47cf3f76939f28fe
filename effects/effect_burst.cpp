#include "effects/effect_burst.h"

#include <array>

#include "core/core_data.h"
#include "engine/audio.h"
#include "engine/world.h"
#include "level/light_cut.h"

namespace {

constexpr std::array<burst_member, 6> kBursts{{
    // kind              sprite                 life  sound  single light
    {"impact_soft",     "spr_impact_soft",     12,   true,  false, 48},
    {"implosion_small", "spr_implosion_small", 12,   false, false, 0},
    {"Explosion_01",    "spr_explosion_01",    16,   false, false, 64},
    {"Explosion_02",    "spr_explosion_02",    16,   true,  false, 0},
    {"Explosion_Big",   "spr_explosion_big",   20,   false, true,  96},
    {"Implosion_Big",   "spr_implosion_big",   10,   false, false, 0},
}};

}  // namespace

ENGINE_FAMILY(effect_burst, eng::Instance, kBursts)

void effect_burst::on_create() {
    const burst_member& m = member();
    if (m.single && eng::another_exists(&kind_of(), this)) {
        eng::destroy(this);
        return;
    }
    sprite = eng::assets::sprite(m.sprite);
    frame_speed = 0;
    life_left = m.life;
    depth = -y - 2;
    if (m.sound) {
        const eng::Sound* s = eng::assets::sound("snd_explosion");
        const CoreData* core = eng::first<CoreData>();
        eng::audio::set_gain(s, core ? core->vol_snd_explosion : 1);
        eng::audio::play(s, false);
    }
}

void effect_burst::on_step() {
    life_left -= 1;
    alpha = life_left > 0 ? life_left / member().life : 0;
    if (life_left <= 0) eng::destroy(this);
}

void effect_burst::on_end_step() {
    const double d = member().light_size;
    if (d > 0) cut_light(*this, d);
}

void effect_burst::describe(eng::FieldVisitor& f) { f("life_left", life_left); }
