// The save file as a player's editor may leave it: any bytes read as an ini
// file and written back; loaded by the game as it starts, shown where its
// numbers are shown, saved, then loaded and saved again to the same bytes.
#include <cstdlib>
#include <fstream>

#include "core/save_file.h"
#include "engine/io/files.h"
#include "fuzz_common.h"
#include "special/cutscene_dialog.h"

namespace {

// The saved file from its first section header on. Keys before any header
// are none of the game's, and kept as they stand, but one that starts with a
// byte-order mark at the head of the file loses the mark when read again.
std::string saved_sections() {
    std::string s;
    eng::files::read_all(eng::files::storage_path(kSaveFileName), s);
    if (s.rfind('[', 0) == 0) return s;
    const size_t header = s.find("\n[");
    return header == std::string::npos ? std::string() : s.substr(header + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text_of(data, size);

    // The reader keeps what it can, and what it wrote reads back the same. (A
    // key that starts with a byte-order mark at the head of the file loses
    // the mark once, as the reader skips one there; then it is stable.)
    eng::Ini ini;
    ini.parse(text);
    eng::Ini again;
    again.parse(ini.text());
    const std::string twice = again.text();
    eng::Ini third;
    third.parse(twice);
    if (third.text() != twice) std::abort();

    std::ofstream(eng::files::storage_path(kSaveFileName), std::ios::binary) << text;
    eng::World& w = fuzz::fresh_game();  // its CoreData loads the file
    w.step();
    w.goto_room("Menu");
    w.step();
    eng::create<cutscene_unlocked_level_dialog>(0, 0);
    w.step();  // every draw handler runs, the texts of the numbers made
    if (!save_game(kSaveFileName)) std::abort();
    // A save loads back to the same save.
    const std::string first = saved_sections();
    load_game(kSaveFileName);
    if (!save_game(kSaveFileName) || saved_sections() != first) std::abort();
    return 0;
}
