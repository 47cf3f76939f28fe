#pragma once
// The board's last act: the attempt's stars and best records into CoreData,
// the levels it opens, a save, and the finisher's flag for the chosen way on
// (`option_select`: -1 menu, 0 replay, 1 next).
void score_board_write_back(double option_select);

class CoreData;
// The main game's unlock rules for the level in play: the next level, past
// a world's tenth from its ninth, and the final world once every tenth level
// holds its key. The final cutscene applies them too.
void unlock_main_game(CoreData& c);
