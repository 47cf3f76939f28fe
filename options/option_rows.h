#pragma once
// The five rows of the options screen, top to bottom: music, sound effects,
// screen shake, language and erase data. Each row is a label on the left that
// names it and a value on the right that shows and holds its setting; this
// table says everything in which the rows differ, and the labels' and the
// values' families take their members from it.
#include <array>

#include "core/core_data.h"
#include "core/rules.h"

enum class option_change {
    music,     // the music volume: the title music follows at once
    effects,   // the sound-effects volume: applied from the next step
    shake,     // screen shake on or off: a shake shows it, the room's end stores it
    language,  // the language: every text changes within two steps
    erase,     // erase data: asks first, then erases everything
};

// The highest value of the language row: CoreData's last language.
inline constexpr double kLastLanguage = -1;

struct option_row {
    int number;          // 1..5, top to bottom
    const char* label;   // the kinds of its two halves
    const char* value;
    option_change change;
    core::Texts CoreData::*name;   // the label's words
    core::Texts CoreData::*words;  // the value's words, one a value; nullptr: the levels 0..10
    bool rereads_words;            // its words change with the language
    double CoreData::*setting;     // what the value starts from and is stored in; nullptr: none
    double highest;                // the highest value, or kLastLanguage
    bool on_off;                   // any stored setting but 1 starts "off"
    bool makes_arrow_pair;         // the first row makes both arrows, the others only `next`
    double arrow_drop;             // px its arrows stand below the values' arrow place
};

inline constexpr std::array<option_row, 5> kOptionRows{{
    {1, "option_01", "option_01_value", option_change::music, &CoreData::opt_music_dlg, nullptr,
     false, &CoreData::music_volume, rules::highest_volume, false, true, 0},
    {2, "option_02", "option_02_value", option_change::effects, &CoreData::opt_sfx_dlg, nullptr,
     false, &CoreData::sfx_volume, rules::highest_volume, false, false, 5},
    {3, "option_03", "option_03_value", option_change::shake, &CoreData::opt_screen_shake_dlg,
     &CoreData::opt_screen_shake_value_dlg, true, &CoreData::screen_shake_ON, 1, true, false, 5},
    {4, "option_04", "option_04_value", option_change::language, &CoreData::opt_language_dlg,
     &CoreData::opt_language_value_dlg, false, &CoreData::language, kLastLanguage, false, false, 5},
    {5, "option_05", "option_05_value", option_change::erase, &CoreData::opt_data_dlg,
     &CoreData::opt_data_value_dlg, true, nullptr, 1, false, false, 5},
}};

inline constexpr int kOptionCount = static_cast<int>(kOptionRows.size());

// The screen's drawing order (lower draws on top): the rows, then the erase
// question's box over them, its answers over the box, and the arrows, which
// frame the answers too, over everything.
namespace options_depth {
inline constexpr double rows = 0;
inline constexpr double question = -10;
inline constexpr double answers = -11;
inline constexpr double arrows = -12;
}  // namespace options_depth
inline constexpr double kRowSpacing = 36;  // px from one row to the next
inline constexpr double kFirstRowY = 18;   // px below the screen's controller

// The row numbered `n`, or nullptr when there is none.
inline const option_row* option_row_numbered(double n) {
    for (const option_row& r : kOptionRows)
        if (r.number == n) return &r;
    return nullptr;
}

// The highest value of the row, as CoreData has it now (the last language is
// CoreData's number of translations); with no CoreData, the build's one.
double highest_value(const option_row& row);

// A family member bound to its row of the table.
struct option_member {
    const char* kind;
    const option_row* row;
};

// The members of a family whose kinds are the rows' `half` (labels or values).
constexpr std::array<option_member, kOptionRows.size()> option_members(
    const char* option_row::*half) {
    std::array<option_member, kOptionRows.size()> m{};
    for (size_t i = 0; i < kOptionRows.size(); ++i) m[i] = {kOptionRows[i].*half, &kOptionRows[i]};
    return m;
}
