/*
 * Keeps a ledger of the hits each wall could have taken, so that shots can be settled when a wall
 * is looked at. Stretches are opened and closed as the piece rests and moves, step() ages them,
 * and settle_at_node() gathers a wall's stretches into one. For a step that looks at a wall, the
 * possible hits and their plan must be asked for before looked_at(), and looked_at() must come
 * before step(). Windows hold times relative to now_, while their origins hold absolute steps,
 * from which plan() builds the script's shots.
 */
#include "tools/shot_credit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <sstream>

#include "tools/shot_lines.h"

namespace level_check {

namespace {

constexpr int kNever = -1000000;
// Two shots a step: Space and a click both fire, at the pointer.
constexpr int kShotsPerStep = 2;
// A wall has at most this many hit points, so no more hits than this matter.
constexpr int kMostHits = 4;

bool any_time(const ShotWindow& w) { return w.first == ShotWindow::kAnyTimeBefore; }

// Firing steps of `w` whose shot can strike in (after, upto], relative to
// now; for a stretch at a rest node, 1 stands for "as many as wanted".
int firing_steps(const ShotWindow& w, int after, int upto) {
    // A shot fired at step g with flight k strikes at g + k, so g must lie between after + 1 - k
    // and upto - k as well as inside the window. With first -10, last -2, k 3, after -5 and upto
    // 0, that gives -7 to -3: five steps, striking at -4 to 0.
    int count = 0;
    for (uint64_t f = w.flights; f; f &= f - 1) {
        const int k = std::countr_zero(f);
        const int lo = any_time(w) ? after + 1 - k : std::max(w.first, after + 1 - k);
        const int hi = std::min(w.last, upto >= ShotWindow::kStillOpen ? ShotWindow::kStillOpen : upto - k);
        if (lo > hi) continue;
        if (any_time(w)) return 1;
        // Different flights share the same firing steps: the widest is a floor.
        count = std::max(count, hi - lo + 1);
    }
    return count;
}

// Can a shot of `w` still strike after `after`?
bool lands_after(const ShotWindow& w, int after) {
    if (!w.flights) return false;
    const int longest = 63 - std::countl_zero(w.flights);
    return w.last == ShotWindow::kStillOpen || w.last + longest > after;
}

void shift(int& t) {
    // These marks are not times and must stay put: once moved, one would no longer compare equal
    // to its constant.
    if (t != ShotWindow::kAnyTimeBefore && t != ShotWindow::kStillOpen && t != kNever) --t;
}

}  // namespace

void ShotCredit::set_walls(const std::vector<int>& ids, long now) {
    ids_ = ids;
    std::sort(ids_.begin(), ids_.end());
    walls_.assign(ids_.size(), WallCredit{});
    now_ = now;
    node_ = -1;
    open_ = false;
}

int ShotCredit::index(int wall_id) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), wall_id);
    return it != ids_.end() && *it == wall_id ? static_cast<int>(it - ids_.begin()) : -1;
}

void ShotCredit::open(const std::vector<ShotLine>& lines, bool at_node) {
    for (const ShotLine& line : lines) {
        const int i = index(line.wall);
        if (i < 0 || !line.flights) continue;
        std::vector<ShotWindow>& ws = walls_[static_cast<size_t>(i)].windows;
        bool have = false;
        // At a node, an open stretch that began in an ordinary step is not enough, since it lacks
        // the "any time before"; away from a node, an open stretch with the same flights already
        // covers the next step.
        for (const ShotWindow& o : ws)
            have = have || (o.last == ShotWindow::kStillOpen && o.flights == line.flights &&
                            (any_time(o) || !at_node));
        if (have) continue;
        ShotWindow w;
        w.first = at_node ? ShotWindow::kAnyTimeBefore : 1;
        w.flights = line.flights;
        // The origin keeps the address of the caller's line, which plan() reads later, so `lines`
        // must outlive this credit. Those from shot_lines() do: its cache is static and erases
        // nothing.
        w.origins.push_back({at_node ? now_ : now_ + 1, at_node ? now_ : ShotWindow::kStillOpen, at_node, &line});
        ws.push_back(std::move(w));
    }
    if (at_node) node_ = now_;
    open_ = true;
}

