// The effects' lives in steps: the small bursts with their look, sound,
// debris and light; the debris' flight; the big explosion, one at a time,
// with its streaks; the implosions and their streaks flying in; the flash.
#include <cmath>

#include "effects/big_explosion.h"
#include "effects/debris.h"
#include "effects/effect_burst.h"
#include "effects/flash.h"
#include "effects/implosion.h"
#include "effects/streaks.h"
#include "effects_fixture.h"
#include "engine/assets/audio.h"
#include "engine/world/names.h"
#include "level/cubo_goal.h"

using namespace cubo_test;

namespace {

constexpr double H = 180;  // the rooms' height

class Bursts : public EffectsGame {
protected:
    int room_n = 0;
    void fresh_room(std::vector<std::string> kinds = {}) { enter("Burst" + std::to_string(room_n++), kinds); }
    static eng::Instance* make(const std::string& kind, double x, double y) {
        return eng::create(*cubo_test::kind(kind), x, y);
    }
    static int voices(const char* sound) { return eng::audio::voices_of(eng::assets::sound(sound)); }
};

struct seen {
    double scale, angle, alpha, size;
};

// Steps until the instance is gone; what it showed after each step it lived.
template <class T>
std::vector<seen> live(T* e, int most = 200) {
    eng::Ref<T> ref(e);
    std::vector<seen> out;
    for (int s = 0; s < most && ref; ++s) {
        eng::world().step();
        if (ref) out.push_back({ref->xscale, ref->angle, ref->alpha, ref->size});
    }
    return out;
}

// Each burst ends in the step its Part gives, even though its alpha, lowered
// by 0.09 or 0.045 in binary arithmetic, stops a hair above 0 there; what it
// showed last, its debris, its depth, its sound and its light per kind and view.
TEST_F(Bursts, SmallBurstsLiveTheirStepsWithTheirLook) {
    struct Case {
        const char* kind;
        double view;
        size_t drawn_steps;  // removed in the step after
        double last_scale, last_angle, last_alpha;
        int debris, depth_above;
        bool sound;
        double light;  // per unit of alpha x 2
    };
    const Case cases[] = {
        {"Explosion_01", 0, 13, 1.26, -78, 0.045, 24, 2, false, 0},
        {"Explosion_01", 1, 13, 0.21, -78, 0.045, 25, 2, false, 0},
        {"Explosion_02", 0, 6, 1.48, 0, 0.09, 24, 1, true, 128},
        {"Explosion_02", 1, 6, 0.33, 0, 0.09, 25, 1, true, 128},
        {"impact_soft", 2, 6, 0.33, 0, 0.09, 25, 1, true, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " in view " + std::to_string(int(c.view)));
        fresh_room({"bg_lighting"});
        core().HD = c.view;
        const int sounds_before = voices("snd_explosion");
        auto* b = static_cast<effect_burst*>(make(c.kind, 100, 60));
        EXPECT_EQ(eng::count(kind("impact_particle")), c.debris);
        EXPECT_EQ(b->depth, H - 60 + c.depth_above);
        EXPECT_EQ(b->xscale, c.view == 0 ? 1 : 0.25);
        EXPECT_EQ(voices("snd_explosion") - sounds_before, c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_DOUBLE_EQ(eng::audio::gain(eng::assets::sound("snd_explosion")), core().vol_snd_explosion);
        }
        const std::vector<seen> shown = live(b);
        ASSERT_EQ(shown.size(), c.drawn_steps);
        EXPECT_NEAR(shown.back().scale, c.last_scale, 1e-9);
        EXPECT_NEAR(shown.back().angle, c.last_angle, 1e-9);
        EXPECT_NEAR(shown.back().alpha, c.last_alpha, 1e-9);
        for (const seen& s : shown) EXPECT_NEAR(s.size, c.light * 2 * s.alpha, 1e-9);
    }
}

// A burst right of the player cube turns the other way from another point;
// one at exactly the player's x is on the left.
TEST_F(Bursts, TheSideOfThePlayerSetsTheTurn) {
    fresh_room({"cubo_player"});
    first_of("cubo_player")->x = 100;
    struct Case {
        const char* kind;
        double x, rotate, rot_direction;
    };
    for (const Case& c : {Case{"Explosion_02", 99, -54, -1}, Case{"Explosion_02", 100, -54, -1},
                          Case{"Explosion_02", 101, 54, 1}, Case{"Explosion_01", 100, 0, 1},
                          Case{"Explosion_01", 101, 0, -1}}) {
        auto* b = static_cast<effect_burst*>(make(c.kind, c.x, 60));
        EXPECT_EQ(b->rotate, c.rotate) << c.kind << " at " << c.x;
        EXPECT_EQ(b->rot_direction, c.rot_direction) << c.kind << " at " << c.x;
    }
}

// A wall that breaks where no attempt is counted (a room with no records)
// still bursts, but counts nothing and shows no count.
TEST_F(Bursts, AWallBrokenWithoutRecordsShowsNoCount) {
    fresh_room();
    eng::Instance* wall = make("cubo_wall_01", 96, 48);
    *eng::field_of<double>(*wall, "hp") = 0;
    eng::world().step();
    EXPECT_EQ(count_of("cubo_wall_01"), 0);
    EXPECT_EQ(count_of("Explosion_01"), 1);
    EXPECT_EQ(count_of("Explosion_02"), 1);
    EXPECT_EQ(count_of("blocks_destroyed_dialog"), 0);
}

// ------------------------------------------------------------------ debris

bool alive(int id) { return eng::world().find(id) != nullptr; }

eng::Instance* throw_one(const char* kind, double dir, double speed) {
    return eng::world().create(*cubo_test::kind(kind), 100, 60,
                               [&](eng::Instance& p) { p.set_motion(dir, speed); });
}

// Slow debris falls under a soft pull, fast under a hard one, taken anew every
// step; a speed of exactly 5 is slow. The steps are the Part's own.
TEST_F(Bursts, DebrisFallsByItsSpeedClass) {
    fresh_room();
    struct Case {
        const char* name;
        double dir, speed;
        std::vector<double> vspeeds;
    };
    const Case cases[] = {
        {"slow, straight up at 4", 90, 4, {-3.25, -2.5, -1.75, -1, -0.25, 0.5, 0.75, 1}},
        {"slow, straight down at 4", 270, 4, {4.25, 4.5, 4.75, 5, 5.25, 6.25, 7.25}},
        {"fast, straight up at 16", 90, 16, {-13, -10, -7, -4, -3.25, -2.5}},
        {"exactly 5, straight down", 270, 5, {5.25, 6.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Instance* p = throw_one("impact_particle", c.dir, c.speed);
        p->alpha = 1;  // a long life
        if (c.speed <= 5) EXPECT_LT(p->xscale, 0.75);
        else EXPECT_EQ(p->xscale, 1);
        for (double v : c.vspeeds) {
            eng::world().step();
            EXPECT_NEAR(p->vspeed, v, 1e-9);
            EXPECT_EQ(p->hspeed, 0);
        }
    }
    // Thrown sideways, it keeps its horizontal speed to the end.
    eng::Instance* side = throw_one("impact_particle", 0, 3);
    const int side_id = side->id;
    while (alive(side_id)) {
        EXPECT_EQ(side->hspeed, 3);
        eng::world().step();
    }
}

// An impact particle lives 8 to 33 steps by its start alpha, the one that
// rooms hold twice as long; the latter takes its larger slow scale and, at
// rest, drops straight down.
TEST_F(Bursts, DebrisLivesByItsStartAlpha) {
    fresh_room();
    struct Case {
        const char* kind;
        double alpha;
        int removed_in;
    };
    for (const Case& c : {Case{"impact_particle", 0.25, 8}, Case{"impact_particle", 0.999, 33},
                          Case{"Explosion_Particle", 0.25, 16}, Case{"Explosion_Particle", 0.999, 66}}) {
        eng::Instance* p = throw_one(c.kind, 45, 2);
        p->alpha = c.alpha;
        const int id = p->id;
        int s = 0;
        while (alive(id)) {
            eng::world().step();
            ++s;
        }
        EXPECT_EQ(s, c.removed_in) << c.kind << " from " << c.alpha;
    }
    eng::Instance* still = throw_one("Explosion_Particle", 0, 0);
    EXPECT_GE(still->xscale, 0.25);
    EXPECT_LT(still->xscale, 1.5);
    EXPECT_LT(still->yscale, 1.75);
    eng::world().step();
    EXPECT_EQ(still->hspeed, 0);
    EXPECT_EQ(still->vspeed, 0.5);
}

// ------------------------------------------------------------------ the big explosion

// Two requests in one step: one body, but both flashes, 32 streaks and both
// debris bursts; one more while the first still fades is refused as well.
TEST_F(Bursts, OneBigExplosionAtATime) {
    fresh_room();
    make("Explosion_Big", 100, 60);
    make("Explosion_Big", 200, 90);
    EXPECT_EQ(eng::count<Explosion_Big>(), 1);
    EXPECT_EQ(eng::first<Explosion_Big>()->x, 100);
    EXPECT_EQ(eng::count<Flash>(), 2);
    EXPECT_EQ(eng::count<Explosion_Big_Extra_Particles>(), 32);
    EXPECT_EQ(eng::count(kind("impact_particle")), 50);
    eng::world().step();
    make("Explosion_Big", 150, 90);
    EXPECT_EQ(eng::count<Explosion_Big>(), 1);
    EXPECT_EQ(eng::count<Flash>(), 3);
}

// The body grows, turns and fades by the art set of the game: gone in step 17
// from alpha 1 (last drawn at 41.5 times), or in step 77 from 0.5; its light
// shrinks with its alpha.
TEST_F(Bursts, BigExplosionLivesByTheArtSet) {
    struct Case {
        double set;
        size_t drawn_steps;
        int debris;
        double start_alpha;
    };
    for (const Case& c : {Case{1, 16, 25, 1}, Case{0, 76, 24, 0.5}}) {
        SCOPED_TRACE(c.set);
        fresh_room({"bg_lighting"});
        core().Version_QZ = c.set;
        auto* e = static_cast<Explosion_Big*>(make("Explosion_Big", 100, 60));
        EXPECT_EQ(e->alpha, c.start_alpha);
        EXPECT_EQ(e->depth, -60 + H + 1);
        EXPECT_EQ(eng::count(kind("impact_particle")), c.debris);
        const double turn = e->rot_direction == -1 ? 30 : -30;
        const std::vector<seen> shown = live(e);
        ASSERT_EQ(shown.size(), c.drawn_steps);
        EXPECT_EQ(shown.back().scale, 1.5 + 2.5 * c.drawn_steps);
        EXPECT_EQ(shown.back().angle, turn * c.drawn_steps);
        for (const seen& s : shown) EXPECT_NEAR(s.size, 256 * s.alpha, 1e-9);
        if (c.set == 1) {
            EXPECT_NEAR(shown.back().alpha, 0.04, 1e-9);
        }
    }
}

// Sixteen streaks, one a sector, the one from 225 degrees at exactly 36; each
// unseen in its first step, thicker after, and gone once its alpha is.
TEST_F(Bursts, BigExplosionStreaksFlyOutThickenAndGo) {
    fresh_room();
    make("Explosion_Big", 100, 60);
    std::vector<Explosion_Big_Extra_Particles*> streaks;
    eng::for_each<Explosion_Big_Extra_Particles>([&](auto& s) { streaks.push_back(&s); });
    ASSERT_EQ(streaks.size(), 16u);
    for (size_t k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        const Explosion_Big_Extra_Particles& s = *streaks[k];
        EXPECT_GE(s.direction(), 22.5 * k - 1e-9);
        EXPECT_LT(s.direction(), 22.5 * (k + 1) + 1e-9);
        if (k == 10) EXPECT_EQ(s.speed(), 36);
        else EXPECT_TRUE(s.speed() >= 18 && s.speed() < 36) << s.speed();
        EXPECT_EQ(s.angle, s.direction());
    }
    eng::world().step();
    for (auto* s : streaks) EXPECT_EQ(s->yscale, 0);  // not seen in its first step
    int steps = 1;
    while (eng::exists<Explosion_Big_Extra_Particles>() && steps < 10) {
        eng::world().step();
        ++steps;
    }
    EXPECT_LE(steps, 6);  // an alpha under 0.75 is gone by the sixth step
}

// ------------------------------------------------------------------ implosions

// The body shrinks from 10, turns and fades in, last drawn at scale 2 and alpha
// 0.405, gone in its tenth step; the small one is drawn by the view from its
// first step, the big one keeps its depth.
TEST_F(Bursts, ImplosionBodiesShrinkAndGo) {
    struct Case {
        const char* kind;
        double view, depth;
    };
    for (const Case& c : {Case{"Implosion_Big", 2, -60 + H + 1}, Case{"implosion_small", 1, -60 + H - 2},
                          Case{"implosion_small", 2, -60 - 2}}) {
        SCOPED_TRACE(std::string(c.kind) + " in view " + std::to_string(int(c.view)));
        fresh_room();
        core().HD = c.view;
        auto* body = static_cast<implosion_body*>(make(c.kind, 100, 60));
        EXPECT_EQ(body->alpha, 0);
        EXPECT_EQ(body->depth, -60 + H + 1);
        EXPECT_EQ(eng::count<Flash>(), 1);
        EXPECT_EQ(eng::count<Implosion_Big_Extra_Particles>(), 16);
        eng::world().step();
        EXPECT_EQ(body->depth, c.depth);
        EXPECT_EQ(body->sprite->name, "spr_Explosion_02_LD");
        std::vector<seen> shown = live(body);
        ASSERT_EQ(shown.size(), 8u);  // steps 2 to 9
        EXPECT_EQ(shown.back().scale, 2);
        EXPECT_NEAR(shown.back().alpha, 0.405, 1e-9);
    }
}

// Streaks start five step lengths out and fly in: with nothing at the point
// they cross it and go 8 to 11 steps after their creation; into the goal or
// the cutscene's vortex they vanish as they reach it.
TEST_F(Bursts, ImplosionStreaksFlyInAndVanishIntoTheGoal) {
    // What stands at the point they fly to: nothing, the goal or the cutscene's vortex.
    for (const char* target : {"", "cubo_goal", "cutscene_vortex"}) {
        SCOPED_TRACE(*target ? target : "nothing there");
        const bool goal = *target != 0;
        fresh_room();
        // The goal stands at its cell's middle; its implosion at the cell's corner, as it makes them.
        if (goal) make(target, 106, 66);
        make("Implosion_Big", 100, 60);
        std::vector<Implosion_Big_Extra_Particles*> streaks;
        eng::for_each<Implosion_Big_Extra_Particles>([&](auto& s) { streaks.push_back(&s); });
        ASSERT_EQ(streaks.size(), 16u);
        for (size_t k = 0; k < 16; ++k) {
            const double out = eng::point_distance(106, 66, streaks[k]->x, streaks[k]->y);
            EXPECT_NEAR(out, 5 * streaks[k]->speed(), 1e-6) << k;
            if (k == 10) {
                EXPECT_NEAR(streaks[k]->speed(), 36, 1e-9);
            }
        }
        int first_gone = 0, last_gone = 0;
        for (int s = 1; s <= 12; ++s) {
            const int before = eng::count<Implosion_Big_Extra_Particles>();
            eng::world().step();
            if (eng::count<Implosion_Big_Extra_Particles>() < before) {
                if (!first_gone) first_gone = s;
                last_gone = s;
            }
        }
        EXPECT_EQ(eng::count<Implosion_Big_Extra_Particles>(), 0);
        if (goal) {
            EXPECT_LE(last_gone, 6);
        } else {
            EXPECT_GE(first_gone, 8);
            EXPECT_LE(last_gone, 11);
        }
    }
}

// ------------------------------------------------------------------ the flash

// Four steps, 0.175 at its creation and 0.05 less each step, always on the view.
TEST_F(Bursts, TheFlashBlinksOnTheView) {
    fresh_room();
    eng::world().view().x = 5;
    Flash* f = eng::create<Flash>(0, 0);
    EXPECT_EQ(f->x, 5 + 160);
    EXPECT_EQ(f->y, 90);
    EXPECT_EQ(f->alpha, 0.175);
    eng::Ref<Flash> ref(f);
    std::vector<double> alphas;
    for (int s = 1; s <= 4 && ref; ++s) {
        eng::world().view().y = -s;
        eng::world().step();
        if (!ref) break;
        alphas.push_back(f->alpha);
        EXPECT_EQ(f->x, 5 + 160);
        EXPECT_EQ(f->y, -s + 360);
    }
    ASSERT_EQ(alphas.size(), 3u);
    EXPECT_NEAR(alphas[0], 0.125, 1e-12);
    EXPECT_NEAR(alphas[2], 0.025, 1e-12);
    EXPECT_FALSE(ref);
}

}  // namespace
