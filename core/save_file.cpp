#include "core/save_file.h"

#include <cstdio>
#include <string>

#include "core/core_data.h"
#include "engine/files.h"
#include "engine/world.h"

namespace {

const std::string kMain = "CoreData_Values";
const std::string kMb = "CoreData_Values_mb";

// One walk over the 724 keys in their order of access; the writer and the
// reader both use it, so they can never disagree on a name or an order.
struct KeyVisitor {
    virtual ~KeyVisitor() = default;
    virtual void number(const std::string& section, const std::string& key, double& field,
                        double def) = 0;
    virtual void text(const std::string& section, const std::string& key, std::string& field,
                      const std::string& def) = 0;
};

// Another part of the game could have resized an array; the walk must still
// find every slot it names.
void ensure(std::vector<double>& v, size_t n, double def) {
    if (v.size() < n) v.resize(n, def);
}

struct Records {
    std::vector<std::vector<double>>& stars;
    std::vector<double>& timer;
    std::vector<double>& tries;
    std::vector<double>& moves;
    std::vector<double>& shots;
    std::vector<double>& blocks;
};

void walk_levels(KeyVisitor& v, const std::string& section, const std::string& suffix,
                 Records r, int levels) {
    const size_t n = static_cast<size_t>(levels) + 1;
    if (r.stars.size() < n) r.stars.resize(n);
    ensure(r.timer, n, 0);
    ensure(r.tries, n, 0);
    ensure(r.moves, n, CoreData::kNoBest);
    ensure(r.shots, n, CoreData::kNoBest);
    ensure(r.blocks, n, CoreData::kNoBestBlocks);
    for (size_t l = 0; l < n; ++l) {
        const std::string L = std::to_string(l);
        ensure(r.stars[l], CoreData::kStars, 0);
        for (int s = 0; s < CoreData::kStars; ++s)
            v.number(section, "level_stars_data" + L + std::to_string(s) + suffix,
                     r.stars[l][static_cast<size_t>(s)], 0);
        v.number(section, "level" + L + "timer" + suffix, r.timer[l], 0);
        v.number(section, "level" + L + "tries" + suffix, r.tries[l], 0);
        v.number(section, "level" + L + "moves" + suffix, r.moves[l], 0);
        v.number(section, "level" + L + "shots" + suffix, r.shots[l], 0);
        v.number(section, "level" + L + "blocks_destroyed" + suffix, r.blocks[l], 0);
    }
}

void walk_keys(CoreData& c, KeyVisitor& v) {
    v.number(kMain, "music_volume", c.music_volume, 10);
    v.number(kMain, "sfx_volume", c.sfx_volume, 10);
    v.number(kMain, "screen_shake", c.screen_shake_ON, 1);
    v.number(kMain, "language", c.language, 0);
    v.text(kMain, "language_code", c.language_code, "ENG");
    v.number(kMain, "time_played", c.time_played, 0);
    v.number(kMain, "sound_off_on", c.sound_off_on, 0);
    v.number(kMain, "number_levels_unlocked", c.number_levels_unlocked, 1);
    v.number(kMain, "current_world", c.current_world, 1);
    v.number(kMain, "last_level_played", c.last_level_played, 1);
    ensure(c.cutscenes_played, 8, 0);
    for (size_t k = 0; k <= 6; ++k)
        v.number(kMain, "cutscene_" + std::to_string(k) + "_played", c.cutscenes_played[k], 0);

    v.number(kMb, "number_levels_unlocked_mb", c.number_levels_unlocked_mb, 1);
    v.number(kMb, "current_world_mb", c.current_world_mb, 1);
    v.number(kMb, "last_level_played_mb", c.last_level_played_mb, 1);
    walk_levels(v, kMb, "_mb",
                {c.level_stars_2d_array_data_mb, c.level_timer_array_data_mb,
                 c.level_tries_array_data_mb, c.level_moves_array_data_mb,
                 c.level_shots_array_data_mb, c.level_blocks_destroyed_array_data_mb},
                CoreData::kLevelsMb);

    walk_levels(v, kMain, "",
                {c.level_stars_2d_array_data, c.level_timer_array_data,
                 c.level_tries_array_data, c.level_moves_array_data, c.level_shots_array_data,
                 c.level_blocks_destroyed_array_data},
                CoreData::kLevels);
}

struct Writer : KeyVisitor {
    eng::Ini& ini;
    explicit Writer(eng::Ini& i) : ini(i) {}
    void number(const std::string& s, const std::string& k, double& f, double) override {
        ini.write_real(s, k, f);
    }
    void text(const std::string& s, const std::string& k, std::string& f,
              const std::string&) override {
        ini.write_string(s, k, f);
    }
};

struct Reader : KeyVisitor {
    eng::Ini& ini;
    explicit Reader(eng::Ini& i) : ini(i) {}
    void number(const std::string& s, const std::string& k, double& f, double def) override {
        // A value that is not a finite number (a hand edit, garbage) reads as
        // the key's default, like an absent key.
        f = ini.read_real(s, k, def);
    }
    void text(const std::string& s, const std::string& k, std::string& f,
              const std::string& def) override {
        f = ini.read_string(s, k, def);
    }
};

struct Lister : KeyVisitor {
    std::vector<SaveKey> keys;
    void number(const std::string& s, const std::string& k, double&, double) override {
        keys.push_back({s, k});
    }
    void text(const std::string& s, const std::string& k, std::string&,
              const std::string&) override {
        keys.push_back({s, k});
    }
};

}  // namespace

bool save_game(CoreData& c, std::string_view name) {
    eng::Ini ini;
    ini.open(name);
    Writer w(ini);
    walk_keys(c, w);
    if (ini.close()) return true;
    // The old file stays whole; the game carries on with what CoreData holds.
    std::fprintf(stderr, "cubo: could not store the save file %.*s; the previous one is kept\n",
                 static_cast<int>(name.size()), name.data());
    return false;
}

void load_game(CoreData& c, std::string_view name) {
    eng::Ini ini;
    ini.open(name);
    Reader r(ini);
    walk_keys(c, r);
    c.update_volumes = 1;
    ini.close();
}

bool save_game(std::string_view name) {
    CoreData* c = eng::first<CoreData>();
    return c && save_game(*c, name);
}

void load_game(std::string_view name) {
    if (CoreData* c = eng::first<CoreData>()) load_game(*c, name);
}

std::vector<SaveKey> save_keys() {
    CoreData scratch;
    Lister l;
    walk_keys(scratch, l);
    return l.keys;
}
