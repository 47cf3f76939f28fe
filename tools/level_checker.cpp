#include "tools/level_checker.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include "core/core_data.h"
#include "core/rules.h"
#include "core/save_file.h"
#include "effects/bg_lighting.h"
#include "effects/star_field.h"
#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "engine/world/snapshot.h"
#include "engine/world/world.h"
#include "level/cubo_player.h"
#include "level/level_finisher.h"
#include "level/level_par_table.h"
#include "level/level_records.h"
#include "level/player_bullet.h"
#include "level/slide.h"
#include "level/star_rules.h"
#include "level/view_receiver.h"
#include "levelselect/command_line_level.h"
#include "levelselect/level_entry.h"
#include "pause/level_opening_dialog.h"
#include "scoreboard/score_board_stage_complete.h"
#include "special/special_level_cubo.h"
#include "tools/check_actions.h"
#include "tools/goal_phases.h"
#include "tools/play_state.h"
#include "tools/shot_credit.h"
#include "tools/shot_lines.h"
#include "tools/step_watch.h"
#include "tools/void_walls.h"

namespace level_check {

namespace {

// Frames nobody looks at are drawn this small, so the draw handlers all run
// but put next to no pixels down.
constexpr double kTinyRenderScale = 0.05;

// The opening text is read through within this many steps.
constexpr int kOpeningTextSteps = 600;

// No slide of a level runs this long: one that does never stops.
constexpr int kLongestSlide = 3000;

// After the last cube is in, the board stands within the fade's 120 steps.
constexpr int kStepsToBoard = 240;

// Steps the script waits after a shot has struck at a rest node before the
// next press: the wall breaks in its next step, the probes it drops on its
// neighbours live two more, and the player waits a little beyond.
constexpr int kSettleSteps = 6;

// A fresh storage folder for one check, so no save of the player's is read
// or written and no star held before hides the level's key.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cubo-check-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool boot(const CheckOptions& o, const std::string& save_dir) {
    eng::RunOptions run;
    run.headless = true;
    run.save_dir = save_dir;
    run.rooms_dir = o.rooms_dir;
    run.asset_dir = o.asset_dir;
    run.render_scale = kTinyRenderScale;
    run.game_flags = {{"--platform", "0"}};
    if (!eng::boot_engine(run)) return false;
    eng::world().start();
    return true;
}

// The save a check plays with: the levels open that `open_levels` asks for
// (a player arriving at level N has opened N; a returning one every level)
// and the screen's shake off. A shake moves the view, and a shot is gone once
// outside the view's rectangle, so with the shake off every shot flies at
// least as far: what a player may choose in the options, and the most a shot
// can do.
void set_up_save(const CheckOptions& o, int level) {
    CoreData* c = eng::first<CoreData>();
    if (!c) return;
    const bool second = o.mode == 2;
    const double every = second ? c->max_number_levels_mb : c->max_number_levels;
    const double open = o.open_levels == kEveryLevelOpen ? every : o.open_levels > 0 ? o.open_levels : level;
    double& unlocked = second ? c->number_levels_unlocked_mb : c->number_levels_unlocked;
    unlocked = std::max(unlocked, open);
    c->screen_shake_ON = 0;
}

// One step of the search's world, without the effects that come and go.
constexpr const char* kFleetingEffects[] = {
    "cubo_player_particle", "player_bullet_particle", "debris_particle", "cubo_goal_particle",
    "cubo_goal_shadow_particle", "counter_moves_dialog", "blocks_destroyed_dialog", "impact_soft",
    "implosion_small", "Implosion_Big", "Explosion_01", "Explosion_02", "Explosion_Big",
    "Explosion_Big_Extra_Particles", "Implosion_Big_Extra_Particles"};

const std::vector<const eng::Kind*>& fleeting_effects() {
    static const std::vector<const eng::Kind*> kinds = [] {
        std::vector<const eng::Kind*> out;
        for (const char* n : kFleetingEffects) {
            const eng::Kind* k = eng::find_kind(n);
            if (!k) {
                // Named by hand: a renamed kind must be renamed here.
                std::fprintf(stderr, "cubo_check: '%s' is no kind\n", n);
                std::abort();
            }
            out.push_back(k);
        }
        return out;
    }();
    return kinds;
}

// Where no wall is raised or sunk, the probe the view switch drops on each
// cube as it leaves the 2.5D view finds nothing to act on (it takes only a
// cube inside a raised wall, and breaks only a sunk one): it goes with the
// effects.
bool g_drop_depth_probes = false;
const eng::KindName depth_probe{"perspective_change_wall_depth_checker"};

// Effects that only show (the play-state table counts them as scenery) are
// removed in the step they appear, so they are neither stepped nor copied
// with every state.
void search_step() {
    eng::World& w = eng::world();
    w.step();
    for (const eng::Kind* k : fleeting_effects())
        if (w.may_hold(k)) eng::for_each(k, [](eng::Instance& i) { eng::destroy(&i); });
    if (g_drop_depth_probes && w.may_hold(depth_probe))
        eng::for_each(depth_probe, [](eng::Instance& i) { eng::destroy(&i); });
}

// Walls raised or sunk (those that cubes pass in the 2.5D view).
bool raised_or_sunk_walls() {
    bool any = false;
    eng::for_each(wall_kind, [&](eng::Instance& w) {
        const double* z = eng::field_of<double>(w, "z_depth");
        any = any || (z && *z != 0);
    });
    return any;
}

// The memory the process holds now, in megabytes.
double resident_mb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// What a step changes before it runs, besides its keys: hits of shots the
// search takes on a wall (see shot_credit.h), or a wait at the last rest
// node that turns the goal (goal_phases.h). An edit of neither kind records
// that a wall looked at in the step took no hit, so it is not asked again.
struct Edit {
    int wall = 0;
    int hits = 0;
    int wait = 0;
};

// One step of a path: which action (or -1, waiting) was taken before which
// step, after which edits, from which earlier step.
struct Trail {
    int parent;
    long step;
    int action;
    bool after_node = false;   // the step after a rest node: the script's waiting goes before it
    bool mid_slide = false, free_press = false;
    std::vector<Edit> edits;
    std::vector<PlannedShot> shots;  // the shots the edits' hits stand for
    GoalWaits waits;                 // the waits at the last node still open after the step
};

// What a state carries besides the world: the shots not fired yet, and the
// goal's turns still open.
struct Lazy {
    ShotCredit credit;
    GoalWaits waits;
    uint64_t key() const {
        uint64_t h = credit.key();
        for (size_t i = 0; i < waits.size(); i += 64) {
            uint64_t word = 0;
            for (size_t b = 0; b < 64 && i + b < waits.size(); ++b)
                if (waits[i + b]) word |= uint64_t{1} << b;
            h = (h ^ word) * 0x100000001b3ULL;
            h ^= h >> 29;
        }
        return h;
    }
};

// A state still to be expanded. Only the states where every cube rests keep
// a snapshot for as long as a state after them waits: the others are played
// again from the nearest snapshot on their way.
struct Open {
    std::shared_ptr<const eng::Snapshot> rest;
    int rest_trail;  // the trail `rest` stands at (-1: the room's entry)
    int trail;
    PlayState state;
    Lazy lazy;
};

// What kind of choice a step began with, for telling where a search's
// states come from (--growth).
enum Origin { kByPressAtRest, kByPressMidSlide, kByViewAtRest, kByViewMidSlide, kByWaiting,
              kByFreeHits, kByGoalTurn, kOrigins };
constexpr const char* kOriginNames[kOrigins] = {"press at rest", "press mid-slide", "view key at rest",
                                                "view key mid-slide", "waiting a step", "free hits",
                                                "goal's turn"};

// Where a search's states came from: for each kind of choice, the steps it
// played, the states it added and those it found again; and, among states
// whose pieces stand in the same places, which fields told them apart.
struct Growth {
    std::array<size_t, kOrigins> steps{}, added{}, again{};
    size_t same_key_other_hits = 0;  // added beside another way with other hit points
    size_t hits_spared = 0;          // free-hit descents ended by a wall that stood
    std::unordered_map<uint64_t, std::string> first_at;  // places -> the first state's listing
    std::map<std::string, size_t> differing;             // "kind.field" -> states it told apart
    size_t same_places = 0;

