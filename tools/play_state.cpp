#include "tools/play_state.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/fade_in.h"
#include "level/level_finisher.h"
#include "level/level_records.h"

namespace level_check {

namespace {

// Kinds whose instances change nothing in play: what they do is seen, heard
// or kept for the save file.
constexpr const char* kSceneryKinds[] = {
    "CoreData",  // settings and records; the time played grows every step
    "bg_lighting", "fade_out", "Opening_Panels",
    "cubo_goal_shadow", "cubo_goal_particle", "cubo_goal_shadow_particle",
    "cubo_player_particle", "player_bullet_particle",
    "floating_key",  // the key that shows; `collectible` is the pickup
    "counter_moves_dialog", "blocks_destroyed_dialog",
    "camera_shake_soft", "camera_shake_hard",
    "impact_soft", "implosion_small", "Explosion_01", "Explosion_02", "Explosion_Big",
    "Implosion_Big",
    // the rest of the effects and the scenery: the light, the grid, the stars,
    // the backdrops and the music, the flash, debris and streaks
    "lamp", "BG_grid", "field_star", "backdrop_setter", "background_star_creator_music", "Flash",
    "debris_particle", "Explosion_Big_Extra_Particles", "Implosion_Big_Extra_Particles",
    // A broken wall's mark on the floor, and the probes it drops on its
    // neighbours, which only ask them for new art.
    "cubo_wall_decoration_hole", "block_sprite_checker",
};

struct KindField {
    const char* kind;
    const char* field;
};

// Fields of play kinds that change nothing in play.
constexpr KindField kSceneryFields[] = {
    // The goal turns 2.5 degrees a step, all the time: the search carries the
    // waits that could still turn it instead, and plays a step again for
    // each where the turn decides a contact (goal_phases.h). Its size (the
    // pulse after an arrival) does count.
    {"cubo_goal", "rotate"},
    {"cubo_goal", "angle"},
    {"cubo_goal", "timer"},  // the next spark
    // Only the records and the board read it: shots are free.
    {"level_records", "player_number_shots"},
    // A wall's art: what asks for it and what it is. A wall's box is its mask
    // in the high-definition views and the one classic sprite in view 0,
    // whatever its hit points show.
    {"cubo_wall_master", "check_my_sprite"},
    {"cubo_wall_master", "sprite"},
};

// Lower is better: two states equal in all else, the one with less of these
// can do whatever the other can.
constexpr KindField kMeasures[] = {
    {"cubo_player", "death_countdown"},  // steps slid alone; the attempt ends at 300
};

// The cost the search counts.
constexpr KindField kCost{"level_records", "player_number_moves"};

// What the walls standing tell already: left out of the key without walls.
constexpr KindField kWallsBroken{"level_records", "player_number_blocks_destroyed"};

// The cubes that move keys start.
constexpr const char* kCubeKinds[] = {"cubo_player", "cubo_copycat", "cubo_inverted_copycat", "special_level_cubo"};

// Built-in fields that never decide play: the previous position is written
// anew by the next motion before anything reads it, depth and tint only
// order and colour the drawing, and the frame is the animation's.
constexpr const char* kSceneryBuiltins[] = {"xprevious", "yprevious", "xstart", "ystart",
                                            "depth", "frame", "tint"};

const eng::Kind* kind_named(const char* name) {
    const eng::Kind* k = eng::find_kind(name);
    if (!k) {
        // The table names kinds by hand: a renamed kind must be renamed here.
        std::fprintf(stderr, "cubo_check: the play-state table names '%s', which is no kind\n",
                     name);
        std::abort();
    }
    return k;
}

struct Rules {
    std::vector<const eng::Kind*> scenery;
    std::vector<std::pair<const eng::Kind*, std::string>> scenery_fields, measures;
    std::pair<const eng::Kind*, std::string> cost, walls_broken;
    const eng::Kind* wall = nullptr;
    std::vector<const eng::Kind*> cubes;

    Rules() {
        for (const char* n : kSceneryKinds) scenery.push_back(kind_named(n));
        for (const KindField& f : kSceneryFields) scenery_fields.push_back({kind_named(f.kind), f.field});
        for (const KindField& f : kMeasures) measures.push_back({kind_named(f.kind), f.field});
        cost = {kind_named(kCost.kind), kCost.field};
        walls_broken = {kind_named(kWallsBroken.kind), kWallsBroken.field};
        wall = kind_named("cubo_wall_master");
        for (const char* n : kCubeKinds) cubes.push_back(kind_named(n));
    }

