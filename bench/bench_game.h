#pragma once
// The real game booted headless for a benchmark, as `cubo --headless` boots
// it, with its storage in a scratch folder so no one's save is touched.
#include <fcntl.h>
#include <time.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/runner.h"
#include "engine/world/world.h"
#include "levelselect/command_line_level.h"

namespace bench_game {

// One scratch storage folder for the whole benchmark run.
inline const std::string& save_dir() {
    struct Dir {
        std::string path;
        Dir() {
            std::string t = (std::filesystem::temp_directory_path() / "cubo-bench-XXXXXX").string();
            if (char* made = mkdtemp(t.data())) path = made;
        }
        ~Dir() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    static Dir d;
    return d.path;
}

// Boots the game at `scale` with the keyboard platform; `room` empty stays in
// the first room.
inline bool boot(double scale, const std::string& room = "") {
    eng::RunOptions o;
    o.headless = true;
    o.save_dir = save_dir();
    o.render_scale = scale;
    o.game_flags = {{"--platform", "0"}};
    if (!eng::boot_engine(o)) return false;
    eng::world().start();
    return room.empty() || eng::world().goto_room(room);
}

// Boots the game and enters level `n` of the main game as the level select does.
inline bool boot_level(int n, double scale) {
    return boot(scale) && enter_level_from_command_line(std::to_string(n), "1");
}

// CPU time of the whole process so far, in milliseconds.
inline double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline void steps(int n) {
    for (int i = 0; i < n; ++i) eng::world().step();
}

// Runs a program to its end with its output thrown away; true when it exited 0.
inline bool run_quietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (err != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::string solution_file(int n) {
    return std::string(CUBO_SOURCE_DIR) + "/tests/solutions/Level_" + std::to_string(n) + ".txt";
}

}  // namespace bench_game
