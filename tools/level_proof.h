#pragma once
// A level's kept proof (tests/proofs/ROOM.json): the searches that decide its
// rules, made once by `cubo_check --proof` and read by the tests, so that no
// test run searches a level to its end.
//
// Its searches, each bounded by the same processor time and memory:
// - "every_level_open": every finish the game accepts, for a player who comes
//   back with every level open (shots on every level, the view keys);
// - "without_shots": the same without shots, for the dead ends (a player who
//   shot away a brake strands himself by his own visible doing) and, on the
//   levels before shots open, the first visit;
// - "at_rest": presses made only while every cube rests, for the run with
//   every star that needs no timing;
// - "pieces": where the first search ended, one search a piece, each copycat
//   or mechanism piece taken out, each weak wall made unbreakable.
#include <string>

#include "tools/level_checker.h"

namespace level_check {

// The proofs' format and the searches they hold: a proof of another format is
// stale. Raise it when what a proof searches changes.
inline constexpr int kProofFormat = 2;

struct ProofOptions {
    CheckOptions search;       // its bounds and folders; the rest each search sets
    std::string root = ".";    // the source root, for the keys
    bool pieces = true;        // search each piece's variant where the level's search ended
};

// The room a proof is of: Level_N (the main game's level N) or
// Level_N_Prototype (the second game's). `game` 0 when it is neither.
struct ProofRoom {
    std::string room;
    int level = 0;
    int game = 0;
};
ProofRoom proof_room(const std::string& room);

// Makes the proof of `room` and gives it as JSON; `error` when the room or
// the list of sources cannot be read.
bool make_proof(const ProofRoom& room, const ProofOptions& options, std::string& json,
                std::string& error);

// The proof of a level whose searches were stopped from outside after
// `seconds` of processor time: keyed as any, it holds no search and says so.
bool stopped_proof(const ProofRoom& room, const ProofOptions& options, long seconds, std::string& json,
                   std::string& error);

}  // namespace level_check