    bool is_scenery(const eng::Kind& k) const {
        for (const eng::Kind* s : scenery)
            if (k.is(s)) return true;
        return false;
    }
    // Scenery fields, measures and the cost stay out of the key.
    bool keyed(const eng::Kind& k, std::string_view field) const {
        for (const char* b : kSceneryBuiltins)
            if (field == b) return false;
        for (const auto& [sk, f] : scenery_fields)
            if (k.is(sk) && field == f) return false;
        for (const auto& [mk, f] : measures)
            if (k.is(mk) && field == f) return false;
        return !(k.is(cost.first) && field == cost.second);
    }
    bool is_cube(const eng::Kind& k) const {
        for (const eng::Kind* c : cubes)
            if (k.is(c)) return true;
        return false;
    }
};

const Rules& rules() {
    static const Rules r;
    return r;
}

// What the table says of one kind, worked out once: `keyed` holds, in the
// order the fields are visited, whether each counts.
struct KindInfo {
    bool scenery = false, cube = false, cost = false, wall = false;
    bool cost_of_walls = false;  // holds the count of walls broken
    int measure = -1;
    std::vector<char> keyed;
};

// 64-bit mixing of each word (splitmix64's finaliser).
struct Hash {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    void word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h ^= h >> 30;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 27;
        h *= 0x94D049BB133111EBULL;
        h ^= h >> 31;
    }
    void number(double v) {
        if (v == 0) v = 0;  // -0 and 0 are one value
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    void text(std::string_view s) {
        word(s.size());
        for (unsigned char c : s) word(c);
    }
};

KindInfo& info_of(const eng::Kind& k) {
    static std::unordered_map<const eng::Kind*, KindInfo> cache;
    auto [it, fresh] = cache.try_emplace(&k);
    if (fresh) {
        const Rules& r = rules();
        KindInfo& i = it->second;
        i.scenery = r.is_scenery(k);
        i.cube = r.is_cube(k);
        i.cost = k.is(r.cost.first);
        i.wall = k.is(r.wall);
        i.cost_of_walls = k.is(r.walls_broken.first);
        for (size_t m = 0; m < r.measures.size(); ++m)
            if (k.is(r.measures[m].first)) i.measure = static_cast<int>(m);
    }
    return it->second;
}

// Visits the fields that count, in their fixed order, for the key or for a
// listing. The first visit of a kind learns which of its fields count.
class KeyFields : public eng::FieldVisitor {
public:
    KeyFields(eng::Instance& i, KindInfo& info, Hash* hash, std::ostringstream* out, Hash* coarse = nullptr)
        : i_(i), info_(info), learning_(info.keyed.empty()), hash_(hash), coarse_(coarse), out_(out) {}

    void field(std::string_view n, double& v) override {
        if (take(n)) number(v);
    }
    void field(std::string_view n, int& v) override {
        if (take(n)) number(v);
    }
    void field(std::string_view n, bool& v) override {
        if (take(n)) number(v ? 1 : 0);
    }
    void field(std::string_view n, std::string& v) override {
        if (!take(n)) return;
        if (hash_) hash_->text(v);
        if (coarse_) coarse_->text(v);
        if (out_) *out_ << '"' << v << '"';
    }
    void field(std::string_view n, std::vector<double>& v) override {
        if (!take(n)) return;
        count(v.size());
        for (double d : v) number(d);
    }
    void field(std::string_view n, std::vector<int>& v) override {
        if (!take(n)) return;
        count(v.size());
        for (int d : v) number(d);
    }
    void field(std::string_view n, std::vector<std::string>& v) override {
        if (!take(n)) return;
        count(v.size());
        for (const std::string& s : v) {
            if (hash_) hash_->text(s);
            if (coarse_) coarse_->text(s);
            if (out_) *out_ << '"' << s << "\" ";
        }
    }
    void field(std::string_view n, std::vector<std::vector<double>>& v) override {
        if (!take(n)) return;
        count(v.size());
        for (const auto& row : v) {
            count(row.size());
            for (double d : row) number(d);
        }
    }

    void builtins() {
        eng::Instance& i = i_;
        double xp = i.xprevious, yp = i.yprevious, xs = i.xstart, ys = i.ystart;
        double depth = i.depth, frame = i.frame, tint = i.tint;
        double x = i.x, y = i.y, hspeed = i.hspeed, vspeed = i.vspeed, gravity = i.gravity;
        double friction = i.friction, frame_speed = i.frame_speed;
        bool solid = i.solid, visible = i.visible, active = i.active();
        double shape = static_cast<double>(i.mask_shape);
        field("x", x);
        field("y", y);
        field("xprevious", xp);
        field("yprevious", yp);
        field("xstart", xs);
        field("ystart", ys);
        field("hspeed", hspeed);
        field("vspeed", vspeed);
        field("gravity", gravity);
        // Its direction means nothing while there is no gravity: a cube
        // stopped after a slide keeps the direction it fell in.
        double gravity_direction = i.gravity != 0 ? i.gravity_direction : 0;
        field("gravity_direction", gravity_direction);
        field("friction", friction);
        field("depth", depth);
        field("frame", frame);
        field("frame_speed", frame_speed);
        field("xscale", i.xscale);
        field("yscale", i.yscale);
        field("angle", i.angle);
        field("tint", tint);
        field("alpha", i.alpha);
        field("solid", solid);
        field("visible", visible);
        field("active", active);
        field("mask_shape", shape);
        if (take("alarm")) {
            for (int a : std::as_const(i.alarm)) number(a);
        }
        if (take("sprite")) art(i.sprite);
        if (take("mask")) art(i.mask);
    }

private:
    bool take(std::string_view n) {
        bool keyed;
        if (learning_) {
            keyed = rules().keyed(i_.kind_of(), n);
            info_.keyed.push_back(keyed);
        } else {
            // A kind lists the same fields in the same order every time.
            keyed = at_ < info_.keyed.size() && info_.keyed[at_];
        }
        ++at_;
        if (keyed && out_) *out_ << ' ' << n << '=';
        skip_coarse_ = info_.cost_of_walls && n == rules().walls_broken.second;
        return keyed;
    }
    void number(double v) {
        if (hash_) hash_->number(v);
        if (coarse_ && !skip_coarse_) coarse_->number(v);
        if (out_) *out_ << v;
    }
    // Sprites are assets that live as long as the run: one pointer each.
    void art(const eng::Sprite* s) {
        if (hash_) hash_->word(reinterpret_cast<uintptr_t>(s));
        if (coarse_) coarse_->word(reinterpret_cast<uintptr_t>(s));
        if (out_) *out_ << (s ? s->name : "none");
    }
    void count(size_t n) {
        if (hash_) hash_->word(n);
        if (coarse_) coarse_->word(n);
        if (out_) *out_ << '[' << n << ']';
    }