    void print(FILE* to) const {
        std::fprintf(to, "growth: kind of choice        steps      added      again\n");
        for (int o = 0; o < kOrigins; ++o)
            std::fprintf(to, "growth: %-22s %9zu %10zu %10zu\n", kOriginNames[o], steps[static_cast<size_t>(o)],
                         added[static_cast<size_t>(o)], again[static_cast<size_t>(o)]);
        std::fprintf(to, "growth: added beside a way with other hit points: %zu\n", same_key_other_hits);
        std::fprintf(to, "growth: free-hit descents ended by a wall that stood: %zu\n", hits_spared);
        std::fprintf(to, "growth: states whose pieces stand where an earlier one's stood: %zu; fields that differ:\n",
                     same_places);
        std::vector<std::pair<size_t, std::string>> by;
        for (const auto& [f, n] : differing) by.push_back({n, f});
        std::sort(by.rbegin(), by.rend());
        for (size_t i = 0; i < by.size() && i < 40; ++i)
            std::fprintf(to, "growth:   %-50s %zu\n", by[i].second.c_str(), by[i].first);
    }
};

// The places of the pieces that count (kind, position), and the moves.
uint64_t places_key(double moves) {
    uint64_t h = static_cast<uint64_t>(moves) * 0x9E3779B97F4A7C15ULL;
    for (eng::Instance* i : eng::world().list()) {
        if (i->destroyed() || is_scenery_kind(i->kind_of())) continue;
        h = (h ^ reinterpret_cast<uintptr_t>(&i->kind_of())) * 0x100000001b3ULL;
        h = (h ^ static_cast<uint64_t>(std::llround(i->x * 8) + 100000)) * 0x100000001b3ULL;
        h = (h ^ static_cast<uint64_t>(std::llround(i->y * 8) + 100000)) * 0x100000001b3ULL;
    }
    return h;
}

// A listing's fields, "kind id.field" -> value.
std::map<std::string, std::string> listed_fields(const std::string& listing) {
    std::map<std::string, std::string> out;
    size_t at = 0;
    while (at < listing.size()) {
        size_t end = listing.find('\n', at);
        if (end == std::string::npos) end = listing.size();
        const std::string line = listing.substr(at, end - at);
        at = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string kind = line.substr(0, line.find(' '));
        size_t f = colon + 1;
        while (f < line.size()) {
            while (f < line.size() && line[f] == ' ') ++f;
            const size_t eq = line.find('=', f);
            if (eq == std::string::npos) break;
            size_t next = line.find(' ', eq);
            // A value of several words (a list) runs to the next name=.
            while (next != std::string::npos && line.find('=', next) != std::string::npos &&
                   line.find(' ', next + 1) < line.find('=', next))
                next = line.find(' ', next + 1);
            if (next == std::string::npos) next = line.size();
            out[kind + "." + line.substr(f, eq - f)] += line.substr(eq + 1, next - eq - 1) + ";";
            f = next;
        }
    }
    return out;
}

// One step to play: from the state of `parent`, with `lazy` as it stood there.
struct Pending {
    int parent;
    Lazy lazy;
    int action = -1;
    std::vector<Edit> edits;
    bool phase_decided = false;
    bool after_node = false;
    bool mid_slide = false;  // a key pressed while some cube slides
    int unchosen = 0;        // steps played since the last choice
    int origin = 0;          // what kind of choice began it (Growth)
    // A wall whose free hits are tried from the most down (its edit is the
    // last of `edits`), 0 for none: see settle.
    int descending = 0;
};

// Snapshots of states mid-slide kept at once, the oldest dropped first.
constexpr size_t kKeptMidSlide = 1024;

// How a state was reached: its counted moves, its measures and the walls'
// hit points (by the level's wall order, 0 for a wall gone). One beats
// another when it has no more moves, no more of any measure and, where hits
// are free (any wall may take any hits before it is next looked at), no
// fewer hit points on any wall: it can take those hits and be the other.
struct Reached {
    double moves;
    std::vector<double> measures;
    std::vector<uint8_t> hp;
    // `free_hits[i]`: wall i may take any hits before its next look, so more
    // hit points there are as good as the same; elsewhere (no shots, or a
    // wall that takes no hit) they must be the same.
    bool beats(const Reached& o, const std::vector<bool>& free_hits) const {
        if (moves > o.moves) return false;
        for (size_t i = 0; i < measures.size(); ++i)
            if (measures[i] > o.measures[i]) return false;
        for (size_t i = 0; i < hp.size(); ++i)
            if (free_hits[i] ? hp[i] < o.hp[i] : hp[i] != o.hp[i]) return false;
        return true;
    }
    bool operator==(const Reached&) const = default;
};

// What a finish state comes to by the time the board stands.
struct Outcome {
    double blocks;
    bool key, blocks_star;
};

uint64_t mix(uint64_t a, uint64_t b) {
    uint64_t h = a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 29);
}

// The piece that shoots: the formation cube on a special level, else the player.
eng::Instance* shooter() {
    if (special_level_cubo* s = eng::first<special_level_cubo>()) return s;
    return eng::first<cubo_player>();
}

// May the shooter fire in the next step? It fires only at rest, while shots
// are open and no opening lines stand.
bool shooter_may_fire() {
    if (special_level_cubo* s = eng::first<special_level_cubo>())
        return s->level_finished == 0 && s->Move == 0 && may_shoot(s->shoot_walls);
    const cubo_player* p = eng::first<cubo_player>();
    return p && p->Move == 0 && may_shoot(p->shoot_walls);
}

// Are shots open in this run (the save's levels, the game in play)?
bool shots_open_here() {
    const CoreData* c = eng::first<CoreData>();
    if (!c) return false;
    const double open = c->MODE == 2 ? c->number_levels_unlocked_mb : c->number_levels_unlocked;
    return open > rules::levels_open_before_shots;
}

// May a view key switch the view in the next step?
bool view_may_change() {
    const CoreData* core = eng::first<CoreData>();
    if (!core || core->MODE != 1) return false;
    if (const special_level_cubo* s = eng::first<special_level_cubo>())
        return s->level_finished == 0 && s->can_change_perspective == 1;
    const cubo_player* p = eng::first<cubo_player>();
    return p && p->can_change_perspective == 1;
}

// Pieces whose view the switch does not hold in the range (the goal, the key,
// pads, the steered wall) keep counting every press, also those past the end
// of the range, where the player's view and every clamped piece stay put:
// their count drifts from the view's, and outside 0 to 2 such a piece keeps
// the look it had. A drift of one press either way is searched (each piece's
// look held one view too long or too short); further drift, which only
// holds the same looks for more presses and is unbounded, is not, and the
// report says so.
constexpr const char* kDriftLimit =
    "views drifted more than one press past the end of the range are not searched";
constexpr double kDriftLow = -1, kDriftHigh = 3;

