#pragma once
// A fixture that boots the real game headless with its storage in a fresh
// folder, and reaches the save file and the one CoreData.
#include <fstream>
#include <sstream>

#include "core/core_data.h"
#include "core/save_file.h"
#include "test_world.h"

namespace cubo_test {

class CoreGame : public ::testing::Test {
protected:
    TempDir dir;

    void boot(std::map<std::string, std::string> flags = {}) {
        boot_game(dir.path(), "", std::move(flags));
    }
    CoreData& core() {
        CoreData* c = eng::first<CoreData>();
        if (!c) throw std::runtime_error("no CoreData");
        return *c;
    }
    std::string save_path() const { return dir.file(std::string(kSaveFileName)); }
    bool save_exists() const { return std::filesystem::exists(save_path()); }
    void write_save(const std::string& text) const {
        std::ofstream(save_path(), std::ios::binary) << text;
    }
    std::string read_save() const {
        std::ifstream in(save_path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace cubo_test
