#pragma once
// The kept proofs as a whole: which rooms have one, which are stale, the
// table of their figures in rooms/LEVELS.md and the pieces named scenery there.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/json_value.h"

namespace level_check {

// The rooms that are levels: the main game's in rooms/order.txt and the
// second game's Level_N_Prototype rooms, each holding a level_records.
std::vector<std::string> proof_rooms(const std::string& root);

// The kept proof of `room` (tests/proofs/ROOM.json); false with `error` when
// it is missing or cannot be read.
bool read_proof(const std::string& root, const std::string& room, JsonValue& out, std::string& error);

struct StaleProof {
    std::string room;
    std::string why;  // "no proof", "its room changed", "the play sources changed", ...
};
// The rooms whose kept proof is missing or keyed by another room file or
// other play sources than stand today.
std::vector<StaleProof> stale_proofs(const std::string& root);

// The play sources that differ from those the proofs were last made with
// (tests/proofs/sources.lock), "PATH (changed|new|gone)".
std::vector<std::string> changed_play_sources(const std::string& root);
// Writes tests/proofs/sources.lock for the sources as they stand.
bool write_sources_lock(const std::string& root, std::string& error);

// The pieces rooms/LEVELS.md names as scenery, by room: lines of its
// "Scenery" section, "- ROOM, PIECE: why".
std::map<std::string, std::set<std::string>> scenery_pieces(const std::string& root);

// The table of every kept proof's figures and rules, as rooms/LEVELS.md
// holds it between kTableStart and kTableEnd.
inline constexpr const char* kTableStart = "<!-- The kept proofs' figures: scripts/prove_levels.sh writes this table. -->";
inline constexpr const char* kTableEnd = "<!-- End of the kept proofs' figures. -->";
std::string proof_table(const std::string& root);
// The table as rooms/LEVELS.md holds it today ("" when it holds none).
std::string levels_md_table(const std::string& root);
// rooms/LEVELS.md with its table made again from the proofs.
bool write_levels_md_table(const std::string& root, std::string& error);

}  // namespace level_check
