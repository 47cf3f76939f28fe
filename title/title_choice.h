#pragma once
// What the title's menus lead to, and the art of their words in the player's
// language.
#include <string>

#include "engine/assets/assets.h"

class CoreData;

namespace title {

// The four ways on from the title, in the title list's numbering.
enum class TitleChoice { play = 1, second_game = 2, options = 3, quit = 4 };

// The main game in the level select: its view is left as the player had it.
void choose_main_game(CoreData& c);
// The second game, which always opens in the classic view.
void choose_second_game(CoreData& c);

// Takes a choice of the list or the wheel: the level select is the room after
// the title, the options are reached by name, quitting ends the game.
void take_title_choice(TitleChoice choice);
// The choice numbered `number` in the list's numbering; none for any other.
void take_title_choice(double number);

// The sprite of a title word: `english` for language 0, otherwise
// "spr_" + language_code + `suffix` (or `fixed`, a word some languages share).
// `code_used` keeps the code of the language shown ("" for English). A missing
// sprite is not replaced by the English one.
const eng::Sprite* language_art(const char* english, const char* suffix, std::string& code_used,
                                const char* fixed = nullptr);

// The drawing depths of the title screen (lower is in front).
inline constexpr double depth_cover = -1000;    // the room covers, over everything
inline constexpr double depth_list_dark = -11;  // the menu while its second game is lit
inline constexpr double depth_logo = -5;        // the second game's logo
inline constexpr double depth_title_art = -1;
inline constexpr double depth_list = 10;

}  // namespace title
