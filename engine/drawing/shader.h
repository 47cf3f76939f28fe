#pragma once
// The two blur passes, done on the CPU: a Gaussian along one axis. They are
// addressed as shaders are elsewhere: looked up by name, given "resolution"
// (width, height in pixels) and "blur_amount" (the strength) through uniform
// handles, set, and reset. While one is set, `apply` gives a blurred copy of
// a canvas: what a surface drawn through that shader shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/drawing/canvas.h"

namespace eng::shader {

enum Axis { Horizontal = 0, Vertical = 1 };

namespace detail {
struct Program {
    const char* name;
    Axis axis;
    double res_w = 0, res_h = 0, amount = 0;
};
inline std::array<Program, 2>& programs() {
    static std::array<Program, 2> p{Program{"shd_gaussian_horizontal", Horizontal},
                                    Program{"shd_gaussian_vertical", Vertical}};
    return p;
}
inline int& current_id() {
    static int id = -1;
    return id;
}
constexpr int kUniforms = 2;  // 0 "resolution", 1 "blur_amount"
// The widest kernel reach in device pixels, so a huge amount stays cheap.
constexpr int kMaxRadius = 64;
}  // namespace detail

// The shader's id, or -1 for a name we do not have.
inline int find(std::string_view name) {
    auto& p = detail::programs();
    for (size_t i = 0; i < p.size(); ++i)
        if (name == p[i].name) return static_cast<int>(i);
    return -1;
}

// A uniform's handle in a shader, or -1.
inline int uniform(int shader, std::string_view name) {
    if (shader < 0 || shader >= static_cast<int>(detail::programs().size())) return -1;
    int u = name == "resolution" ? 0 : (name == "blur_amount" ? 1 : -1);
    return u < 0 ? -1 : shader * detail::kUniforms + u;
}

// Sets a uniform: "resolution" takes (a, b), "blur_amount" takes a.
inline void set_uniform(int handle, double a, double b = 0) {
    if (handle < 0 || handle >= static_cast<int>(detail::programs().size()) * detail::kUniforms)
        return;
    detail::Program& p = detail::programs()[static_cast<size_t>(handle / detail::kUniforms)];
    if (handle % detail::kUniforms == 0) {
        p.res_w = a;
        p.res_h = b;
    } else {
        p.amount = a;
    }
}

inline void set(int shader) {
    detail::current_id() = shader >= 0 && shader < static_cast<int>(detail::programs().size()) ? shader : -1;
}
inline void reset() { detail::current_id() = -1; }
inline int current() { return detail::current_id(); }

// One Gaussian pass of `prog` over `src`. The amount is the standard
// deviation in resolution pixels (its sign does not matter); edges repeat
// their last pixel; colours are weighted by their alpha, so a clear border
// does not darken what it blurs into.
inline Canvas blur(const Canvas& src, int shader) {
    Canvas out = src;
    if (shader < 0 || shader >= static_cast<int>(detail::programs().size())) return out;
    const detail::Program& p = detail::programs()[static_cast<size_t>(shader)];
    const bool horizontal = p.axis == Horizontal;
    const int len = horizontal ? src.pw() : src.ph();
    const int lines = horizontal ? src.ph() : src.pw();
    const double res = horizontal ? p.res_w : p.res_h;
    const double per_pixel = res > 0 ? len / res : 1;
    const double sigma = std::fabs(p.amount) * per_pixel;
    if (!(sigma > 0.0) || len <= 0) return out;
    const int radius = std::min(detail::kMaxRadius, static_cast<int>(std::ceil(3 * sigma)));
    std::vector<double> w(static_cast<size_t>(2 * radius + 1));
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) {
        double v = std::exp(-(k * k) / (2 * sigma * sigma));
        w[static_cast<size_t>(k + radius)] = v;
        sum += v;
    }
    for (double& v : w) v /= sum;
    const Image& in = src.image();
    Image& dst = out.image();
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < len; ++i) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                int j = std::clamp(i + k, 0, len - 1);
                uint32_t c = horizontal ? in.at(j, line) : in.at(line, j);
                double wk = w[static_cast<size_t>(k + radius)];
                double ca = ((c >> 24) & 255) * wk;
                a += ca;
                r += ((c >> 16) & 255) * ca;
                g += ((c >> 8) & 255) * ca;
                b += (c & 255) * ca;
            }
            uint32_t o = 0;
            if (a > 0) {
                auto ch = [&](double v) {
                    return static_cast<uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
                };
                o = (static_cast<uint32_t>(std::clamp(std::lround(a), 0L, 255L)) << 24) |
                    (ch(r) << 16) | (ch(g) << 8) | ch(b);
            }
            int x = horizontal ? i : line, y = horizontal ? line : i;
            dst.px[static_cast<size_t>(y) * dst.w + x] = o;
        }
    }
    return out;
}

// The current shader applied to `src` (a plain copy when none is set).
inline Canvas apply(const Canvas& src) { return blur(src, current()); }

}  // namespace eng::shader