void ShotCredit::close() {
    for (WallCredit& c : walls_) {
        for (ShotWindow& w : c.windows) {
            if (w.last != ShotWindow::kStillOpen) continue;
            w.last = 0;
            for (ShotOrigin& o : w.origins)
                if (!o.node && o.last == ShotWindow::kStillOpen) o.last = now_;
        }
        // A stretch opened at 1 and closed before a step was played ends at 0, before it began,
        // and is dropped.
        c.windows.erase(std::remove_if(c.windows.begin(), c.windows.end(),
                                       [](const ShotWindow& w) { return !any_time(w) && w.last < w.first; }),
                        c.windows.end());
    }
    open_ = false;
    node_ = -1;
}

int ShotCredit::hits_possible(int wall_id, int most) const {
    const int i = index(wall_id);
    if (i < 0) return 0;
    const WallCredit& c = walls_[static_cast<size_t>(i)];
    int hits = 0;
    for (const ShotWindow& w : c.windows) {
        const int steps = firing_steps(w, c.last_look, 0);
        if (steps == 0) continue;
        if (any_time(w) && w.most == 0) return most;
        hits += w.most ? std::min(w.most, steps * kShotsPerStep) : steps * kShotsPerStep;
        if (hits >= most) return most;
    }
    return std::min(hits, most);
}

std::vector<PlannedShot> ShotCredit::plan(int wall_id, int hits) const {
    std::vector<PlannedShot> out;
    const int i = index(wall_id);
    if (i < 0 || hits <= 0) return out;
    const WallCredit& c = walls_[static_cast<size_t>(i)];
    const long last_look = c.last_look == kNever ? -1000000000L : now_ + c.last_look;  // absolute
    auto full = [&] { return static_cast<int>(out.size()) >= hits; };
    for (const ShotWindow& w : c.windows) {
        if (firing_steps(w, c.last_look, 0) == 0) continue;
        // Gathering set the wall's last look to -1, so a gathered window carries the real one in
        // looked_before.
        const long look = w.settled_at >= 0 ? w.looked_before : last_look;
        // A gathered stretch: its shots land while the player waits at the
        // node that gathered it, before that node's press.
        const bool at_rest_node = w.settled_at >= 0;
        const long settled_at = w.settled_at;
        int given = 0;
        for (const ShotOrigin& o : w.origins) {
            if (!o.line) continue;
            for (uint64_t f = o.line->flights; f && !full(); f &= f - 1) {
                const int k = std::countr_zero(f);
                std::array<int, 2> aim{};
                if (!o.line->aim_for(k, aim)) continue;
                if (o.node) {
                    const long n = o.first;
                    if (look < n + 1) {
                        // Fired while waiting at the node, struck before its press.
                        while (!full() && (w.most == 0 || given < w.most)) {
                            out.push_back({n, 0, -1, k, aim[0], aim[1], settled_at});
                            ++given;
                        }
                        break;
                    }
                    // To strike after the last look, which came after the press,
                    // it leaves `b` steps before the press: it strikes at n - b + k.
                    const long upto = at_rest_node ? 1000000000L : now_;
                    // With n 10, k 6, look 12 and now_ 15, b runs from 1 to 3 and the shots strike
                    // at 15, 14 and 13; b 4 would strike at 12, no later than the look.
                    for (long b = std::max(0L, n + k - upto); b < n + k - look && !full(); ++b)
                        for (int s = 0; s < kShotsPerStep && !full() && (w.most == 0 || given < w.most); ++s) {
                            out.push_back({n, 0, static_cast<int>(b), k, aim[0], aim[1], settled_at});
                            ++given;
                        }
                    continue;
                }
                const long upto = at_rest_node ? 1000000000L : now_;
                for (long g = std::max(o.first, look + 1 - k); g <= std::min(o.last, upto - k) && !full(); ++g)
                    for (int s = 0; s < kShotsPerStep && !full() && (w.most == 0 || given < w.most); ++s) {
                        out.push_back({-1, g, -1, k, aim[0], aim[1], settled_at});
                        ++given;
                    }
            }
        }
        if (full()) break;
    }
    // All or nothing: a partial plan would stand for fewer hits than the search took.
    if (!full()) out.clear();
    return out;
}