bool past_the_view_range(const Action& a) {
    const bool q = std::find(a.keys.begin(), a.keys.end(), "Q") != a.keys.end();
    const double by = q ? -1 : 1;
    bool past = false;
    for (const view_receiver_kind* r : view_receivers()) {
        if (r->clamped_by_switch || !eng::exists(&r->kind.get())) continue;
        eng::for_each(&r->kind.get(), [&](eng::Instance& i) {
            const double hd = r->of(i).HD + by;
            past = past || hd < kDriftLow || hd > kDriftHigh;
        });
    }
    return past;
}

// Would a press toward `dir` start the player without counting a move (into a
// wall), so that its view may still change in the same step?
bool press_counts_nothing(int dir) {
    if (eng::first<special_level_cubo>()) return true;
    const cubo_player* p = eng::first<cubo_player>();
    if (!p || p->Move != 0) return true;
    return wall_stands_at(*p, p->x + eng::lengthdir_x(rules::cell, dir), p->y + eng::lengthdir_y(rules::cell, dir));
}

std::vector<int> wall_ids() {
    std::vector<int> ids;
    eng::for_each(wall_kind, [&](eng::Instance& w) { ids.push_back(w.id); });
    return ids;
}

double* wall_hp(eng::Instance& w) {
    static const eng::FieldName<double> hp{wall_kind, "hp"};
    return hp.in(w);
}

// The hit points of a wall made unbreakable: a bump wears only walls under 4,
// and the search takes no hits from one this strong.
constexpr double kUnbreakableHp = 1e9;

// Makes the walls at the places `o` names unbreakable; false, with `error`
// set, when no wall stands at one of them.
bool make_unbreakable(const CheckOptions& o, std::string& error) {
    for (const auto& place : o.unbreakable_walls) {
        // Named, not bound: the lambda below reads them, and some compilers
        // still refuse a captured structured binding.
        const auto x = place.first, y = place.second;
        bool found = false;
        eng::for_each(wall_kind, [&](eng::Instance& w) {
            if (w.x != x || w.y != y) return;
            *wall_hp(w) = kUnbreakableHp;
            found = true;
        });
        if (!found) {
            error = "no wall stands at " + std::to_string(static_cast<long>(x)) + "," +
                    std::to_string(static_cast<long>(y)) + " to make unbreakable";
            return false;
        }
    }
    return true;
}

class Search {
public:
    // `opening` holds the presses that read the opening text: every script
    // begins with them.
    Search(const CheckOptions& o, LevelReport& r, std::vector<std::string> opening)
        : opt_(o), report_(r), opening_(std::move(opening)) {}

    void run() {
        attempt_ = attempt_id();
        Open root{std::make_shared<const eng::Snapshot>(eng::Snapshot::take_without_pixels()), -1, -1,
                  read_play_state(attempt_), {}};
        if (root.rest->empty() || root.state.lost) {
            report_.error = "the room holds no level_records: it is not a level";
            return;
        }
        g_drop_depth_probes = !raised_or_sunk_walls();
        shots_ = opt_.shots && shooter() && shots_open_here();
        strict_ = shots_ && opt_.lines_of_fire;
        if (shots_ && !shots_meet_only_walls()) {
            not_exact("a piece of the room acts on shots, and shots at it are not searched");
        }
        // Walls a cube passes only to leave take no hit when looked at (void_walls.h).
        if (shots_) {
            const std::vector<int> v = walls_cubes_pass_only_to_leave();
            void_.insert(v.begin(), v.end());
            report_.void_walls = static_cast<int>(v.size());
        }
        outside_is_lost_ = nothing_outside_the_room();
        if (strict_) root.lazy.credit.set_walls(wall_ids(), static_cast<long>(eng::world().steps()));
        for (int id : wall_ids()) {
            wall_index_.emplace(id, wall_index_.size());
            eng::Instance* w = eng::world().find(id);
            free_hits_.push_back(shots_ && !strict_ && !void_.count(id) && w && *wall_hp(*w) < kUnbreakableHp);
        }
        root.lazy.waits.set();
        root_ = root.rest;
        note_state(root.state);
        remember(root.state, root.lazy);
        open_.push_back(std::move(root));
        bool stopped = false;
        while (!open_.empty()) {
            if (opt_.max_states && kept_states_ >= opt_.max_states) {
                stopped = true;
                break;
            }
            if (opt_.max_memory_mb > 0 && kept_states_ >= next_memory_look_) {
                next_memory_look_ = kept_states_ + 2000;
                if (resident_mb() > opt_.max_memory_mb) {
                    out_of_memory_ = true;
                    break;
                }
            }
            if (opt_.max_cpu_seconds > 0 && kept_states_ >= next_clock_look_) {
                next_clock_look_ = kept_states_ + 200;
                if (static_cast<double>(std::clock()) / CLOCKS_PER_SEC - clock_start_ > opt_.max_cpu_seconds) {
                    out_of_time_ = true;
                    break;
                }
            }
            if (opt_.stop_at_fewest && report_.fewest.found && open_.front().state.moves >= report_.fewest.moves)
                break;
            if (opt_.progress_every && kept_states_ >= next_progress_) {
                std::fprintf(stderr, "cubo_check: %s: %zu states, %zu at rest, %zu waiting, moves %g\n",
                             report_.room.c_str(), kept_states_, rest_.size(), open_.size(),
                             open_.front().state.moves);
                next_progress_ = kept_states_ + opt_.progress_every;
            }
            Open o = std::move(open_.front());
            open_.pop_front();
            if (!still_best(o)) continue;
            expand(o);
        }
        report_.complete = !stopped && !out_of_memory_ && !out_of_time_ && open_.empty() && !opt_.rest_presses_only;
        std::vector<std::string> limits;
        if (opt_.rest_presses_only) limits.push_back("presses at rest only");
        if (opt_.max_moves >= 0)
            limits.push_back("within " + std::to_string(static_cast<long>(opt_.max_moves)) + " moves");
        if (!opt_.shots) limits.push_back("no shots");
        if (!opt_.views) limits.push_back("no view switch");
        if (stopped) limits.push_back("stopped after " + std::to_string(opt_.max_states) + " states");
        else if (out_of_memory_)
            limits.push_back("stopped at " + std::to_string(static_cast<long>(opt_.max_memory_mb)) + " MB");
        else if (out_of_time_)
            limits.push_back("stopped after " + std::to_string(static_cast<long>(opt_.max_cpu_seconds)) + " s");
        else if (!open_.empty()) limits.push_back("stopped once the fewest was known");
        for (const std::string& l : limits) report_.limits += (report_.limits.empty() ? "" : ", ") + l;
        report_.states = kept_states_;
        report_.rest_states = rest_.size();
        report_.shots_searched = shots_;
        if (report_.complete && !shots_) report_.dead_ends = count_dead_ends();
        if (opt_.growth) {
            std::fprintf(stderr, "growth: %s\n", report_.room.c_str());
            growth_.print(stderr);
        }
    }

private:
    void not_exact(const std::string& why) {
        for (const std::string& n : report_.not_exact)
            if (n == why) return;
        report_.not_exact.push_back(why);
    }

    // States that may beat one another share this key: with free hits, the
    // walls' hit points are compared instead (Reached).
    uint64_t full_key(const PlayState& s, const Lazy& l) const {
        return mix(strict_ ? s.key : s.key_without_walls, l.key());
    }

    Reached reached(const PlayState& s) const {
        Reached r{s.moves, s.measures, std::vector<uint8_t>(wall_index_.size(), 0)};
        for (const auto& [id, hp] : s.walls)
            if (auto it = wall_index_.find(id); it != wall_index_.end())
                r.hp[it->second] = static_cast<uint8_t>(std::clamp(hp, 0.0, 255.0));
        return r;
    }

