#pragma once
// The three stars of a level, judged on the attempt just finished. The closing
// fade shows them by these rules and the score board stores them by the same.
#include "level/level_records.h"

enum star_index { key_achievement = 0, speed_runner_achievement = 1, clean_runner_achievement = 2 };

inline bool star_earned(int star, const level_records& r) {
    switch (star) {
        case key_achievement: return r.collectible_collected == 1;
        case speed_runner_achievement: return r.player_number_moves <= r.number_moves;
        case clean_runner_achievement:
            return r.player_number_blocks_destroyed <= r.number_blocks_destroyed;
        default: return false;
    }
}
