#include "tools/shot_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "core/rules.h"
#include "engine/assets/assets.h"
#include "engine/world/world.h"
#include "level/player_bullet.h"
#include "level/shot_target.h"
#include "level/slide.h"

namespace level_check {

int ShotLine::shortest() const { return flights ? std::countr_zero(flights) : -1; }
int ShotLine::longest() const { return flights ? 63 - std::countl_zero(flights) : -1; }

bool ShotLine::aim_for(int flight, std::array<int, 2>& out) const {
    if (flight < 0 || flight > kLongestFlight || !(flights >> flight & 1)) return false;
    const uint64_t below = flights & ((uint64_t{1} << flight) - 1);
    out = aims[static_cast<size_t>(std::popcount(below))];
    return true;
}

namespace {

// The shot's own length and width, as its creation sets them.
constexpr double kShotLength = 3, kShotWidth = 0.64;
// Far more than the rounding between two ways of placing the same box: a
// single wall within it is the one `wall_struck` picks, whichever it finds.
constexpr double kHair = 1e-6;

struct WallBox {
    eng::Instance* wall;
    eng::Rect box;
};

// The solid walls of the room by the 12-px cells their boxes reach, so a
// shot's box is tested only against the walls about it.
class WallGrid {
public:
    WallGrid(const std::vector<WallBox>& walls, double w, double h)
        : cols_(static_cast<int>(w / kCell) + 3), rows_(static_cast<int>(h / kCell) + 3),
          cells_(static_cast<size_t>(cols_ * rows_)) {
        for (size_t i = 0; i < walls.size(); ++i) {
            const eng::Rect& b = walls[i].box;
            for (int r = row(b.top); r <= row(b.bottom); ++r)
                for (int c = col(b.left); c <= col(b.right); ++c) cells_[index(c, r)].push_back(i);
        }
    }
    // Calls f(i) for each wall that may meet `b` (some twice).
    template <class F>
    void near(const eng::Rect& b, F&& f) const {
        for (int r = row(b.top); r <= row(b.bottom); ++r)
            for (int c = col(b.left); c <= col(b.right); ++c)
                for (size_t i : cells_[index(c, r)]) f(i);
    }

private:
    static constexpr double kCell = 12;
    int col(double x) const { return std::clamp(static_cast<int>(std::floor(x / kCell)) + 1, 0, cols_ - 1); }
    int row(double y) const { return std::clamp(static_cast<int>(std::floor(y / kCell)) + 1, 0, rows_ - 1); }
    size_t index(int c, int r) const { return static_cast<size_t>(r * cols_ + c); }
    int cols_, rows_;
    std::vector<std::vector<size_t>> cells_;
};

// What the lines depend on: where the shot leaves from, the view it may fly
// in, and every wall's place, box and solidity.
uint64_t context_key(double sx, double sy, const std::vector<WallBox>& walls) {
    uint64_t h = 0xcbf29ce484222325ULL;
    auto mix = [&h](double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ULL;
        h ^= h >> 29;
    };
    const eng::World& w = eng::world();
    const eng::View& v = eng::world().view();
    for (double d : {sx, sy, v.x, v.y, w.room_width(), w.room_height()}) mix(d);
    for (const WallBox& b : walls) {
        mix(b.wall->id);
        for (double d : {b.box.left, b.box.top, b.box.right, b.box.bottom}) mix(d);
    }
    return h;
}

// Stops the watcher seeing the oracle's own tests, which the game never made.
class Unwatched {
public:
    explicit Unwatched(eng::OverlapWatcher* w) : was_(w) { eng::watch_overlaps(nullptr); }
    ~Unwatched() { eng::watch_overlaps(was_); }

private:
    eng::OverlapWatcher* was_;
};

}  // namespace

namespace {

std::vector<WallBox> solid_walls(int without) {
    std::vector<WallBox> solid;
    eng::for_each(wall_kind, [&](eng::Instance& wall) {
        if (wall.solid && wall.has_mask() && wall.id != without) solid.push_back({&wall, wall.bbox()});
    });
    return solid;
}

// Turning counter-clockwise from `from` to `to`, in degrees 0..360.
double turn(double from, double to) {
    double d = std::fmod(to - from, 360.0);
    return d < 0 ? d + 360 : d;
}

// Every line from `shooter`, or only those of the aims within `arc` (degrees
// counter-clockwise from `arc_from`) when `arc` is 0 or more.
std::vector<ShotLine> lines_from(const eng::Instance& shooter, const std::vector<WallBox>& solid,
                                 double arc_from = 0, double arc = -1) {
    eng::World& world = eng::world();
    const middle_point from = middle(shooter);
    const Unwatched quiet(eng::overlap_watcher());
    const WallGrid grid(solid, world.room_width(), world.room_height());
    const eng::View& view = world.view();
    const double rw = world.room_width(), rh = world.room_height();
    // A bullet outside the world: its numbers are the game's, its making
    // and flight touch nothing.
    std::unique_ptr<Player_Bullet_LD> shot(new Player_Bullet_LD());
    shot->sprite = eng::assets::sprite("spr_cubo_player_bullet");
    shot->xscale = kShotLength;
    shot->yscale = kShotWidth;

    std::unordered_map<int, ShotLine> lines;
    std::unordered_set<uint64_t> tried;
    std::vector<size_t> near;
    std::vector<eng::Instance*> candidates;
    // The pointer stands on the view, whose rectangle the room's is.
    const int x0 = static_cast<int>(std::ceil(view.x)), y0 = static_cast<int>(std::ceil(view.y));
    const int x1 = static_cast<int>(std::ceil(view.x + view.w)), y1 = static_cast<int>(std::ceil(view.y + view.h));
    for (int ay = y0; ay < y1; ++ay) {
        for (int ax = x0; ax < x1; ++ax) {
            shot->x = from.x;
            shot->y = from.y;
            shot->move_towards(ax, ay, rules::shot_speed);
            const double dir = shot->direction();
            if (arc >= 0 && turn(arc_from, dir) > arc) continue;
            uint64_t bits;
            std::memcpy(&bits, &dir, sizeof bits);
            if (!tried.insert(bits).second) continue;  // the same flight as an aim before
            shot->angle = dir;
            const double h = shot->hspeed, v = shot->vspeed;
            // The box about the shot's place, the same at every place of its flight.
            shot->x = 0;
            shot->y = 0;
            const eng::Rect rel = shot->bbox();
            double x = from.x, y = from.y;
            for (int k = 1; k <= kLongestFlight + 1; ++k) {
                // Gone, in its step, once outside the view's rectangle.
                if (x < view.x || x > view.x + rw || y < view.y || y > view.y + rh) break;
                const double px = x, py = y;
                x = px + h;
                y = py + v;
                const eng::Rect box{x + rel.left, y + rel.top, x + rel.right, y + rel.bottom};
                // The first in creation order is the one the collision meets.
                size_t first = solid.size();
                // The walls within a hair of the box, of which the game picks one.
                near.clear();
                grid.near(box, [&](size_t i) {
                    const eng::Rect& b = solid[i].box;
                    if (i < first && box.overlaps(b)) first = i;
                    if (box.left < b.right + kHair && b.left < box.right + kHair && box.top < b.bottom + kHair &&
                        b.top < box.bottom + kHair && std::find(near.begin(), near.end(), i) == near.end())
                        near.push_back(i);
                });
                if (first == solid.size()) continue;
                eng::Instance* struck = solid[first].wall;
                if (near.size() > 1) {
                    std::sort(near.begin(), near.end());
                    candidates.clear();
                    for (size_t i : near) candidates.push_back(solid[i].wall);
                    // Put back where the move began, as a solid wall puts it.
                    shot->x = px;
                    shot->y = py;
                    shot->xprevious = px;
                    shot->yprevious = py;
                    struck = &wall_struck_among(*shot, *struck, true, candidates);
                }
                ShotLine& line = lines[struck->id];
                if (line.wall == 0) {
                    line.wall = struck->id;
                    line.arc_from = dir;
                } else if (turn(line.arc_from, dir) > line.arc) {
                    // Widen the arc the shorter way round to take this aim in.
                    const double ahead = turn(line.arc_from, dir), behind = turn(dir, line.arc_from);
                    if (behind <= 360 - line.arc && behind < ahead - line.arc) {
                        line.arc += behind;
                        line.arc_from = dir;
                    } else {
                        line.arc = ahead;
                    }
                }
                const int flight = k - 1;
                if (flight <= kLongestFlight && !(line.flights >> flight & 1)) {
                    line.flights |= uint64_t{1} << flight;
                    const uint64_t below = line.flights & ((uint64_t{1} << flight) - 1);
                    line.aims.insert(line.aims.begin() + std::popcount(below), {ax, ay});
                }
                break;
            }
        }
    }
    std::vector<ShotLine> out;
    for (auto& [id, line] : lines) out.push_back(std::move(line));
    std::sort(out.begin(), out.end(), [](const ShotLine& a, const ShotLine& b) { return a.wall < b.wall; });
    return out;
}

}  // namespace

const std::vector<ShotLine>& shot_lines(const eng::Instance& shooter) {
    static std::unordered_map<uint64_t, std::vector<ShotLine>> cache;
    const std::vector<WallBox> solid = solid_walls(0);
    const middle_point from = middle(shooter);
    const uint64_t key = context_key(from.x, from.y, solid);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return cache.emplace(key, lines_from(shooter, solid)).first->second;
}

std::vector<int> walls_behind(const eng::Instance& shooter, int wall) {
    static std::unordered_map<uint64_t, std::vector<int>> cache;
    const std::vector<ShotLine>& now = shot_lines(shooter);
    const auto line = std::find_if(now.begin(), now.end(), [&](const ShotLine& l) { return l.wall == wall; });
    if (line == now.end()) return {};
    const std::vector<WallBox> solid = solid_walls(wall);
    const middle_point from = middle(shooter);
    const uint64_t key = context_key(from.x, from.y, solid) ^ (static_cast<uint64_t>(wall) * 0x9E3779B97F4A7C15ULL);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<int> out;
    for (const ShotLine& l : lines_from(shooter, solid, line->arc_from, line->arc)) {
        const bool struck_before =
            std::any_of(now.begin(), now.end(), [&](const ShotLine& n) { return n.wall == l.wall; });
        if (!struck_before) out.push_back(l.wall);
    }
    return cache.emplace(key, std::move(out)).first->second;
}

std::vector<ShotLine> work_out_shot_lines(const eng::Instance& shooter) {
    return lines_from(shooter, solid_walls(0));
}

bool shots_meet_only_walls() {
    const eng::Kind& bullet = Player_Bullet_LD::kind();
    for (eng::Instance* i : eng::world().list()) {
        if (i->destroyed()) continue;
        const eng::Kind& k = i->kind_of();
        if (k.is(wall_kind)) continue;
        if (k.handles(&bullet) || bullet.handles(&k)) return false;
    }
    return true;
}

}  // namespace level_check
