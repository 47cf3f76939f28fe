// The save file as a player's editor may leave it: any bytes read as an ini
// file and written back, and loaded by the game as it starts, shown where its
// numbers are shown, saved, and loaded and saved again.
#include <cstdlib>
#include <fstream>

#include "core/save_file.h"
#include "engine/files.h"
#include "fuzz_common.h"
#include "special/cutscene.h"

namespace {

std::string saved_text() {
    std::string s;
    eng::files::read_all(eng::files::storage_path(kSaveFileName), s);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text_of(data, size);

    // The reader keeps what it can, and what it kept reads back the same.
    eng::Ini ini;
    ini.parse(text);
    const std::string once = ini.text();
    eng::Ini again;
    again.parse(once);
    if (again.text() != once) std::abort();

    std::ofstream(eng::files::storage_path(kSaveFileName), std::ios::binary) << text;
    eng::World& w = fuzz::fresh_game();  // its CoreData loads the file
    w.step();
    w.goto_room("Menu");
    w.step();
    eng::create<cutscene_unlocked_level_dialog>(0, 0);
    w.draw_frame();
    if (!save_game(kSaveFileName)) std::abort();
    // A save loads back to the same save.
    const std::string first = saved_text();
    fuzz::fresh_game();
    if (!save_game(kSaveFileName) || saved_text() != first) std::abort();
    return 0;
}
