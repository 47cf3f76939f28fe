#include "tools/level_checker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/core_data.h"
#include "core/rules.h"
#include "core/save_file.h"
#include "effects/bg_lighting.h"
#include "effects/star_field.h"
#include "engine/input.h"
#include "engine/runner.h"
#include "engine/snapshot.h"
#include "engine/world.h"
#include "level/level_finisher.h"
#include "level/level_par_table.h"
#include "level/level_records.h"
#include "level/player_bullet.h"
#include "level/star_rules.h"
#include "levelselect/command_line_level.h"
#include "levelselect/level_entry.h"
#include "pause/level_opening_dialog.h"
#include "scoreboard/score_board_stage_complete.h"
#include "tools/check_actions.h"
#include "tools/play_state.h"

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

// One step of a path: which action (or -1, a step with no input) was taken
// before which step, from which earlier step of the path.
struct Trail {
    int parent;
    long step;
    int action;  // index into `actions`, -1 for waiting
    bool mid_slide, free_press, shot;
    std::vector<long> volley;  // the steps of a volley's shots after its first
};

// A state still to be expanded. Only the states where every cube rests keep
// a snapshot for as long as a state after them waits: the others are played
// again from the nearest snapshot on their way, which is their rest state's
// or one kept for a while of a state mid-slide.
struct Open {
    std::shared_ptr<const eng::Snapshot> rest;
    int rest_trail;  // the trail `rest` stands at (-1: the room's entry)
    int trail;
    PlayState state;
};

// Snapshots of states mid-slide kept at once, the oldest dropped first: the
// search goes on from the newest states, so those are the ones played from.
constexpr size_t kKeptMidSlide = 1024;

// Effects that come and go as the cubes slide, bump, break walls and arrive,
// and only show (the play-state table counts them as scenery): the search
// removes them in the step they appear, so they are neither stepped nor
// copied with every state. The shakes stay, as they move the view that a
// shot is aimed through.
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

// One step of the search's world, without the fleeting effects.
void search_step() {
    eng::World& w = eng::world();
    w.step();
    for (const eng::Kind* k : fleeting_effects())
        if (w.may_hold(k)) eng::for_each(k, [](eng::Instance& i) { eng::destroy(&i); });
}

// A shot lands within this many steps: its flight is part of its action.
constexpr int kLongestShot = 120;

// The (moves, measures) pairs a state was reached with that no other beats.
struct Reached {
    double moves;
    std::vector<double> measures;
    bool beats(double m, const std::vector<double>& ms) const {
        if (moves > m) return false;
        for (size_t i = 0; i < measures.size(); ++i)
            if (measures[i] > ms[i]) return false;
        return true;
    }
};

// What a finish state comes to by the time the board stands.
struct Outcome {
    double blocks;
    bool key, blocks_star;
};

class Search {
public:
    // `opening` holds the presses that read the opening text: every script
    // begins with them.
    Search(const CheckOptions& o, LevelReport& r, std::vector<std::string> opening)
        : opt_(o), report_(r), opening_(std::move(opening)) {}

    void run() {
        attempt_ = attempt_id();
        Open root{std::make_shared<const eng::Snapshot>(eng::Snapshot::take_without_pixels()), -1,
                  -1, read_play_state(attempt_)};
        if (root.rest->empty() || root.state.lost) {
            report_.error = "the room holds no level_records: it is not a level";
            return;
        }
        note_state(root.state);
        remember(root.state);
        open_.push_back(std::move(root));
        bool stopped = false;
        while (!open_.empty()) {
            if (opt_.max_states && seen_.size() >= opt_.max_states) {
                stopped = true;
                break;
            }
            // In order of moves: nothing left can finish in fewer.
            if (opt_.stop_at_fewest && report_.fewest.found &&
                open_.front().state.moves >= report_.fewest.moves)
                break;
            if (opt_.progress_every && seen_.size() >= next_progress_) {
                std::fprintf(stderr, "cubo_check: %s: %zu states, %zu at rest, %zu waiting, moves %g\n",
                             report_.room.c_str(), seen_.size(), rest_.size(), open_.size(),
                             open_.front().state.moves);
                next_progress_ = seen_.size() + opt_.progress_every;
            }
            Open o = std::move(open_.front());
            open_.pop_front();
            if (!still_best(o)) continue;
            expand(o);
        }
        report_.complete = !stopped && open_.empty() && opt_.max_moves < 0 && !opt_.rest_presses_only &&
                           (!shots_seen_ || opt_.max_shots < 0);
        std::vector<std::string> limits;
        if (opt_.rest_presses_only) limits.push_back("presses at rest only");
        if (opt_.max_moves >= 0) limits.push_back("within " + std::to_string(static_cast<long>(opt_.max_moves)) + " moves");
        if (shots_seen_) {
            limits.push_back("shots while every cube rests");
            if (opt_.max_shots >= 0)
                limits.push_back("at most " + std::to_string(opt_.max_shots) + " shots");
        }
        if (stopped) limits.push_back("stopped after " + std::to_string(opt_.max_states) + " states");
        else if (!open_.empty()) limits.push_back("stopped once the fewest was known");
        for (const std::string& l : limits) report_.limits += (report_.limits.empty() ? "" : ", ") + l;
        report_.states = seen_.size();
        report_.rest_states = rest_.size();
        if (report_.complete) report_.dead_ends = count_dead_ends();
    }

private:
    // A state popped after a better way to it was found is not expanded.
    bool still_best(const Open& o) const {
        auto it = seen_.find(o.state.key);
        if (it == seen_.end()) return false;
        for (const Reached& r : it->second)
            if (r.moves == o.state.moves && r.measures == o.state.measures) return true;
        return false;
    }

