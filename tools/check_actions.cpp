#include "tools/check_actions.h"

#include <cmath>
#include <set>

#include "engine/runner.h"
#include "engine/world.h"
#include "level/cubo_player.h"
#include "level/player_bullet.h"
#include "level/slide.h"

namespace level_check {

namespace {

// A move key starts only cubes at rest; while every cube slides it does
// nothing at all, so it is not tried.
const std::vector<Action>& move_keys() {
    static const std::vector<Action> keys{
        {{"key", "Left"}, true, 0},
        {{"key", "Up"}, true, 0},
        {{"key", "Right"}, true, 0},
        {{"key", "Down"}, true, 0},
    };
    return keys;
}

std::vector<eng::ScriptEvent> as_script(const Action& a, long step) {
    eng::ScriptEvent e{step, {std::to_string(step)}, 0};
    e.words.insert(e.words.end(), a.event.begin(), a.event.end());
    return {e};
}

// The solid wall whose box holds the point, if any.
eng::Instance* solid_wall_at(double x, double y) {
    eng::Instance* found = nullptr;
    eng::for_each(wall_kind, [&](eng::Instance& w) {
        if (found || !w.solid || !w.has_mask()) return;
        const eng::Rect r = w.bbox();
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) found = &w;
    });
    return found;
}

// The first solid wall on the straight line from (x, y) toward (tx, ty) and
// on past it, walked a pixel at a time within the room.
eng::Instance* first_wall_on_line(double x, double y, double tx, double ty) {
    const double len = std::hypot(tx - x, ty - y);
    if (len == 0) return nullptr;
    const double dx = (tx - x) / len, dy = (ty - y) / len;
    const eng::World& w = eng::world();
    for (double d = 0; d < 1000; d += 1) {
        const double px = x + dx * d, py = y + dy * d;
        if (px < 0 || py < 0 || px > w.room_width() || py > w.room_height()) return nullptr;
        if (eng::Instance* wall = solid_wall_at(px, py)) return wall;
    }
    return nullptr;
}

double* wall_hp_of(eng::Instance& wall) {
    static const eng::FieldName<double> hp{wall_kind, "hp"};
    return hp.in(wall);
}

std::vector<Action> shots_now() {
    std::vector<Action> out;
    cubo_player* p = eng::first<cubo_player>();
    if (!p || p->Move != 0 || !may_shoot(p->shoot_walls)) return out;
    const double x = middle_x(*p), y = middle_y(*p);
    std::set<int> hit;
    eng::for_each(wall_kind, [&](eng::Instance& w) {
        if (!w.solid || !w.has_mask()) return;
        const double tx = middle_x(w), ty = middle_y(w);
        eng::Instance* first = first_wall_on_line(x, y, tx, ty);
        if (!first || !hit.insert(first->id).second) return;
        const double hp = *wall_hp_of(*first);
        if (hp <= 0) return;
        out.push_back({{"click", std::to_string(static_cast<long>(std::lround(tx))),
                        std::to_string(static_cast<long>(std::lround(ty)))},
                       false, static_cast<int>(std::ceil(hp))});
    });
    return out;
}

}  // namespace

// The formation switches its view at any moment: in the 2.5D view its
// slots pass the raised and sunk walls, so where there are some the view is
// part of the play.
const std::vector<Action>& view_keys() {
    static const std::vector<Action> keys{{{"key", "E"}, false, 0}, {{"key", "Q"}, false, 0}};
    return keys;
}

bool walls_that_open() {
    static const char* const kOpening[] = {"cubo_wall_04_high", "cubo_wall_03_high", "cubo_wall_02_high",
                                           "cubo_wall_01_high", "cubo_wall_04_low",  "cubo_wall_03_low",
                                           "cubo_wall_02_low",  "cubo_wall_01_low"};
    for (const char* n : kOpening)
        if (const eng::Kind* k = eng::find_kind(n); k && eng::exists(k)) return true;
    return false;
}

std::vector<Action> actions_now(const PlayState& state, bool shots) {
    std::vector<Action> out;
    for (const Action& a : move_keys())
        if (!a.starts_cubes || state.some_cube_rests) out.push_back(a);
    static const eng::Kind* formation = eng::find_kind("special_level_cubo");
    if (formation && eng::exists(formation) && walls_that_open())
        for (const Action& a : view_keys()) out.push_back(a);
    if (shots && state.resting) {
        const std::vector<Action> s = shots_now();
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}


void apply_before_step(const Action& a, long step) { eng::apply_script_step(as_script(a, step), step); }

void apply_after_step(const Action& a, long step) {
    eng::apply_script_step(as_script(a, step), step + 1);
}

std::string script_line(const Action& a, long step) {
    std::string line = std::to_string(step);
    for (const std::string& w : a.event) line += " " + w;
    return line;
}

}  // namespace level_check