    eng::Instance& i_;
    KindInfo& info_;
    bool learning_;
    size_t at_ = 0;
    Hash* hash_;
    Hash* coarse_;
    bool skip_coarse_ = false;
    std::ostringstream* out_;
};



bool stands_still(const eng::Instance& i) {
    return i.hspeed == 0 && i.vspeed == 0 && i.gravity == 0;
}

}  // namespace

double field_of(eng::Instance& i, const std::string& name, double fallback) {
    const double* v = eng::field_of<double>(i, name);
    return v ? *v : fallback;
}

const std::vector<const eng::Kind*>& cube_kinds() { return rules().cubes; }

bool is_scenery_kind(const eng::Kind& k) { return info_of(k).scenery; }

int attempt_id() {
    const level_records* r = eng::first<level_records>();
    return r ? r->id : 0;
}

Progress read_progress(int attempt) {
    Progress p;
    if (attempt == 0 || !eng::world().find_any(attempt)) {
        p.lost = true;
        return p;
    }
    const level_finisher* fin = eng::first<level_finisher>();
    p.finished = fin && fin->show_level_score == 1;
    p.all_rest = true;
    for (eng::Instance* i : eng::world().list()) {
        if (i->destroyed() || !info_of(i->kind_of()).cube) continue;
        const bool at_rest = field_of(*i, "Move") == 0;
        p.choice = p.choice || at_rest;
        p.all_rest = p.all_rest && at_rest && stands_still(*i);
    }
    return p;
}

PlayState read_play_state(int attempt, bool with_key) {
    const Rules& r = rules();
    PlayState s;
    s.keyed = with_key;
    if (attempt == 0 || !eng::world().find_any(attempt)) {
        s.lost = true;
        return s;
    }
    Hash h, coarse;
    bool all_rest = true;
    s.measures.assign(r.measures.size(), 0);
    for (eng::Instance* p : eng::world().list()) {
        if (p->destroyed()) continue;
        KindInfo& info = info_of(p->kind_of());
        if (info.scenery) continue;
        if (with_key) {
            h.word(reinterpret_cast<uintptr_t>(&p->kind_of()));
            if (!info.wall) coarse.word(reinterpret_cast<uintptr_t>(&p->kind_of()));
            KeyFields f(*p, info, &h, nullptr, info.wall ? nullptr : &coarse);
            f.builtins();
            p->describe(f);
            if (info.wall) s.walls.push_back({p->id, field_of(*p, "hp")});
        }
        if (info.measure >= 0)
            s.measures[static_cast<size_t>(info.measure)] += field_of(*p, r.measures[static_cast<size_t>(info.measure)].second);
        if (info.cost) s.moves = field_of(*p, r.cost.second);
        if (info.cube) {
            const bool at_rest = field_of(*p, "Move") == 0;
            all_rest = all_rest && at_rest && stands_still(*p);
            s.some_cube_rests = s.some_cube_rests || at_rest;
        }
    }
    s.key = h.h;
    s.key_without_walls = coarse.h;
    const level_finisher* fin = eng::first<level_finisher>();
    s.finished = fin && fin->show_level_score == 1;
    // The finisher makes its own fade a step after the last cube is in, so a
    // fade that stands already belongs to an attempt that was being lost.
    s.ending = !s.finished && eng::exists<fade_in>();
    s.finished_in_fade = s.finished && eng::exists<fade_in>();
    s.cubes_rest = all_rest;
    s.resting = all_rest && !s.finished && !s.ending;
    return s;
}

std::string describe_play_state() {
    std::ostringstream out;
    for (eng::Instance* p : eng::world().list()) {
        if (p->destroyed()) continue;
        KindInfo& info = info_of(p->kind_of());
        if (info.scenery) continue;
        out << p->kind_of().name << ' ' << p->id << ':';
        KeyFields f(*p, info, nullptr, &out);
        f.builtins();
        p->describe(f);
        out << '\n';
    }
    return out.str();
}

}  // namespace level_check