void ShotCredit::looked_at(int wall_id) {
    const int i = index(wall_id);
    if (i < 0) return;
    WallCredit& c = walls_[static_cast<size_t>(i)];
    // 1 is the step about to be played; step() then moves it to 0. A closed window ending at -4
    // with a longest flight of 5 strikes at 1 at the latest and is dropped; with 6 it stays.
    c.last_look = 1;
    c.windows.erase(std::remove_if(c.windows.begin(), c.windows.end(),
                                   [](const ShotWindow& w) { return !lands_after(w, 1); }),
                    c.windows.end());
}

void ShotCredit::step() {
    ++now_;
    for (WallCredit& c : walls_) {
        shift(c.last_look);
        for (ShotWindow& w : c.windows) {
            shift(w.first);
            shift(w.last);
        }
        c.windows.erase(std::remove_if(c.windows.begin(), c.windows.end(),
                                       [&](const ShotWindow& w) { return !lands_after(w, c.last_look); }),
                        c.windows.end());
        // With nothing left to land, the last look no longer matters; forgetting it lets such
        // walls compare equal whenever they were looked at.
        if (c.windows.empty()) c.last_look = kNever;
    }
}

void ShotCredit::settle_at_node() {
    close();
    for (WallCredit& c : walls_) {
        // Waiting here lets every shot already fired land before the next
        // press: each firing step whose shot strikes after the last look counts.
        int hits = 0;  // -1: as many as wanted
        std::vector<ShotOrigin> origins;
        std::vector<ShotWindow> kept;
        long looked = c.last_look == kNever ? -1000000000L : now_ + c.last_look;
        // A window gathered at an earlier node brings its own older look; the earliest is kept so
        // that plan() can still reach the origins that window holds.
        for (const ShotWindow& w : c.windows)
            if (w.settled_at >= 0) looked = std::min(looked, w.looked_before);
        for (ShotWindow& w : c.windows) {
            const int steps = firing_steps(w, c.last_look, ShotWindow::kStillOpen);
            if (steps == 0) continue;
            origins.insert(origins.end(), w.origins.begin(), w.origins.end());
            if (hits < 0) continue;
            if (any_time(w) && w.most == 0) hits = -1;
            else hits += w.most ? w.most : steps * kShotsPerStep;
        }
        if (hits != 0) {
            ShotWindow w;
            // With flight 0, last 0 and last_look -1, the window strikes at exactly the node's own
            // step. Later steps move both times together, so it stays possible, but the next look,
            // at 1, drops it: these shots land before the press, not after.
            w.first = ShotWindow::kAnyTimeBefore;
            w.last = 0;
            w.flights = 1;
            // Three firing steps of two shots make 6, cut to 4, so states that differ only in
            // surplus hits stay equal.
            w.most = hits < 0 ? 0 : std::min(hits, kMostHits);
            w.origins = std::move(origins);
            w.settled_at = now_;
            w.looked_before = looked;
            kept.push_back(std::move(w));
        }
        c.windows = std::move(kept);
        c.last_look = c.windows.empty() ? kNever : -1;
    }
}

// Only relative times go in: origins, settled_at and looked_before are steps of the run and would
// tell equal states apart. The wall's index is mixed in so that the same credit on two different
// walls is told apart.
uint64_t ShotCredit::key() const {
    uint64_t h = 0x84222325cbf29ce4ULL;
    auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0x100000001b3ULL;
        h ^= h >> 31;
    };
    for (size_t i = 0; i < walls_.size(); ++i) {
        const WallCredit& c = walls_[i];
        if (c.windows.empty()) continue;
        mix(i);
        mix(static_cast<uint64_t>(static_cast<int64_t>(c.last_look)));
        for (const ShotWindow& w : c.windows) {
            mix(static_cast<uint64_t>(static_cast<int64_t>(w.first)));
            mix(static_cast<uint64_t>(static_cast<int64_t>(w.last)));
            mix(w.flights);
            mix(static_cast<uint64_t>(w.most));
        }
    }
    mix(open_);
    return h;
}

std::string ShotCredit::describe() const {
    std::ostringstream o;
    for (size_t i = 0; i < walls_.size(); ++i) {
        const int hits = hits_possible(ids_[i], kMostHits);
        if (hits) o << ids_[i] << ":" << hits << " ";
    }
    return o.str();
}

}  // namespace level_check
