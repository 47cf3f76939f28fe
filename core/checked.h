#pragma once
// Checked index use of CoreData's arrays. A saved value can be anything a hand
// edit put in the file, and such values are kept; only their use as an index is
// guarded: an index outside the array reads as the given default and a write
// there is dropped.
#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

namespace core {

// The array position that `i` names, or nothing when it names none (negative,
// past the end, fractional, NaN or huge).
template <class T>
std::optional<size_t> index_of(const std::vector<T>& v, double i) {
    if (!(i >= 0) || i >= static_cast<double>(v.size()) || std::floor(i) != i) return std::nullopt;
    return static_cast<size_t>(i);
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