    // A state popped after a better way to it was found is not expanded.
    bool still_best(const Open& o) const {
        auto it = seen_.find(full_key(o.state, o.lazy));
        if (it == seen_.end()) return false;
        const Reached me = reached(o.state);
        for (const Reached& r : it->second)
            if (r == me) return true;
        return false;
    }

    // False when the state was reached before at least as well.
    bool remember(const PlayState& s, const Lazy& l) {
        std::vector<Reached>& front = seen_[full_key(s, l)];
        const Reached now = reached(s);
        for (const Reached& r : front)
            if (r.beats(now, free_hits_)) return false;
        const auto beaten = std::remove_if(front.begin(), front.end(), [&](const Reached& r) { return now.beats(r, free_hits_); });
        kept_states_ -= static_cast<size_t>(front.end() - beaten);
        front.erase(beaten, front.end());
        front.push_back(now);
        ++kept_states_;
        return true;
    }

    // --- putting the world where a trail stands ---

    // Plays one trail step again: its edits, its keys, the step.
    void replay(const Trail& t) {
        apply_edits(t.edits);
        const Action* a = t.action >= 0 ? &every_action()[static_cast<size_t>(t.action)] : nullptr;
        if (a) apply_before_step(*a, t.step);
        search_step();
        if (a) apply_after_step(*a, t.step);
    }

    // Puts the world at `trail`, which descends from the state being
    // expanded: restored from the nearest snapshot on its way, the steps
    // after it played again.
    void bring_to(int trail) {
        if (live_trail_ == trail) return;
        std::vector<int> path;
        const eng::Snapshot* from = base_;
        for (int t = trail; t != base_trail_; t = trails_[static_cast<size_t>(t)].parent) {
            if (auto k = kept_.find(t); k != kept_.end()) {
                from = k->second.get();
                break;
            }
            path.push_back(t);
        }
        from->restore();
        for (auto it = path.rbegin(); it != path.rend(); ++it) replay(trails_[static_cast<size_t>(*it)]);
        live_trail_ = trail;
    }

    // Keeps a snapshot of the world as it stands for `trail`, mid-slide, for a while.
    const eng::Snapshot& keep_here(int trail) {
        auto k = kept_.find(trail);
        if (k != kept_.end()) return *k->second;
        if (kept_order_.size() >= kKeptMidSlide) {
            kept_.erase(kept_order_.front());
            kept_order_.pop_front();
        }
        kept_order_.push_back(trail);
        return *kept_.emplace(trail, std::make_shared<const eng::Snapshot>(eng::Snapshot::take_without_pixels()))
                    .first->second;
    }

    void apply_edits(const std::vector<Edit>& edits) {
        for (const Edit& e : edits) {
            if (e.wait) turn_goal_by_waiting(e.wait);
            if (e.hits <= 0) continue;
            eng::Instance* w = eng::world().find(e.wall);
            if (!w) continue;
            *wall_hp(*w) -= e.hits;
            // As a shot's hit does (level/slide.cpp's hit_wall).
            static const eng::FieldName<double> asks_art{wall_kind, "check_my_sprite"};
            *asks_art.in(*w) = 1;
            if (level_records* r = eng::first<level_records>()) r->player_number_shots += e.hits;
        }
    }

    // --- the search ---

    void expand(const Open& o) {
        base_ = o.rest.get();
        base_trail_ = o.rest_trail;
        base_ptr_ = o.rest;
        expanding_key_ = o.state.key;
        expanding_moves_ = o.state.moves;
        bring_to(o.trail);
        const eng::Snapshot& here = o.trail == o.rest_trail ? *o.rest : keep_here(o.trail);
        Lazy lazy = o.lazy;
        bool node = false;
        std::vector<Pending> work;
        if (o.state.resting) {
            // Waiting one step tells a rest node: where it changes nothing,
            // the player may wait there as long as they like.
            Pending wait{o.trail, lazy, -1, {}, false, false, false, 0, kByWaiting};
            Ran ran = run_one(wait);
            ran.state = read_play_state(attempt_);
            if (ran.state.key == o.state.key && ran.reads_credited == 0 && ran.groups.size() <= 1 &&
                !ran.state.finished && !ran.state.lost) {
                node = true;
                lazy.waits.set();
                if (strict_) {
                    lazy.credit.settle_at_node();
                    here.restore();
                    live_trail_ = o.trail;
                    if (shooter_may_fire()) lazy.credit.open(shot_lines(*shooter()), true);
                }
                // As a node it may carry more than it came with: seen so before?
                if (full_key(o.state, lazy) != full_key(o.state, o.lazy) && !remember(o.state, lazy)) return;
            } else {
                settle(wait, std::move(ran), work);
            }
        }
        // The actions, each from the world as it stands here.
        here.restore();
        live_trail_ = o.trail;
        const bool rests = !opt_.rest_presses_only || o.state.cubes_rest;
        const bool views = opt_.views && view_may_change();
        const std::vector<Action>& acts = every_action();
        for (size_t a = 0; rests && a < acts.size(); ++a) {
            const Action& act = acts[a];
            if (act.starts_cubes && !o.state.some_cube_rests) continue;
            if (act.view && !views) continue;
            if (act.view && past_the_view_range(act)) {
                not_exact(kDriftLimit);
                continue;
            }
            if (act.starts_cubes && act.view && !press_counts_nothing(act.direction)) continue;
            const int origin = act.view ? (o.state.resting ? kByViewAtRest : kByViewMidSlide)
                                        : (o.state.resting ? kByPressAtRest : kByPressMidSlide);
            Pending p{o.trail, lazy, static_cast<int>(a), {}, false, node, !o.state.resting, 0, origin};
            work.push_back(std::move(p));
        }
        if (node && strict_) add_breaks(o, lazy, work);
        while (!work.empty()) {
            Pending p = std::move(work.back());
            work.pop_back();
            Ran ran = run_one(p);
            settle(p, std::move(ran), work);
        }
    }

    // At a rest node, a wall that could be broken now and whose breaking
    // would open lines of fire to walls none could strike yet: breaking it
    // here is a choice of its own (every other hit waits until something
    // looks at the wall).
    void add_breaks(const Open& o, const Lazy& lazy, std::vector<Pending>& work) {
        const eng::Instance* from = shooter();
        if (!from || !shooter_may_fire()) return;
        // A wall no shot from here strikes first hides nothing from here.
        std::vector<std::pair<int, int>> breaks;
        for (const ShotLine& line : shot_lines(*from)) {
            eng::Instance* w = eng::world().find(line.wall);
            if (!w) continue;
            const double hp = *wall_hp(*w);
            if (hp <= 0 || hp >= kUnbreakableHp) continue;
            const int need = static_cast<int>(std::ceil(hp));
            if (lazy.credit.hits_possible(w->id, need) < need) continue;
            if (opens_a_line(*from, *w, lazy, kGapDepth)) breaks.push_back({w->id, need});
        }
        for (const auto& [id, need] : breaks) {
            Pending p{o.trail, lazy, -1, {{id, need, 0}}, false, true, false, 0, kByFreeHits};
            work.push_back(std::move(p));
        }
    }

    // Does breaking `w` open a line of fire from `from` to a wall no shot
    // could strike yet, whose hits could matter? A wall that a cube passes
    // only to leave matters only through the lines its own breaking opens in
    // turn, looked at this many walls deep; deeper, it is taken to matter.
    static constexpr int kGapDepth = 3;
    bool opens_a_line(const eng::Instance& from, eng::Instance& w, const Lazy& lazy, int depth) {
        for (int behind : walls_behind(from, w.id)) {
            if (lazy.credit.hits_possible(behind, 1) > 0) continue;
            if (!void_.count(behind) || depth == 0) return true;
            eng::Instance* b = eng::world().find(behind);
            if (!b) continue;
            // Its own gap, with `w` broken too: lines from where `w` stood.
            const bool was = w.solid;
            w.solid = false;
            const bool opens = opens_a_line(from, *b, lazy, depth - 1);
            w.solid = was;
            if (opens) return true;
        }
        return false;
    }

