#include "tools/void_walls.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/world/world.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level/player_bullet.h"
#include "level/slide.h"
#include "tools/play_state.h"

namespace level_check {

namespace {

constexpr double kCell = 12;

bool is_cube(const eng::Instance& i) { return i.is<cubo_player>() || i.is<copycat_body>(); }
bool is_wall(const eng::Instance& i) { return i.is(wall_kind); }

// Something a cube or a shot can meet: a kind with a contact either way.
bool meetable(const eng::Instance& i) {
    for (const eng::Kind* c : {&cubo_player::kind(), &copycat_body::kind(), &Player_Bullet_LD::kind()})
        if (c->handles(&i.kind_of()) || i.kind_of().handles(c)) return true;
    return false;
}

double wall_z(eng::Instance& w) {
    const double* z = eng::field_of<double>(w, "z_depth");
    return z ? *z : 0;
}

struct Cell {
    int c, r;
    auto operator<=>(const Cell&) const = default;
};

class Grid {
public:
    Grid(double ox, double oy, double w, double h)
        : ox_(ox), oy_(oy), c0_(index(0 - ox)), r0_(index(0 - oy)), c1_(index(w - 1e-9 - ox)),
          r1_(index(h - 1e-9 - oy)) {}
    static int index(double v) { return static_cast<int>(std::floor(v / kCell)); }
    Cell of(double x, double y) const { return {index(x - ox_), index(y - oy_)}; }
    bool inside(Cell k) const { return k.c >= c0_ && k.c <= c1_ && k.r >= r0_ && k.r <= r1_; }
    bool aligned(double x, double y) const {
        return std::fmod(x - ox_, kCell) == 0 && std::fmod(y - oy_, kCell) == 0;
    }
    eng::Rect box(Cell k) const {
        return {ox_ + k.c * kCell, oy_ + k.r * kCell, ox_ + (k.c + 1) * kCell, oy_ + (k.r + 1) * kCell};
    }

private:
    double ox_, oy_;
    int c0_, r0_, c1_, r1_;
};

constexpr Cell kDirs[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

eng::Rect grown(const eng::Rect& r, double by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

}  // namespace

std::vector<int> walls_cubes_pass_only_to_leave() {
    eng::World& world = eng::world();
    std::vector<eng::Instance*> walls, cubes, others;
    for (eng::Instance* i : world.list()) {
        if (i->destroyed()) continue;
        if (is_wall(*i)) walls.push_back(i);
        else if (is_cube(*i)) cubes.push_back(i);
        else if (!is_scenery_kind(i->kind_of()) && meetable(*i)) {
            if (!i->is<collectible>() && !i->is<cubo_goal>()) return {};  // a piece the test does not know
            others.push_back(i);
        }
    }
    if (walls.empty() || cubes.empty()) return {};
    const Grid grid(std::fmod(walls.front()->x, kCell), std::fmod(walls.front()->y, kCell), world.room_width(),
                    world.room_height());
    std::set<Cell> wall_cells;
    std::vector<std::pair<Cell, eng::Instance*>> by_cell;
    for (eng::Instance* w : walls) {
        const eng::Rect b = w->bbox();
        // Its box is its cell (to the rounding of a sixth of a 72-px mask).
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
        if (wall_z(*w) != 0 || !grid.aligned(w->x, w->y) || !near(b.left, w->x) || !near(b.top, w->y) ||
            !near(b.right, w->x + kCell) || !near(b.bottom, w->y + kCell))
            return {};
        by_cell.push_back({grid.of(w->x, w->y), w});
        wall_cells.insert(grid.of(w->x, w->y));
    }
    std::vector<Cell> starts;
    for (eng::Instance* c : cubes) {
        if (!grid.aligned(c->x, c->y)) return {};
        starts.push_back(grid.of(c->x, c->y));
    }
    auto met_there = [&](Cell k) {
        const eng::Rect b = grid.box(k);
        for (eng::Instance* o : others)
            if (o->has_mask() && o->bbox().overlaps(grown(b, 1))) return true;
        return false;
    };

    // A cube moving along d from cell k meets nothing more, to the room's
    // edge: it is leaving the room.
    auto leaving = [&](Cell k, Cell d) {
        for (Cell n{k.c + d.c, k.r + d.r}; grid.inside(n); n = {n.c + d.c, n.r + d.r})
            if (wall_cells.count(n) || met_there(n)) return false;
        return true;
    };
    std::set<Cell> in_void = wall_cells;  // the walls still taken as opening only the void
    for (;;) {
        // Every cell a cube could be in and still stop somewhere, walls not
        // in the set broken at will.
        std::set<Cell> reach(starts.begin(), starts.end());
        std::vector<Cell> todo = starts;
        while (!todo.empty()) {
            const Cell k = todo.back();
            todo.pop_back();
            for (Cell d : kDirs)
                for (Cell n{k.c + d.c, k.r + d.r}; grid.inside(n) && !in_void.count(n) && !leaving(n, d);
                     n = {n.c + d.c, n.r + d.r})
                    if (reach.insert(n).second) todo.push_back(n);
        }
        std::set<Cell> out;
        for (const auto& [k, w] : by_cell) {
            if (!in_void.count(k)) continue;
            // A cube that passes it is leaving the room (another cube it may
            // meet on the way out is a crash, which loses as surely).
            bool ok = true;
            for (Cell d : kDirs)
                if (reach.count({k.c - d.c, k.r - d.r}) && !leaving(k, d)) ok = false;
            if (!ok) out.insert(k);
        }
        if (out.empty()) break;
        for (Cell k : out) in_void.erase(k);
    }
    std::vector<int> ids;
    for (const auto& [k, w] : by_cell)
        if (in_void.count(k)) ids.push_back(w->id);
    return ids;
}

bool nothing_outside_the_room() {
    const eng::World& w = eng::world();
    const eng::Rect room{0, 0, w.room_width(), w.room_height()};
    for (eng::Instance* i : w.list()) {
        if (i->destroyed() || is_cube(*i) || is_scenery_kind(i->kind_of()) || !i->has_mask()) continue;
        if (!meetable(*i) && !is_wall(*i)) continue;
        const eng::Rect b = i->bbox();
        if (b.left < room.left || b.top < room.top || b.right > room.right || b.bottom > room.bottom) return false;
    }
    return true;
}

bool a_cube_is_outside() {
    const eng::World& w = eng::world();
    for (eng::Instance* i : w.list()) {
        if (i->destroyed() || !is_cube(*i)) continue;
        if (i->x < 0 || i->x > w.room_width() || i->y < 0 || i->y > w.room_height()) return true;
    }
    return false;
}

}  // namespace level_check
