#pragma once
// Checked use of the game's numbers. A saved value can be anything a hand edit
// put in the file, and a room's field anything its author typed; such values
// are kept, and only their use is guarded:
// - as a whole number: a double that is not finite or does not fit the integer
//   type gives none, since converting it would be undefined;
// - as an index of CoreData's arrays: an index outside the array reads as the
//   given default and a write there is dropped.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace core {

// The whole number `v` stands for, its fraction dropped (toward zero), or
// nothing when it is NaN, infinite or past what Int holds. Every double the
// game uses or shows as an integer goes through here.
template <class Int>
std::optional<Int> whole(double v) {
    static_assert(std::is_integral_v<Int>);
    if (!std::isfinite(v)) return std::nullopt;
    const double t = std::trunc(v);
    // Both bounds are exact as doubles (0 or powers of two): [min, max + 1).
    const double lo = static_cast<double>(std::numeric_limits<Int>::min());
    const double hi = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (!(t >= lo && t < hi)) return std::nullopt;
    return static_cast<Int>(t);
}

// As `whole`, with `fallback` where there is none.
template <class Int>
Int whole_or(double v, std::type_identity_t<Int> fallback) {
    const std::optional<Int> w = whole<Int>(v);
    return w ? *w : fallback;
}

// A whole number as the player reads it ("LEVEL 10"). Past every integer it
// keeps its short form ("1e+19") rather than twenty digits; "nan" and "inf"
// stay as they are.
inline std::string whole_text(double v) {
    if (const std::optional<long long> w = whole<long long>(v)) return std::to_string(*w);
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::trunc(v)).ptr;
    return std::string(buf, end);
}

// The array position that `i` names, or nothing when it names none (negative,
// past the end, fractional, NaN or huge).
template <class T>
std::optional<size_t> index_of(const std::vector<T>& v, double i) {
    if (!(i >= 0) || i >= static_cast<double>(v.size()) || std::floor(i) != i) return std::nullopt;
    return whole<size_t>(i);
}

template <class T>
T at_or(const std::vector<T>& v, double i, std::type_identity_t<T> def) {
    auto k = index_of(v, i);
    return k ? v[*k] : def;
}

// A star of a 2-D record array: [level][star].
inline double at_or(const std::vector<std::vector<double>>& v, double level, double star,
                    double def) {
    auto k = index_of(v, level);
    return k ? at_or(v[*k], star, def) : def;
}

template <class T>
bool set_at(std::vector<T>& v, double i, std::type_identity_t<T> value) {
    auto k = index_of(v, i);
    if (k) v[*k] = value;
    return k.has_value();
}

inline bool set_at(std::vector<std::vector<double>>& v, double level, double star, double value) {
    auto k = index_of(v, level);
    return k && set_at(v[*k], star, value);
}

}  // namespace core