    // Puts the world in the state `o` stands for: restored from the nearest
    // snapshot on its way, and the trail steps after it played again.
    void bring_world_to(const Open& o) {
        if (live_trail_ == o.trail) return;
        std::vector<int> path;
        const eng::Snapshot* from = o.rest.get();
        for (int t = o.trail; t != o.rest_trail; t = trails_[static_cast<size_t>(t)].parent) {
            if (auto k = kept_.find(t); k != kept_.end()) {
                from = k->second.get();
                break;
            }
            path.push_back(t);
        }
        from->restore();
        std::vector<long> volley;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const Trail& t = trails_[static_cast<size_t>(*it)];
            play(t.action >= 0 ? &actions_[static_cast<size_t>(t.action)] : nullptr, t.step, volley);
        }
        live_trail_ = o.trail;
    }

    // One action (or a wait) before the step `step`, then on to the next
    // choice: the same whether searched or played again.
    // The steps of a volley's later shots go to `volley`.
    Progress play(const Action* a, long step, std::vector<long>& volley) {
        volley.clear();
        eng::World& w = eng::world();
        for (int shot = 0;; ++shot) {
            if (a) apply_before_step(*a, step);
            search_step();
            if (a) apply_after_step(*a, step);
            if (!a || shot + 1 >= a->shots) break;
            for (int n = 0; n < kLongestShot && eng::exists<Player_Bullet_LD>(); ++n) search_step();
            step = static_cast<long>(w.steps()) + 1;
            volley.push_back(step);
        }
        if (a && a->shots > 0)
            for (int n = 0; n < kLongestShot && eng::exists<Player_Bullet_LD>(); ++n) search_step();
        return run_to_choice();
    }

    bool shots_open(const Open& o) const {
        if (opt_.max_shots == 0 || !o.state.resting) return false;
        const level_records* r = eng::first<level_records>();
        return !r || opt_.max_shots < 0 || r->player_number_shots < opt_.max_shots;
    }

    // A volley that would pass the bound on shots is cut to what is left.
    void keep_within_shots(std::vector<Action>& acts) const {
        const level_records* r = eng::first<level_records>();
        if (opt_.max_shots < 0 || !r) return;
        const long left = opt_.max_shots - static_cast<long>(r->player_number_shots);
        for (Action& a : acts)
            if (a.shots > left) a.shots = static_cast<int>(left);
    }

    // Keeps a snapshot of the world as it stands for the state of `trail`,
    // mid-slide, for a while.
    const eng::Snapshot& keep_here(int trail) {
        auto k = kept_.find(trail);
        if (k != kept_.end()) return *k->second;
        if (kept_order_.size() >= kKeptMidSlide) {
            kept_.erase(kept_order_.front());
            kept_order_.pop_front();
        }
        kept_order_.push_back(trail);
        return *kept_.emplace(trail, std::make_shared<const eng::Snapshot>(
                                         eng::Snapshot::take_without_pixels()))
                    .first->second;
    }

    // The snapshot of the state the world stands in, `o`: its own where it
    // rests, else one kept for a while.
    const eng::Snapshot& snapshot_here(const Open& o) {
        return o.trail == o.rest_trail ? *o.rest : keep_here(o.trail);
    }

    void expand(const Open& o) {
        bring_world_to(o);
        std::vector<Action> acts;
        if (!opt_.rest_presses_only || o.state.cubes_rest) acts = actions_now(o.state, shots_open(o));
        keep_within_shots(acts);
        const eng::Snapshot* here = acts.empty() ? nullptr : &snapshot_here(o);
        // Waiting comes first, from the world as it stands, so that a press
        // that changes nothing is known as the wait it equals; the actions
        // follow, each from the snapshot of here. The state waited into goes
        // to the very front, as time goes on there before anything else.
        std::optional<Open> waited;
        for (size_t a = 0; a <= acts.size(); ++a) {
            const bool wait = a == 0;
            const Action* act = wait ? nullptr : &acts[a - 1];
            if (!wait) here->restore();
            live_trail_ = -2;
            // Steps are counted as a run counts them, from its first.
            const long step = static_cast<long>(eng::world().steps()) + 1;
            if (act && act->shots > 0) shots_seen_ = true;
            std::vector<long> volley;
            const Progress p = play(act, step, volley);
            if (p.lost) continue;
            PlayState s = read_play_state(attempt_);
            Trail t{o.trail, step, wait ? -1 : action_index(*act), false, false, false, volley};
            if (act) {
                t.mid_slide = !o.state.resting;
                t.shot = act->shots > 0;
                t.free_press = !t.shot && o.state.resting && s.moves == o.state.moves;
            }
            if (s.finished) {
                finishing_.insert(o.state.key);
                finish(t, s);
                continue;
            }
            edges_.push_back({o.state.key, s.key});
            note_state(s);
            if (opt_.max_moves >= 0 && s.moves > opt_.max_moves) continue;
            if (!remember(s)) continue;
            trails_.push_back(t);
            const int id = static_cast<int>(trails_.size()) - 1;
            Open next{o.rest, o.rest_trail, id, s};
            if (s.resting) {
                next.rest = std::make_shared<const eng::Snapshot>(eng::Snapshot::take_without_pixels());
                next.rest_trail = id;
            }
            live_trail_ = id;
            if (wait) {
                // The actions after it take the world away from it.
                if (!acts.empty() && !s.resting) keep_here(id);
                waited = std::move(next);
            } else if (s.moves > o.state.moves) {
                open_.push_back(std::move(next));
            } else {
                open_.push_front(std::move(next));
            }
        }
        if (waited) open_.push_front(std::move(*waited));
    }

    // Steps on while every cube slides, as no key can change anything then
    // (or, pressing only at rest, while any slides), until a choice is open,
    // the level is finished or the attempt is lost.
    Progress run_to_choice() {
        for (int n = 0;; ++n) {
            const Progress p = read_progress(attempt_);
            const bool open = opt_.rest_presses_only ? p.all_rest : p.choice;
            if (p.lost || p.finished || open) return p;
            if (n == kLongestSlide) {
                // A slide that never ends leads nowhere a player could go on from.
                Progress stuck;
                stuck.lost = true;
                return stuck;
            }
            search_step();
        }
    }

    int action_index(const Action& a) {
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i].event == a.event && actions_[i].shots == a.shots) return static_cast<int>(i);
        actions_.push_back(a);
        return static_cast<int>(actions_.size()) - 1;
    }

    void note_state(const PlayState& s) {
        if (s.resting) rest_.insert(s.key);
    }

    // False when the state was reached before at least as well.
    bool remember(const PlayState& s) {
        std::vector<Reached>& front = seen_[s.key];
        for (const Reached& r : front)
            if (r.beats(s.moves, s.measures)) return false;
        const Reached now{s.moves, s.measures};
        front.erase(std::remove_if(front.begin(), front.end(),
                                   [&](const Reached& r) { return now.beats(r.moves, r.measures); }),
                    front.end());
        front.push_back(now);
        return true;
    }

    // The board judges the stars on the attempt's records; the finish state
    // is played on to it once, and what it comes to is kept by its key.
    void finish(const Trail& t, const PlayState& s) {
        const long finish_step = static_cast<long>(eng::world().steps());
        auto it = outcomes_.find(s.key);
        if (it == outcomes_.end()) it = outcomes_.emplace(s.key, play_to_board()).first;
        const Outcome& out = it->second;
        if (opt_.max_moves >= 0 && s.moves > opt_.max_moves) return;
        Finish f;
        f.found = true;
        f.moves = s.moves;
        f.blocks = out.blocks;
        f.key = out.key;
        f.in_fade = s.finished_in_fade;
        f.finish_step = finish_step;
        f.mid_slide = t.mid_slide;
        f.free_press = t.free_press;
        f.shots = t.shot;
        for (int p = t.parent; p >= 0; p = trails_[static_cast<size_t>(p)].parent) {
            const Trail& q = trails_[static_cast<size_t>(p)];
            f.mid_slide = f.mid_slide || q.mid_slide;
            f.free_press = f.free_press || q.free_press;
            f.shots = f.shots || q.shot;
        }
        keep_if_better(report_.fewest, f, t);
        keep_if_better(f.key ? report_.with_key : report_.without_key, f, t);
        if (out.blocks_star) keep_if_better(report_.blocks_kept, f, t);
        if (f.key && out.blocks_star) keep_if_better(report_.all_stars, f, t);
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

    void keep_if_better(Finish& best, Finish f, const Trail& last) {
        if (best.found && best.moves <= f.moves) return;
        std::vector<std::string> lines;
        std::vector<bool> mid_slide;  // of each line
        for (int p = -3; p != -1;) {
            const Trail& q = p == -3 ? last : trails_[static_cast<size_t>(p)];
            if (q.action >= 0) {
                const Action& a = actions_[static_cast<size_t>(q.action)];
                for (auto v = q.volley.rbegin(); v != q.volley.rend(); ++v) {
                    lines.push_back(script_line(a, *v));
                    mid_slide.push_back(false);
                }
                lines.push_back(script_line(a, q.step));
                mid_slide.push_back(q.mid_slide);
            }
            p = q.parent;
        }
        lines.insert(lines.end(), opening_.rbegin(), opening_.rend());
        mid_slide.resize(lines.size(), false);
        std::reverse(lines.begin(), lines.end());
        std::reverse(mid_slide.begin(), mid_slide.end());
        f.script = std::move(lines);
        f.mid_slide_lines.clear();
        for (size_t i = 0; i < mid_slide.size(); ++i)
            if (mid_slide[i]) f.mid_slide_lines.push_back(i);
        best = std::move(f);
    }

    // Rest states from which no chain of steps the search saw reaches a finish.
    long count_dead_ends() const {
        std::unordered_map<uint64_t, std::vector<uint64_t>> into;
        for (const auto& [a, b] : edges_) into[b].push_back(a);
        std::unordered_set<uint64_t> alive(finishing_.begin(), finishing_.end());
        std::vector<uint64_t> todo(finishing_.begin(), finishing_.end());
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
    int live_trail_ = -2;  // the trail the world stands at, -2 when not known
    bool shots_seen_ = false;  // some state could shoot
    std::deque<Open> open_;
    size_t next_progress_ = 0;
    std::unordered_map<int, std::shared_ptr<const eng::Snapshot>> kept_;  // by trail, mid-slide
    std::deque<int> kept_order_;
    std::vector<Trail> trails_;
    std::vector<Action> actions_;
    std::unordered_map<uint64_t, std::vector<Reached>> seen_;
    std::unordered_map<uint64_t, Outcome> outcomes_;
    std::unordered_set<uint64_t> rest_, finishing_;
    std::vector<std::pair<uint64_t, uint64_t>> edges_;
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

void open_levels_up_to(int level) {
    if (CoreData* c = eng::first<CoreData>())
        c->number_levels_unlocked = std::max(c->number_levels_unlocked, static_cast<double>(level));
}

// Boots the game in `dir` and enters the level (or the room by name).
bool enter(const std::string& room, int level, const CheckOptions& o, const ScratchDir& dir,
           std::vector<std::string>& opening, std::string& error) {
    if (dir.path().empty() || !boot(o, dir.path())) {
        error = "the game could not be started";
        return false;
    }
    eng::World& w = eng::world();
    const bool entered = level > 0 ? enter_level_from_command_line(std::to_string(level), "1")
                                   : w.goto_room(room);
    if (!entered || w.room_name() != room) {
        error = "the room " + room + " could not be entered";
        return false;
    }
    // A player who reaches level N has opened N levels, and shots are open
    // from the fourth on.
    open_levels_up_to(o.open_levels > 0 ? o.open_levels : level);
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
    if (level > 0) {
        const level_par par = level_par_table(1, level);
        r.target_moves = par.moves;
        r.target_blocks = par.blocks;
    }
    ScratchDir dir;
    std::vector<std::string> opening;
    if (enter(room, level, o, dir, opening, r.error)) Search(o, r, std::move(opening)).run();
    return r;
}

}  // namespace

LevelReport check_level(int level, const CheckOptions& options) {
    return check(level_room_name(1, level), level, options);
}

LevelReport check_room(const std::string& room, const CheckOptions& options) {
    return check(room, 0, options);
}

bool play_state_after(int level, const std::string& room, const CheckOptions& options, long steps,
                      std::string& out) {
    ScratchDir dir;
    std::string error;
    const std::string name = level > 0 ? level_room_name(1, level) : room;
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
    // The levels the search had open are in a save of the player's, as for
    // one who got there: boot once to write it, then the run reads it.
    const int open = options.open_levels > 0 ? options.open_levels : level;
    if (open > 1) {
        if (!boot(options, dir.path())) return out;
        open_levels_up_to(open);
        if (!save_game(kSaveFileName)) return out;
    }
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
    run.game_flags = {{"--platform", "0"}};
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
    const int last = c ? static_cast<int>(c->max_number_levels) : 0;
    // The final world's rooms hold cutscenes and boards, not puzzles.
    for (int n = 1; n <= last && !rules::is_final_level(n); ++n)
        if (eng::world().room_exists(level_room_name(1, n))) out.push_back(n);
    return out;
}

}  // namespace level_check
