#pragma once
// What a kept proof of a level (tests/proofs/) is keyed by: the level's room
// file, and the sources that decide play, listed in tests/proofs/sources.txt.
// Either changing makes the proof stale: the level has to be searched again.
//
// The sources are hashed as the compiler reads them, comments, layout and
// the lines that include headers aside, and by their texts alone, not where
// they stand: a comment, a reflowed line or a file moved to another folder
// makes no proof stale. Room files and other data are hashed byte for byte.
#include <filesystem>
#include <string>
#include <vector>

namespace level_check {

// The folder of the kept proofs and the list of sources, from the source root.
inline constexpr const char* kProofDir = "tests/proofs";
inline constexpr const char* kProofSources = "tests/proofs/sources.txt";
// The command that makes stale proofs again, as messages give it.
inline constexpr const char* kRemakeCommand = "scripts/prove_levels.sh";

// The whole of a file, read as it stands; false when it cannot be opened.
bool read_file(const std::filesystem::path& p, std::string& out);

// One source file and the hash of its contents.
struct SourceHash {
    std::string path;  // from the source root
    std::string hash;
    // The kinds whose pieces run it: it decides play only in rooms that place
    // one (a kind matches when its name starts with one of these). Empty: every room.
    std::vector<std::string> kinds;
};

// The files the list names under `root`, sorted, each hashed. A line of the
// list names a file or a folder (ending in '/': its files, not its
// subfolders); a line "-PATH" leaves out a file or every file whose name
// starts with PATH; a line "PATH for KIND..." ties the files whose path
// starts with PATH to those kinds. False, with `error`, when the list cannot
// be read or names nothing that exists.
bool play_sources(const std::string& root, std::vector<SourceHash>& out, std::string& error);

// The hash of the texts that decide play in a room that places `kinds`
// ("" when there are none).
std::string play_key(const std::vector<SourceHash>& sources, const std::vector<std::string>& kinds);

// The kinds a room file places, by its instance lines and its maps (read with
// the default legend `legend`).
std::vector<std::string> room_kinds(const std::string& room_text, const std::string& legend);
// The same for rooms/ROOM.room under `root` (empty when it cannot be read).
std::vector<std::string> room_kinds_of(const std::string& root, const std::string& room);

// The hash of a room file, byte for byte ("" when it cannot be read).
std::string room_key(const std::string& root, const std::string& room);

// C++ text as the compiler reads it: comments and #include lines out, and
// blanks kept only where two words would otherwise run together. Strings and
// characters stand as written.
std::string without_comments_and_layout(const std::string& source);

// A 64-bit FNV-1a hash of `text`, as 16 hex digits.
std::string hash_hex(const std::string& text);

}  // namespace level_check