    // How many hits shots could have taken from the wall since it was last
    // looked at: in the lines of fire (strict), or any (the free hits, which
    // every shot a player can fire is among).
    int hits_possible(const Lazy& l, int wall, double hp) const {
        if (!shots_ || void_.count(wall) || hp <= 0 || hp >= kUnbreakableHp) return 0;
        const int all = static_cast<int>(std::ceil(hp));
        return strict_ ? l.credit.hits_possible(wall, all) : all;
    }

    struct Ran {
        int trail;
        PlayState state;
        Lazy lazy;                    // before the step's bookkeeping
        std::vector<int> reads;       // walls looked at
        std::map<int, double> hp;     // their hit points before the step
        std::vector<GoalWaits> groups;
        int reads_credited = 0;       // of the reads, walls some hit could have struck
        bool walls_broke = false;
        bool shooter_moved = false;
    };

    // Plays one step from `p`'s state as it is, and tells what happened.
    Ran run_one(const Pending& p) {
        bring_to(p.parent);
        eng::World& w = eng::world();
        Ran r;
        r.lazy = p.lazy;
        const long step = static_cast<long>(w.steps()) + 1;
        const Action* a = p.action >= 0 ? &every_action()[static_cast<size_t>(p.action)] : nullptr;
        if (strict_ && a && r.lazy.credit.is_open()) r.lazy.credit.close();
        std::map<int, double> hp;
        size_t walls_before = 0;
        eng::for_each(wall_kind, [&](eng::Instance& i) {
            hp[i.id] = *wall_hp(i);
            ++walls_before;
        });
        Trail t{p.parent, step, p.action, p.after_node, a && p.mid_slide, false, p.edits, {}, p.lazy.waits};
        for (const Edit& e : p.edits)
            if (e.hits > 0) {
                if (!strict_) continue;
                const std::vector<PlannedShot> planned = p.lazy.credit.plan(e.wall, e.hits);
                t.shots.insert(t.shots.end(), planned.begin(), planned.end());
            }
        const double moves_before = eng::first<level_records>() ? eng::first<level_records>()->player_number_moves : 0;
        apply_edits(p.edits);
        const std::vector<eng::Rect> takers = p.phase_decided ? std::vector<eng::Rect>{} : goal_takers();
        watch_.clear();
        if (a) apply_before_step(*a, step);
        search_step();
        ++growth_.steps[static_cast<size_t>(p.origin)];
        if (a) apply_after_step(*a, step);
        trails_.push_back(std::move(t));
        r.trail = static_cast<int>(trails_.size()) - 1;
        live_trail_ = r.trail;
        r.state = read_play_state(attempt_, false);
        if (a && a->starts_cubes && !p.mid_slide && r.state.moves == moves_before)
            trails_.back().free_press = true;
        for (int id : watch_.walls()) {
            r.reads.push_back(id);
            r.hp[id] = hp.count(id) ? hp[id] : 0;
            bool decided = false;
            for (const Edit& e : p.edits) decided = decided || e.wall == id;
            if (!decided && hp.count(id) && hp[id] > 0 && hits_possible(r.lazy, id, hp[id]) > 0) ++r.reads_credited;
        }
        size_t walls_after = 0;
        eng::for_each(wall_kind, [&](eng::Instance&) { ++walls_after; });
        r.walls_broke = walls_after < walls_before;
        if (!p.phase_decided && turning_goal()) r.groups = goal_wait_groups(r.lazy.waits, takers);
        else r.groups = {r.lazy.waits};
        return r;
    }

    // What one played step leads to: the alternatives its looks at walls and
    // at the goal open (each played again later, from `work`), and the state
    // it came to, carried on to the next choice.
    void settle(const Pending& p, Ran ran, std::vector<Pending>& work) {
        // The free hits at a wall looked at are tried from the most down, and
        // the first number that leaves the wall standing after the step ends
        // the descent, that run with it. A wall's hit points are read only by
        // a bump's wear (one off, under 4), by the test for a wall that stands
        // (more than 0), by its breaking (0 or less) and by its art; they only
        // ever go down. So with fewer hits taken the wall has at least as many
        // at every moment of the step: if it stood to the end with these, it
        // stood throughout with any fewer, every contact went as with none,
        // and the state differs from the one with no hits (the step as played
        // first, carried on below) only in having fewer hit points there,
        // which that one beats (Reached).
        if (p.descending) {
            eng::Instance* w = eng::world().find(p.descending);
            if (w && !w->destroyed() && *wall_hp(*w) > 0) {
                ++growth_.hits_spared;
                return;
            }
            if (p.edits.back().hits > 1) {
                Pending q = p;
                --q.edits.back().hits;
                work.push_back(std::move(q));
            }
        }
        Lazy l = std::move(ran.lazy);
        std::vector<Edit> decided = p.edits;
        // The goal's turn: the waits that would have given it another box
        // part from this one, each to be played with its own.
        if (ran.groups.size() > 1) {
            for (const GoalWaits& g : ran.groups) {
                if (g[0]) {
                    l.waits = g;
                    continue;
                }
                int rep = 0;
                while (!g[static_cast<size_t>(rep)]) ++rep;
                Pending q = p;
                q.phase_decided = true;
                q.origin = kByGoalTurn;
                q.edits.push_back({0, 0, rep});
                q.lazy.waits = waits_after_turning(g, rep);
                work.push_back(std::move(q));
            }
        }
        // The walls looked at that shots could have worn first.
        trails_[static_cast<size_t>(ran.trail)].waits = l.waits;
        for (int id : ran.reads) {
            if (void_.count(id)) continue;
            bool done = false;
            for (const Edit& e : decided) done = done || (e.wall == id && e.wait == 0);
            const double hp = ran.hp[id];
            if (done || hp <= 0) continue;
            const int most = hits_possible(l, id, hp);
            // Strict hits carry their lines of fire in the key, where fewer
            // hit points are not beaten: each number is tried.
            for (int j = strict_ ? 1 : most; j <= most && j >= 1; ++j) {
                Pending q = p;
                q.edits = decided;
                q.edits.push_back({id, j, 0});
                q.phase_decided = true;
                q.origin = kByFreeHits;
                q.descending = strict_ ? 0 : id;
                q.lazy.waits = l.waits;
                work.push_back(std::move(q));
            }
            decided.push_back({id, 0, 0});
        }
        if (strict_) {
            for (int id : ran.reads) l.credit.looked_at(id);
            l.credit.step();
        }
        on_to_next(p, ran.trail, ran.state, std::move(l), ran.walls_broke, work);
    }

