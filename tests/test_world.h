#pragma once
// Helpers for tests that drive the real game or a bare world, step by step.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/io/files.h"
#include "engine/io/input.h"
#include "engine/run/runner.h"
#include "engine/world/world.h"

namespace cubo_test {

// A fresh, empty folder under the system temp folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cubo-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Boots the real game headless, as `cubo --headless` does, with its storage in
// a temp folder. `flags` are game flags such as {"--platform", "0"}.
inline void boot_game(const std::string& save_dir, const std::string& room = "",
                      std::map<std::string, std::string> flags = {}) {
    eng::RunOptions o;
    o.headless = true;
    o.save_dir = save_dir;
    o.room = room;
    o.game_flags = std::move(flags);
    ASSERT_TRUE(eng::boot_engine(o));
    eng::world().start();
    if (!room.empty()) {
        ASSERT_TRUE(eng::world().goto_room(room)) << room;
    }
}

// An empty world with no rooms, for engine tests that add their own.
inline void bare_world() {
    eng::RunOptions o;
    o.headless = true;
    eng::reset_world();
    eng::input::reset();
    eng::audio::reset();
    (void)o;
}

// A table case named by its row: the row's `name`, its words joined by "_"
// and anything but letters and digits left out ("next on 9: the menu" is
// next_on_9_the_menu), as the parameterised tests' third argument.
struct NamedByRow {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        std::string out;
        bool gap = false;
        for (const char ch : std::string(info.param.name)) {
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                if (gap && !out.empty()) out += '_';
                out += ch;
                gap = false;
            } else {
                gap = true;
            }
        }
        return out;
    }
};

// A 240 x 120 test room with its view the room's size.
inline eng::RoomDef room(const std::string& name, std::vector<eng::RoomInstanceDef> insts = {}) {
    eng::RoomDef r;
    r.name = name;
    r.file = name + ".room";
    r.width = 240;
    r.height = 120;
    r.view.w = 240;
    r.view.h = 120;
    r.instances = std::move(insts);
    return r;
}

// A white square sprite of `side` pixels and `frames` frames, its mask the
// whole square, added to the assets under `name`.
inline const eng::Sprite* white_sprite(const std::string& name, int side, int frames) {
    eng::Sprite sp;
    sp.name = name;
    sp.w = sp.h = side;
    sp.mask_right = sp.mask_bottom = side;
    eng::Image img;
    img.w = img.h = side;
    img.px.assign(static_cast<size_t>(side) * side, 0xFFFFFFFF);
    sp.frames = std::vector<eng::Image>(static_cast<size_t>(frames), img);
    return eng::assets::add_sprite(sp);
}

// Steps draw no pixels unless asked: a test that reads the frame (or a
// surface the view draws into) after stepping asks for every step's pixels,
// as a window shows them. Booting again goes back to pixels on request.
inline void draw_every_step() { eng::world().set_pixels(eng::Pixels::EveryStep); }

// A kind by its name (a family's member, or any kind); the test stops when
// there is none.
inline const eng::Kind* kind(const std::string& name) {
    const eng::Kind* k = eng::find_kind(name);
    if (!k) {
        ADD_FAILURE() << "no object kind " << name;
        std::abort();
    }
    return k;
}
template <class T = eng::Instance>
T* first_of(const std::string& name) {
    return static_cast<T*>(eng::first(kind(name)));
}
inline int count_of(const std::string& name) { return eng::count(kind(name)); }

inline void steps(int n) {
    for (int i = 0; i < n; ++i) eng::world().step();
}

// A key tapped: down before the next step, up before the one after.
inline void tap(eng::Key k) {
    eng::input::inject_key(k, true);
    eng::world().step();
    eng::input::inject_key(k, false);
}

// A left click at a room position (press in one step, release in the next).
inline void click(double x, double y) {
    eng::input::inject_mouse_move(x, y);
    eng::input::inject_mouse_button(true);
    eng::world().step();
    eng::input::inject_mouse_button(false);
}

// Runs a script text through the real step loop for `count` steps.
inline void run_script(const std::string& text, long count) {
    auto script = eng::parse_script(text, "test-script");
    long start = static_cast<long>(eng::world().steps());
    for (long s = 1; s <= count; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
    }
    (void)start;
}

}  // namespace cubo_test
