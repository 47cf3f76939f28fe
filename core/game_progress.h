#pragma once
// One game's progress and records. Both games keep the same record, made from
// the same rows of core/core_fields.h: the main game's under the plain names,
// the second game's under the names that end in `_mb`, which the dump, the
// room files and the save file use. progress() is the one place that picks
// between the two.
#include <type_traits>

#include "core/core_data.h"

namespace core {

template <bool Const>
struct BasicProgress {
    template <class T>
    using ref = std::conditional_t<Const, const T&, T&>;
#define CUBO_PROGRESS_MEMBER(name, type, creation, save) ref<type> name;
    CUBO_GAME_SIZES(CUBO_PROGRESS_MEMBER, , main_game)
    CUBO_GAME_PROGRESS(CUBO_PROGRESS_MEMBER, , main_game)
    CUBO_GAME_RECORDS(CUBO_PROGRESS_MEMBER, , main_game)
#undef CUBO_PROGRESS_MEMBER
};
using Progress = BasicProgress<false>;
using ConstProgress = BasicProgress<true>;

// MODE 2 is the second game; any other value plays the main game.
inline bool is_second_game(double mode) { return mode == 2; }

// The record of game `mode`.
Progress progress(CoreData& c, double mode);
ConstProgress progress(const CoreData& c, double mode);

// The record of the game in play.
inline Progress progress(CoreData& c) { return progress(c, c.MODE); }
inline ConstProgress progress(const CoreData& c) { return progress(c, c.MODE); }

}  // namespace core