    // The state a step came to: a finish, a loss, a choice to expand later,
    // or a step with no choice, played at once.
    void on_to_next(const Pending& p, int trail, PlayState s, Lazy l, bool walls_broke,
                    std::vector<Pending>& work) {
        if (s.lost) return;
        // The world stands at `trail` still: the key is read where it is needed.
        auto keyed = [&] {
            if (!s.keyed) s = read_play_state(attempt_);
        };
        // A cube out of the room with nothing out there never comes back.
        if (outside_is_lost_ && a_cube_is_outside()) return;
        if (s.finished) {
            keyed();
            finishing_keys_.insert(expanding_key_);
            finish(trail, s);
            return;
        }
        if (opt_.max_moves >= 0 && s.moves > opt_.max_moves) return;
        // The shooting piece's stretch of rest.
        if (strict_) {
            const bool may = shooter_may_fire();
            if (!may && l.credit.is_open()) l.credit.close();
            if (may && (!l.credit.is_open() || walls_broke)) l.credit.open(shot_lines(*shooter()), false);
        }
        const bool choice = opt_.rest_presses_only
                                ? s.cubes_rest
                                : s.resting || s.some_cube_rests || (opt_.views && view_may_change());
        if (!choice) {
            // A slide that never ends leads nowhere a player could go on from.
            if (p.unchosen >= kLongestSlide) return;
            work.push_back({trail, std::move(l), -1, {}, false, false, false, p.unchosen + 1, p.origin});
            return;
        }
        keyed();
        note_state(s);
        edges_.push_back({expanding_key_, s.key});
        const size_t origin = static_cast<size_t>(p.origin);
        const bool shared = opt_.growth && seen_.count(full_key(s, l));
        if (!remember(s, l)) {
            ++growth_.again[origin];
            return;
        }
        ++growth_.added[origin];
        if (opt_.growth) note_growth(s, shared);
        Open next{base_ptr_, base_trail_, trail, s, std::move(l)};
        if (s.resting) {
            next.rest = std::make_shared<const eng::Snapshot>(eng::Snapshot::take_without_pixels());
            next.rest_trail = trail;
        }
        if (s.moves > expanding_moves_) open_.push_back(std::move(next));
        else open_.push_front(std::move(next));
    }

    // Which fields tell this state from an earlier one whose pieces stood
    // in the same places.
    void note_growth(const PlayState& s, bool shared) {
        if (shared) ++growth_.same_key_other_hits;
        const uint64_t places = places_key(s.moves);
        std::string listing = describe_play_state();
        auto [it, fresh] = growth_.first_at.try_emplace(places, listing);
        if (fresh) return;
        ++growth_.same_places;
        const auto a = listed_fields(it->second), b = listed_fields(listing);
        for (const auto& [f, v] : b)
            if (auto i = a.find(f); i == a.end() || i->second != v) ++growth_.differing[f];
    }

    void note_state(const PlayState& s) {
        if (s.resting) rest_.insert(s.key);
    }

    // The board judges the stars on the attempt's records; the finish state
    // is played on to it once, and what it comes to is kept by its key.
    void finish(int trail, const PlayState& s) {
        const long finish_step = static_cast<long>(eng::world().steps());
        auto it = outcomes_.find(s.key);
        if (it == outcomes_.end()) it = outcomes_.emplace(s.key, play_to_board()).first;
        live_trail_ = -2;
        const Outcome& out = it->second;
        if (opt_.max_moves >= 0 && s.moves > opt_.max_moves) return;
        Finish f;
        f.found = true;
        f.moves = s.moves;
        f.blocks = out.blocks;
        f.key = out.key;
        f.in_fade = s.finished_in_fade;
        f.finish_step = finish_step;
        for (int p = trail; p >= 0; p = trails_[static_cast<size_t>(p)].parent) {
            const Trail& q = trails_[static_cast<size_t>(p)];
            f.mid_slide = f.mid_slide || q.mid_slide;
            f.free_press = f.free_press || q.free_press;
            for (const Edit& e : q.edits) f.hits += e.hits;
            f.views = f.views || (q.action >= 0 && every_action()[static_cast<size_t>(q.action)].view);
        }
        f.shots = f.hits > 0;
        keep_if_better(report_.fewest, f, trail);
        keep_if_better(f.key ? report_.with_key : report_.without_key, f, trail);
        if (out.blocks_star) keep_if_better(report_.blocks_kept, f, trail);
        if (f.key && out.blocks_star) keep_if_better(report_.all_stars, f, trail);
        // Within the moves target (any finish of a room with no targets).
        if (report_.level == 0 || s.moves <= report_.target_moves) {
            if (!report_.fewest_blocks.found || out.blocks < report_.fewest_blocks.blocks ||
                (out.blocks == report_.fewest_blocks.blocks && s.moves < report_.fewest_blocks.moves)) {
                Finish b = f;
                b.script = script_to(trail, b.finish_step, b.mid_slide_lines, &b.realised);
                report_.fewest_blocks = std::move(b);
            }
        }
    }

    Outcome play_to_board() {
        Outcome out{0, false, false};
        for (int n = 0; n < kStepsToBoard; ++n) {
            if (const level_records* r = eng::first<level_records>()) {
                out.blocks = r->player_number_blocks_destroyed;
                out.key = star_earned(key_achievement, *r);
                out.blocks_star = star_earned(clean_runner_achievement, *r);
            }
            if (eng::exists<score_board_stage_complete>()) break;
            eng::world().step();
        }
        return out;
    }

    void keep_if_better(Finish& best, Finish f, int trail) {
        if (best.found && best.moves <= f.moves) return;
        f.script = script_to(trail, f.finish_step, f.mid_slide_lines, &f.realised);
        if (!f.realised) not_exact("a finish whose hits no line of fire gives: its script leaves them out");
        best = std::move(f);
    }

