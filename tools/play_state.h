#pragma once
// What of a level's live state decides how play goes on, read from the real
// instances between two steps: a key for telling states apart, the counted
// moves so far, the measures that only ever hurt when they grow, and whether
// the cubes rest, the attempt was lost or the level was finished.
//
// Every instance and every field counts unless the table in the .cpp names it
// as scenery (effects, the light map, the save state), so a kind added later
// is part of the key until someone shows it changes nothing in play. A
// scenery entry that is wrong would merge states that differ; one that is
// missing only makes the search slower.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/instance.h"

namespace level_check {

struct PlayState {
    uint64_t key = 0;              // everything that counts, but the measures below
    // The same without the walls and the count of walls broken (which the
    // walls gone tell): states that differ only in walls' hit points share it.
    uint64_t key_without_walls = 0;
    std::vector<std::pair<int, double>> walls;  // (id, hit points) of the walls standing, by id
    double moves = 0;              // counted moves of the attempt
    std::vector<double> measures;  // lower is better with all else equal (the death countdown)
    bool resting = false;          // every cube stands still, and no attempt is ending
    bool cubes_rest = false;       // every cube stands still, the attempt ending or not
    bool some_cube_rests = false;  // a move key would start a cube
    bool finished = false;         // the last cube is in: the board is on its way
    bool ending = false;           // a lost attempt's fade runs (a copycat may still rescue it)
    bool finished_in_fade = false; // finished while a lost attempt's fade ran: a rescue
    bool lost = false;             // the room started again: the attempt is over
    bool keyed = true;             // `key`, `key_without_walls` and `walls` were read
};

// Reads the state of the world as it stands (between steps). `attempt` is the
// id of the attempt's level_records instance: when it is gone the room has
// started again, and `lost` is set. Without `with_key` all but the key and the
// walls: enough to tell whether the state is a choice, for the many steps of
// a slide that are none.
PlayState read_play_state(int attempt, bool with_key = true);

// Whether a choice can be made in the state the world stands in, read
// cheaply for the steps where every cube slides: none can, so those steps are
// run through without a key.
struct Progress {
    bool lost = false, finished = false;
    bool choice = false;    // some cube rests: a move key would start it
    bool all_rest = false;  // every cube rests
};
Progress read_progress(int attempt);

// The id of the level_records instance of the attempt in play, 0 for none.
int attempt_id();

// The cube kinds that take move keys, as named in the table.
const std::vector<const eng::Kind*>& cube_kinds();

// True for a kind the table names as scenery: it changes nothing in play.
bool is_scenery_kind(const eng::Kind& k);

// A double field of an instance read through its kind's field list; `fallback`
// when the kind has no such field.
double field_of(eng::Instance& i, const std::string& name, double fallback = 0);

// One line per instance that counts, with each field that counts: what the
// key is made of, for finding a field that changes every step.
std::string describe_play_state();

}  // namespace level_check
