#pragma once
// The level select's four sounds, each played once with its gain set at once
// from the effects volume: a cursor move, a move onto a button or an arrow, a
// refusal, and a page turned.
enum class menu_sound { none, select, other_select, no_select, slide };

void play_menu_sound(menu_sound s);
