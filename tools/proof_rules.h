#pragma once
// The level rules, judged on a kept proof (level_proof.h):
// a. the moves target is tight: no finish of any kind has fewer counted moves
//    (the second game: a finish with no counted move takes the key);
// b. every star in one run with every press made while all cubes rest;
// c. the blocks target is spent: the fewest walls broken within the moves
//    target is the target (not in the second game);
// d. every finish within the moves target takes the key;
// e. every piece earns its place: without it the all-stars optimum (fewest
//    moves, then fewest walls) changes or no finish with every star is left,
//    unless the piece is scenery;
// f. every rest state reached without a shot reaches a finish.
// The last levels of the way home (targets of 100000) keep no rule a or c.
// A rule a search that did not end cannot show, or a finish whose shots its
// script does not all fire, is "unsure", never "holds".
#include <set>
#include <string>
#include <vector>

#include "tools/json_value.h"

namespace level_check {

enum class Verdict { holds, broken, unsure, waived };

struct RuleVerdict {
    char rule = 'a';
    Verdict verdict = Verdict::unsure;
    std::string why;
};

// `scenery`: the pieces named as scenery for this level (room_pieces.h's names).
std::vector<RuleVerdict> judge_proof(const JsonValue& proof, const std::set<std::string>& scenery);

// Whether each search of the proof ended, and if not, the limits each reached.
bool proof_complete(const JsonValue& proof);
std::string proof_limits(const JsonValue& proof);

const char* verdict_name(Verdict v);

}  // namespace level_check
