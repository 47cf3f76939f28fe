#pragma once
// The targets of every level: the one table of the game's moves and
// broken-walls goals (stars 1 and 2).
struct level_par {
    double moves;
    double blocks;
};

// MODE 1 levels 1..63 from the table; every MODE 2 level 1..23 shares one rule.
// A level with no row (0, a number past the game's last level) gets (0, 0),
// so a room entered without a level still runs.
level_par level_par_table(int mode, double level);
