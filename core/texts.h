#pragma once
// What CoreData derives from its settings: the sound gains made from the two
// volumes, and every text array filled in the chosen language.
#include <string>
#include <string_view>
#include <vector>

class CoreData;

namespace core {

// Recomputes the six effect gains and the nine music gains from the volumes.
void compute_gains(CoreData& c);
// Sets the six effect gains on their sounds at once. Applied gains are kept
// within 0..1 whatever a hand-edited volume gave; the fields keep the formula.
void apply_effect_gains(const CoreData& c);
// A gain as it may reach the mixer: within 0..1 (NaN as 0). The music starters
// apply their `vol_music_*` through it too.
double applied_gain(double g);

// The creation's placeholders: "" for the screen texts, "..." for the level
// lines; the five arrays that only the first fill creates are left empty.
void set_text_placeholders(CoreData& c);
// Fills every text array in `language` (0 English, anything else Portuguese).
void fill_texts(CoreData& c, int language);

// Clamps `language`, sets `language_code` and fills the texts.
void serve_language(CoreData& c);
// Computes the gains and applies the effect gains.
void serve_volumes(CoreData& c);

// The opening-dialog array of a level (`A_lvl_NN_dialog_input` in MODE 1,
// `B_lvl_NN_dialog_input` in MODE 2), or nullptr when the level has none.
const std::vector<std::string>* level_dialog_input(const CoreData& c, double mode, double level);
// Index of the first entry of the array's control-hint triplet, or -1.
int hint_triplet_start(double mode, double level);
// The pages shown: the entries before the triplet, the one entry of the
// triplet that `Game_Platform` picks (0 keyboard and mouse, 1 gamepad,
// 2 touch), then the entries after it. Arrays without a triplet give all.
std::vector<std::string> level_dialog_pages(const std::vector<std::string>& entries,
                                            int hint_start, double platform);
std::vector<std::string> level_dialog_pages(const CoreData& c, double mode, double level);

}  // namespace core
