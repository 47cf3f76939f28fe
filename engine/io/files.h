#pragma once
// Files the game touches: its storage folder, the ini reader and writer, atomic
// replacement, the debug log and the system browser.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

namespace files {

// The game's own storage folder: --save-dir, or $XDG_DATA_HOME/cubo, or
// ~/.local/share/cubo; a headless run without --save-dir gets a fresh one.
void set_storage_dir(const std::string& dir);
// A new empty storage folder under the system's temporary folder, removed when
// the process ends (headless runs keep away from the player's save). False,
// after a message, when none can be made.
bool use_fresh_storage_dir();
const std::string& storage_dir();
// A file name inside the storage folder. Names holding a path separator or ".."
// are refused (empty result): only the game's own fixed names are stored there.
std::string storage_path(std::string_view name);

// In the storage folder. A lookup that fails for another reason than a
// missing file (a folder that cannot be searched) says so on stderr.
bool exists(std::string_view name);
bool remove(std::string_view name);
// Writes beside the target and renames over it, so an interrupted write leaves
// the old file whole. Returns false (old file kept) on any failure.
bool write_atomic(const std::string& path, const std::string& data);
// The largest file the game reads whole: its saves, rooms and scripts are a
// few kilobytes, so anything past this is not one of them.
constexpr size_t kMaxReadBytes = 4u << 20;
// Reads a regular file of at most kMaxReadBytes. False when it cannot: `why`
// (when given) then says so in words ("not a regular file", "larger than 4 MB",
// or the system's reason).
bool read_all(const std::string& path, std::string& out, std::string* why = nullptr);

// The names the game saves under in its storage folder. Only what saves of
// these names left behind is ever swept away: the folder may be one the player
// keeps other files in.
void add_saved_name(std::string_view name);
// Removes the temporaries that saves of the saved names, interrupted in
// earlier runs, left in the storage folder; those of a game still running
// there, and every other file, are left alone.
void remove_stale_temporaries();

// Test hooks: fail the next atomic write just before its rename, or run `fn`
// there (another game saving at the same moment).
void fail_next_rename_for_test();
void before_next_rename_for_test(std::function<void()> fn);

}  // namespace files

// An ini file: sections of key=value lines. Reading a missing file gives an
// empty one. Whole numbers up to 1e15 are written as exact integer text.
class Ini {
public:
    // Opens a file in the storage folder (or an absolute path). One open and one
    // close per load or save.
    void open(std::string_view name);
    double read_real(std::string_view section, std::string_view key, double def) const;
    std::string read_string(std::string_view section, std::string_view key,
                            std::string_view def) const;
    bool key_exists(std::string_view section, std::string_view key) const;
    void write_real(std::string_view section, std::string_view key, double v);
    void write_string(std::string_view section, std::string_view key, std::string_view v);
    // Stores when written to; returns false when the store failed (old file kept).
    bool close();
    bool is_open() const { return open_; }

    // Text form, for tests and tools.
    std::string text() const;
    void parse(std::string_view text);
    static std::string format_real(double v);

    // Counters, so tests can check one open and one close per load or save.
    static int opens, closes;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;  // in file order
        std::unordered_map<std::string, size_t> place;          // key -> its index in keys
    };
    const std::string* find(std::string_view section, std::string_view key) const;
    std::vector<Section> sections_;
    std::string path_;
    bool open_ = false, dirty_ = false;
};

// The debug log: stderr, or a file given on the command line.
void log_to_file(const std::string& path);
void log(std::string_view line);
const std::vector<std::string>& log_lines();  // every line of this run, for tests

// Opens a web page in the system browser without a shell; headless runs only record it.
void open_url(const std::string& url);
const std::vector<std::string>& opened_urls();

}  // namespace eng
