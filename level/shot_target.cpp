#include "level/shot_target.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/world/world.h"
#include "level/slide.h"

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// When a point leaving (sx, sy) along (vx, vy) enters the box, in moves from
// there (0 or more), or kNever.
double line_enters(double sx, double sy, double vx, double vy, const eng::Rect& r) {
    double from = 0, to = kNever;
    const struct {
        double s, v, lo, hi;
    } axes[] = {{sx, vx, r.left, r.right}, {sy, vy, r.top, r.bottom}};
    for (const auto& a : axes) {
        if (a.v == 0) {
            if (a.s < a.lo || a.s >= a.hi) return kNever;
            continue;
        }
        double in = (a.lo - a.s) / a.v, out = (a.hi - a.s) / a.v;
        if (in > out) std::swap(in, out);
        from = std::max(from, in);
        to = std::min(to, out);
    }
    return from < to ? from : kNever;
}

// When the box `b`, moved along (vx, vy), first touches `r`, in moves.
double box_touches(const eng::Rect& b, double vx, double vy, const eng::Rect& r) {
    const auto axis = [](double v, double lo, double hi, double rlo, double rhi) {
        if (v > 0) return (rlo - hi) / v;
        if (v < 0) return (rhi - lo) / v;
        return -kNever;
    };
    return std::max(axis(vx, b.left, b.right, r.left, r.right), axis(vy, b.top, b.bottom, r.top, r.bottom));
}

}  // namespace

namespace {

// Ranks the walls of `each` the shot meets at the end of its move; the best,
// or `touched` when it meets none.
template <class Each>
eng::Instance& pick(const eng::Instance& shot, eng::Instance& touched, bool solid_only, Each&& each) {
    // The move ran from the step's start; a solid wall put the shot back there.
    const double sx = shot.xprevious, sy = shot.yprevious;
    const double vx = shot.hspeed, vy = shot.vspeed;
    const double ex = sx + vx, ey = sy + vy;
    const double cx = middle_x(shot) - shot.x + sx, cy = middle_y(shot) - shot.y + sy;
    eng::Rect box = shot.bbox();
    box = {box.left - shot.x + sx, box.top - shot.y + sy, box.right - shot.x + sx, box.bottom - shot.y + sy};

    eng::Instance* best = nullptr;
    std::pair<bool, double> best_key{true, kNever};
    each([&](eng::Instance& wall) {
        if ((solid_only && !wall.solid) || !eng::place_meeting_instance(shot, ex, ey, wall)) return;
        const eng::Rect r = wall.bbox();
        const double on_line = line_enters(cx, cy, vx, vy, r);
        const std::pair<bool, double> key =
            on_line < kNever ? std::pair{false, on_line} : std::pair{true, box_touches(box, vx, vy, r)};
        if (!best || key < best_key) {
            best = &wall;
            best_key = key;
        }
    });
    return best ? *best : touched;
}

}  // namespace

eng::Instance& wall_struck(const eng::Instance& shot, eng::Instance& touched, bool solid_only) {
    return pick(shot, touched, solid_only, [](auto&& f) { eng::for_each(wall_kind, f); });
}

eng::Instance& wall_struck_among(const eng::Instance& shot, eng::Instance& touched, bool solid_only,
                                 const std::vector<eng::Instance*>& walls) {
    return pick(shot, touched, solid_only, [&](auto&& f) {
        for (eng::Instance* w : walls) f(*w);
    });
}