    // The whole input of the run that plays the path to `trail`: the opening
    // presses, each step's keys, and the shots and waits at rest nodes the
    // search took without playing them. `finish_step` comes in as the search's
    // step and goes out as the script's.
    std::vector<std::string> script_to(int trail, long& finish_step, std::vector<size_t>& mid_slide_lines,
                                       bool* realised = nullptr) {
        std::vector<int> path;
        for (int p = trail; p >= 0; p = trails_[static_cast<size_t>(p)].parent) path.push_back(p);
        std::reverse(path.begin(), path.end());
        std::vector<PlannedShot> shots;
        bool hits = false;
        for (int p : path) {
            const Trail& t = trails_[static_cast<size_t>(p)];
            shots.insert(shots.end(), t.shots.begin(), t.shots.end());
            for (const Edit& e : t.edits) hits = hits || e.hits > 0;
        }
        if (realised) *realised = true;
        if (hits && !strict_) {
            const bool ok = realise(path, shots);
            if (realised) *realised = ok;
        }
        // The waits at each node: after it, the steps of the search are the
        // script's steps moved on by every wait so far.
        struct Line {
            long step;
            std::string text;
            bool mid_slide;
        };
        std::vector<Line> lines;
        long delta = 0;
        std::map<long, long> delta_from;  // search step -> the moving on from there
        for (size_t i = 0; i < path.size(); ++i) {
            const Trail& t = trails_[static_cast<size_t>(path[i])];
            if (t.after_node) {
                const long node = t.step - 1;
                // The goal's turn taken in the stretch after this node, and the
                // waits still open at its end (seen from its end).
                int turn = 0;
                GoalWaits open;
                for (size_t j = i; j < path.size(); ++j) {
                    const Trail& u = trails_[static_cast<size_t>(path[j])];
                    if (j > i && u.after_node) break;
                    for (const Edit& e : u.edits) turn += e.wait;
                    open = u.waits;
                }
                turn %= kGoalPhases;
                const long block = node + 1 + delta;  // the first step of the waiting, in the script
                long need = 0;
                int fired = 0;
                int before_most = -1;
                for (const PlannedShot& s : shots) {
                    if (s.node == node && s.before_press < 0) {
                        lines.push_back({block + fired, "click " + std::to_string(s.aim_x) + " " + std::to_string(s.aim_y), false});
                        need = std::max(need, static_cast<long>(fired + s.flight + kSettleSteps));
                        ++fired;
                    }
                    if (s.node == node && s.before_press >= 0) before_most = std::max(before_most, s.before_press);
                    if (s.land_by_node == node) {
                        // A shot fired earlier that must strike while waiting here.
                        const long fire = (s.node >= 0 ? s.node : s.fire_step) + delta_before(delta_from, s.node >= 0 ? s.node : s.fire_step);
                        need = std::max(need, fire + s.flight + kSettleSteps - block + 1);
                    }
                }
                if (before_most >= 0) need = std::max(need, static_cast<long>(fired + before_most + 1));
                // The fewest steps of waiting that turn the goal as the search took it.
                long wait = need;
                while (!open[static_cast<size_t>(((wait - turn) % kGoalPhases + kGoalPhases) % kGoalPhases)]) ++wait;
                delta += wait;
                delta_from[node + 1] = delta;
                for (const PlannedShot& s : shots)
                    if (s.node == node && s.before_press >= 0)
                        lines.push_back({node + 1 + delta - 1 - s.before_press,
                                         "click " + std::to_string(s.aim_x) + " " + std::to_string(s.aim_y), false});
            }
            if (t.action >= 0)
                for (const std::string& l : script_lines(every_action()[static_cast<size_t>(t.action)], t.step + delta))
                    lines.push_back({t.step + delta, l.substr(l.find(' ') + 1), t.mid_slide});
        }
        // Shots fired while a cube slid, at their steps.
        std::map<long, int> per_step;
        for (const PlannedShot& s : shots) {
            if (s.node >= 0) continue;
            const long at = s.fire_step + delta_before(delta_from, s.fire_step);
            lines.push_back({at, per_step[at]++ == 0 ? "click " + std::to_string(s.aim_x) + " " + std::to_string(s.aim_y)
                                                     : std::string("key Space"),
                             false});
        }
        finish_step += delta;
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.step < b.step; });
        std::vector<std::string> out = opening_;
        mid_slide_lines.clear();
        for (const Line& l : lines) {
            if (l.mid_slide) mid_slide_lines.push_back(out.size());
            out.push_back(std::to_string(l.step) + " " + l.text);
        }
        return out;
    }

    // Shots for the hits a path took freely: each from a line of fire of the
    // shooting piece, fired while it waited at a rest node after the wall's
    // last look (struck before the node's press), or while it rested during
    // a slide (struck at its step, after that look and before the step that
    // took the hits). The path is played again from the start to see where
    // the piece rested, what it could strike and what looked at each wall.
    // False when some hit has no such shot.
    bool realise(const std::vector<int>& path, std::vector<PlannedShot>& shots) {
        struct Chance {
            long step;  // the firing step, or the node's step
            bool node;
            const ShotLine* line;
        };
        std::unordered_map<int, std::vector<Chance>> chances;  // by wall
        std::unordered_map<int, long> last_look;
        root_->restore();
        live_trail_ = -2;
        bool ok = true;
        for (int p : path) {
            const Trail& t = trails_[static_cast<size_t>(p)];
            const Action* a = t.action >= 0 ? &every_action()[static_cast<size_t>(t.action)] : nullptr;
            if (shooter() && shooter_may_fire()) {
                const bool fires = !a;  // a key in this step leaves the pointer's shot unfired
                for (const ShotLine& line : shot_lines(*shooter())) {
                    if (t.after_node) chances[line.wall].push_back({t.step - 1, true, &line});
                    if (fires) chances[line.wall].push_back({t.step, false, &line});
                }
            }
            for (const Edit& e : t.edits) {
                if (e.hits <= 0) continue;
                const long look = last_look.count(e.wall) ? last_look[e.wall] : -1000000000L;
                int left = e.hits;
                std::vector<Chance>& cs = chances[e.wall];
                // The latest node after the look first: its shots land while the player waits.
                for (auto c = cs.rbegin(); c != cs.rend() && left > 0; ++c) {
                    if (!c->node || c->step < look) continue;
                    std::array<int, 2> aim{};
                    const int k = c->line->shortest();
                    if (!c->line->aim_for(k, aim)) continue;
                    for (; left > 0; --left) shots.push_back({c->step, 0, -1, k, aim[0], aim[1], -1});
                }
                // Then shots fired while the piece rested during a slide, two a step.
                for (auto c = cs.rbegin(); c != cs.rend() && left > 0; ++c) {
                    if (c->node) continue;
                    for (int k = 0; k <= kLongestFlight && left > 0; ++k) {
                        std::array<int, 2> aim{};
                        if (!c->line->aim_for(k, aim) || c->step + k <= look || c->step + k > t.step - 1) continue;
                        for (int n = 0; n < 2 && left > 0; ++n, --left)
                            shots.push_back({-1, c->step, -1, k, aim[0], aim[1], -1});
                    }
                }
                if (left > 0) ok = false;
            }
            apply_edits(t.edits);
            watch_.clear();
            if (a) apply_before_step(*a, t.step);
            search_step();
            if (a) apply_after_step(*a, t.step);
            for (int id : watch_.walls()) last_look[id] = t.step;
        }
        live_trail_ = -2;
        return ok;
    }

    static long delta_before(const std::map<long, long>& from, long step) {
        long d = 0;
        for (const auto& [s, v] : from)
            if (s <= step) d = v;
        return d;
    }

    // Rest states from which no chain of steps the search saw reaches a finish.
    long count_dead_ends() const {
        std::unordered_map<uint64_t, std::vector<uint64_t>> into;
        for (const auto& [a, b] : edges_) into[b].push_back(a);
        std::unordered_set<uint64_t> alive(finishing_keys_.begin(), finishing_keys_.end());
        std::vector<uint64_t> todo(finishing_keys_.begin(), finishing_keys_.end());
        while (!todo.empty()) {
            const uint64_t k = todo.back();
            todo.pop_back();
            auto it = into.find(k);
            if (it == into.end()) continue;
            for (uint64_t from : it->second)
                if (alive.insert(from).second) todo.push_back(from);
        }
        long dead = 0;
        for (uint64_t k : rest_) dead += alive.count(k) ? 0 : 1;
        return dead;
    }

    const CheckOptions& opt_;
    LevelReport& report_;
    std::vector<std::string> opening_;
    int attempt_ = 0;
    bool shots_ = false;   // shots are open in this run
    bool strict_ = false;  // hits only from the lines of fire (shot_credit.h), else any before a look
    std::unordered_set<int> void_;  // walls whose breaking opens only the void
    std::unordered_map<int, size_t> wall_index_;  // the level's walls, in their order
    std::vector<bool> free_hits_;  // by that order: the wall takes any hits before a look
    bool outside_is_lost_ = false;
    StepWatch watch_;
    int live_trail_ = -2;  // the trail the world stands at, -2 when not known
    std::shared_ptr<const eng::Snapshot> root_;  // the level as it starts, after its opening text
    const eng::Snapshot* base_ = nullptr;
    std::shared_ptr<const eng::Snapshot> base_ptr_;
    int base_trail_ = -1;
    uint64_t expanding_key_ = 0;  // the game key of the state being expanded
    double expanding_moves_ = 0;
    std::deque<Open> open_;
    size_t next_progress_ = 0;
    size_t next_memory_look_ = 0;
    bool out_of_memory_ = false;
    bool out_of_time_ = false;
    size_t next_clock_look_ = 0;
    double clock_start_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    std::unordered_map<int, std::shared_ptr<const eng::Snapshot>> kept_;  // by trail, mid-slide
    std::deque<int> kept_order_;
    std::vector<Trail> trails_;
    std::unordered_map<uint64_t, std::vector<Reached>> seen_;
    size_t kept_states_ = 0;  // the ways of reaching in seen_: states none beats
    std::unordered_map<uint64_t, Outcome> outcomes_;
    std::unordered_set<uint64_t> rest_, finishing_keys_;
    std::vector<std::pair<uint64_t, uint64_t>> edges_;
    Growth growth_;
};

}  // namespace

