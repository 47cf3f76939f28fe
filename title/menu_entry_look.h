#pragma once
// How an entry of the title's menus looks, step by step, in the list and in
// the wheel alike: its art in the player's language, its frame and its depth.
// The lit entry of the main game blinks; while the second game's entry is lit
// it blinks in its dark art and the whole menu turns dark and comes forward.
#include <string>

#include "engine/world/instance.h"
#include "title/title_choice.h"

namespace title {

// The fields of the look that an entry keeps as its own.
struct EntryLook {
    double i = 0;          // the blink's counter (the two entries that blink)
    double animation = 0;  // and its phase
    std::string language_code;
};

// The entry's art at its creation: plain, frame 0, the first blink speed,
// behind the title art.
void start_entry_look(eng::Instance& entry, EntryLook& look, TitleChoice role);
// One step of the look. `lit`: this entry is highlighted; `second_lit`: the
// second game's entry of the same menu is.
void step_entry_look(eng::Instance& entry, EntryLook& look, TitleChoice role, bool lit,
                     bool second_lit);

// The highlight: 1 on the lit entry, 0.25 on the others.
inline constexpr double lit_alpha = 1;
inline constexpr double dim_alpha = 0.25;

// The menus' move sound, at the effects gain.
void play_select_sound();

}  // namespace title
