#pragma once
// The save file: an ini file of two sections, "CoreData_Values" (settings,
// MODE 1 progress, cutscenes, MODE 1 records) and "CoreData_Values_mb"
// (MODE 2 progress and records, every key ending in "_mb"), 724 keys in all.
#include <string>
#include <string_view>
#include <vector>

class CoreData;

// The one file name the game saves to, in its storage folder.
inline constexpr std::string_view kSaveFileName = "GameSaved_Data";

// Writes the saved fields of the first CoreData into `name`, creating it when
// missing. The file is replaced whole or not at all; a failed store keeps the
// old file, says so on stderr, and the game goes on. Returns whether it stored.
bool save_game(std::string_view name);
// Reads the saved fields of the first CoreData from `name` (each absent or
// non-numeric key yields its default) and asks for the volumes to be applied.
void load_game(std::string_view name);

// The same on a given CoreData (the free functions use the first instance).
bool save_game(CoreData& c, std::string_view name);
void load_game(CoreData& c, std::string_view name);

// Every key the writer writes, section and name, in the order of access.
struct SaveKey {
    std::string section;
    std::string key;
};
std::vector<SaveKey> save_keys();