bool read_opening_text(int limit, std::vector<std::string>* presses) {
    eng::World& w = eng::world();
    for (int n = 0; eng::exists<level_opening_dialog>(); ++n) {
        if (n == limit) return false;
        const level_opening_dialog* d = eng::first<level_opening_dialog>();
        const bool press = d->close_dialog_box == 0 && d->line_complete();
        if (press && presses) presses->push_back(std::to_string(w.steps() + 1) + " key Space");
        if (press) eng::input::inject_key(eng::Key::Space, true);
        w.step();
        if (press) eng::input::inject_key(eng::Key::Space, false);
    }
    return true;
}

namespace {

// Boots the game in `dir` and enters the level (or the room by name).
bool enter(const std::string& room, int level, const CheckOptions& o, const ScratchDir& dir,
           std::vector<std::string>& opening, std::string& error) {
    if (dir.path().empty() || !boot(o, dir.path())) {
        error = "the game could not be started";
        return false;
    }
    eng::World& w = eng::world();
    set_up_save(o, level > 0 ? level : 1);
    const std::string mode = std::to_string(o.mode);
    // A room by name is played in the game the options choose, as the title
    // sets it up (its view, its save's numbers), then entered.
    if (level <= 0) enter_level_from_command_line("", mode);
    const bool entered = level > 0 ? enter_level_from_command_line(std::to_string(level), mode)
                                   : w.goto_room(room);
    if (!entered || w.room_name() != room) {
        error = "the room " + room + " could not be entered";
        return false;
    }
    // The star field and the darkness change nothing in play, and the
    // field's hundreds of stars would be stepped and copied with every state,
    // the darkness's light map cut by every light at every step: the search
    // goes without them. (Nothing but the effects asks for the darkness.)
    eng::destroy_all<field_star>();
    eng::destroy_all<bg_lighting>();
    // The cubes take no move while the level's opening text stands: the
    // search, and the steps of its scripts, begin once it has been read.
    if (!read_opening_text(kOpeningTextSteps, &opening)) {
        error = "the opening text of " + room + " cannot be read through";
        return false;
    }
    return true;
}

LevelReport check(const std::string& room, int level, const CheckOptions& o) {
    LevelReport r;
    r.room = room;
    r.level = level;
    r.mode = o.mode;
    if (level > 0) {
        const level_par par = level_par_table(o.mode, level);
        r.target_moves = par.moves;
        r.target_blocks = par.blocks;
    }
    ScratchDir dir;
    std::vector<std::string> opening;
    if (enter(room, level, o, dir, opening, r.error) && make_unbreakable(o, r.error))
        Search(o, r, std::move(opening)).run();
    return r;
}

}  // namespace

LevelReport check_level(int level, const CheckOptions& options) {
    return check(level_room_name(options.mode, level), level, options);
}

LevelReport check_room(const std::string& room, const CheckOptions& options) {
    return check(room, 0, options);
}

bool play_state_after(int level, const std::string& room, const CheckOptions& options, long steps,
                      std::string& out) {
    ScratchDir dir;
    std::string error;
    const std::string name = level > 0 ? level_room_name(options.mode, level) : room;
    std::vector<std::string> opening;
    if (!enter(name, level, options, dir, opening, error)) {
        std::fprintf(stderr, "cubo_check: %s\n", error.c_str());
        return false;
    }
    for (long n = 0; n < steps; ++n) eng::world().step();
    out = describe_play_state();
    return true;
}

Replay replay_script(int level, const std::string& room, const std::vector<std::string>& script,
                     long steps, const CheckOptions& options) {
    Replay out;
    ScratchDir dir;
    if (dir.path().empty()) return out;
    // The save the search played with, as a player who got there has it:
    // boot once to write it, then the run reads it.
    if (!boot(options, dir.path())) return out;
    set_up_save(options, level > 0 ? level : 1);
    if (!save_game(kSaveFileName)) return out;
    const std::string input = (std::filesystem::path(dir.path()) / "replay.txt").string();
    {
        std::ofstream f(input, std::ios::binary);
        for (const std::string& line : script) f << line << "\n";
        if (!f) return out;
    }
    // Then the game itself, as `cubo --headless --platform 0 --level N
    // --input FILE` (or `--room ROOM`) plays it.
    eng::RunOptions run;
    run.headless = true;
    run.save_dir = dir.path();
    run.rooms_dir = options.rooms_dir;
    run.asset_dir = options.asset_dir;
    run.input_file = input;
    run.steps = steps;
    run.game_flags = {{"--platform", "0"}, {"--mode", std::to_string(options.mode)}};
    if (level > 0) run.game_flags["--level"] = std::to_string(level);
    else run.room = room;
    if (eng::run(run) != 0) return out;
    eng::World& w = eng::world();
    out.room = w.room_name();
    out.board = eng::exists<score_board_stage_complete>();
    const level_finisher* fin = eng::first<level_finisher>();
    out.finished = fin && fin->show_level_score == 1;
    if (const level_records* r = eng::first<level_records>()) {
        out.moves = r->player_number_moves;
        out.blocks = r->player_number_blocks_destroyed;
        out.key = r->collectible_collected;
    }
    return out;
}

namespace {

// A press can be made this many steps before or after the search's step at most.
constexpr long kWindowScan = 30;

// What a line does, without its step: "key Left".
std::string event_of(const std::string& line) { return line.substr(line.find(' ') + 1); }

}  // namespace

std::vector<std::string> moved(const std::vector<std::string>& script, size_t i, long step) {
    std::vector<std::string> out = script;
    const std::string& line = script[i];
    out[i] = std::to_string(step) + line.substr(line.find(' '));
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::stol(a) < std::stol(b);
    });
    return out;
}

std::vector<PressWindow> press_windows(const LevelReport& r, const Finish& f,
                                       const CheckOptions& options) {
    std::vector<PressWindow> out;
    if (!f.found || f.script.empty()) return out;
    auto step_of = [&](size_t i) { return std::stol(f.script[i]); };
    const long horizon = step_of(f.script.size() - 1) + kWindowScan + kStepsToBoard + 60;
    auto same_finish = [&](const std::vector<std::string>& script) {
        const Replay got = replay_script(r.level, r.room, script, horizon, options);
        return got.board && got.moves == f.moves && (got.key == 1) == f.key;
    };
    for (size_t i : f.mid_slide_lines) {
        PressWindow w;
        w.line = i;
        w.step = w.first = w.last = step_of(i);
        // It may pass the other presses, but not another of the same key.
        long low = std::max(1L, w.step - kWindowScan), high = w.step + kWindowScan;
        for (size_t j = 0; j < f.script.size(); ++j) {
            if (j == i || event_of(f.script[j]) != event_of(f.script[i])) continue;
            if (j < i) low = std::max(low, step_of(j) + 1);
            else high = std::min(high, step_of(j) - 1);
        }
        while (w.first > low && same_finish(moved(f.script, i, w.first - 1))) --w.first;
        while (w.last < high && same_finish(moved(f.script, i, w.last + 1))) ++w.last;
        w.open_before = w.first == low;
        w.open_after = w.last == high;
        out.push_back(w);
    }
    return out;
}

std::vector<int> shipped_levels(const CheckOptions& options) {
    std::vector<int> out;
    ScratchDir dir;
    if (dir.path().empty() || !boot(options, dir.path())) return out;
    const CoreData* c = eng::first<CoreData>();
    const int last = c ? static_cast<int>(options.mode == 2 ? c->max_number_levels_mb : c->max_number_levels) : 0;
    // The final world's rooms hold cutscenes and boards, not puzzles.
    for (int n = 1; n <= last && !rules::is_final_level(n); ++n)
        if (eng::world().room_exists(level_room_name(options.mode, n))) out.push_back(n);
    return out;
}

}  // namespace level_check
