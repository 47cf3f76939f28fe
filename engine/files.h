#pragma once
// Files the game touches: its storage folder, the ini reader and writer, atomic
// replacement, the debug log and the system browser.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace files {

// The game's own storage folder: --save-dir, or $XDG_DATA_HOME/cubo, or ~/.local/share/cubo.
void set_storage_dir(const std::string& dir);
const std::string& storage_dir();
// A file name inside the storage folder. Names holding a path separator or ".."
// are refused (empty result): only the game's own fixed names are stored there.
std::string storage_path(std::string_view name);

bool exists(std::string_view name);  // in the storage folder
bool remove(std::string_view name);
// Writes beside the target and renames over it, so an interrupted write leaves
// the old file whole. Returns false (old file kept) on any failure.
bool write_atomic(const std::string& path, const std::string& data);
bool read_all(const std::string& path, std::string& out);

// Test hook: fail the next atomic write just before its rename.
void fail_next_rename_for_test();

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
        std::vector<std::pair<std::string, std::string>> keys;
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
