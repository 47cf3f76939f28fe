// Instances that stand still sleep through the step's walks until a write
// wakes them. A run must not tell: every stored solution and every mechanism
// room is played twice through the real game, once as it runs and once with
// every instance woken at the start of every step, and the two give the same
// dumps all along. At every step of both the world's indexes agree with its
// list (World::check).
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/core_data.h"
#include "levelselect/command_line_level.h"
#include "test_world.h"

using namespace cubo_test;

namespace {

struct Play {
    std::string name;
    std::string script;  // under tests/
    bool level;          // entered as `--level N`; else the room by name
};

std::ostream& operator<<(std::ostream& o, const Play& p) { return o << p.name; }

std::vector<Play> plays() {
    std::vector<Play> out;
    for (const char* folder : {"solutions", "mechanisms"}) {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(std::string(CUBO_SOURCE_DIR) + "/tests/" + folder))
            files.push_back(e.path().stem().string());
        std::sort(files.begin(), files.end());
        for (const std::string& f : files)
            out.push_back({f, std::string(folder) + "/" + f + ".txt", std::string(folder) == "solutions"});
    }
    return out;
}

struct PlayRun {
    std::string problem;  // what went wrong, or ""
    std::vector<std::string> dumps;  // of every tenth step and of the last
};

PlayRun play(const Play& p, bool wake_every_step) {
    TempDir dir;
    PlayRun run;
    boot_game(dir.path(), "", {{"--platform", "0"}});
    eng::world().set_wake_every_step(wake_every_step);
    // "Level_N" of the first game, "Level_N_Prototype" of the second.
    const std::string number = p.name.substr(p.name.find('_') + 1);
    const std::string::size_type game2 = number.find("_Prototype");
    const bool entered = p.level ? enter_level_from_command_line(number.substr(0, game2),
                                                                 game2 == std::string::npos ? "" : "2")
                                 : (core_data().number_levels_unlocked = 4,  // shots open
                                    eng::world().goto_room(p.name));
    const auto script = eng::read_script(std::string(CUBO_SOURCE_DIR) + "/tests/" + p.script);
    if (!entered || script.empty()) return {"the play could not start", {}};
    const long last = script.back().step + 200;
    for (long s = 1; s <= last; ++s) {
        eng::apply_script_step(script, s);
        eng::world().step();
        if (const std::vector<std::string> wrong = eng::world().check(); !wrong.empty())
            return {"after step " + std::to_string(s) + ": " + wrong.front(), {}};
        if (s % 10 == 0 || s == last) run.dumps.push_back(eng::dump_json());
    }
    return run;
}

// The play in a process of its own, forked from this one, so that both plays
// start from the same state of everything the engine keeps for the process
// (the numbers of the surfaces made so far among it).
PlayRun play_apart(const Play& p, bool wake_every_step) {
    TempDir dir;
    const std::string file = dir.file("run");
    const pid_t pid = fork();
    if (pid == 0) {
        const PlayRun run = play(p, wake_every_step);
        std::ofstream out(file, std::ios::binary);
        out << run.problem << '\0';
        for (const std::string& d : run.dumps) out << d << '\0';
        out.close();
        std::_Exit(out ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"the play's process failed", {}};
    std::ifstream in(file, std::ios::binary);
    PlayRun run;
    std::string part;
    bool first = true;
    while (std::getline(in, part, '\0')) {
        if (first) run.problem = part;
        else run.dumps.push_back(part);
        first = false;
    }
    return run;
}

// The first line where two dumps differ, with its number.
std::string first_difference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool more_a = static_cast<bool>(std::getline(sa, la));
        const bool more_b = static_cast<bool>(std::getline(sb, lb));
        if (!more_a && !more_b) return "";
        if (!more_a || !more_b || la != lb)
            return "line " + std::to_string(n) + ":\n  " + la.substr(0, 300) + "\n  " + lb.substr(0, 300);
    }
}

class SleepingInstances : public ::testing::TestWithParam<Play> {};

TEST_P(SleepingInstances, PlayAsIfEveryOneWereWokenEveryStep) {
    const PlayRun asleep = play_apart(GetParam(), false);
    const PlayRun woken = play_apart(GetParam(), true);
    ASSERT_EQ(asleep.problem, "");
    ASSERT_EQ(woken.problem, "") << "with every instance woken every step";
    ASSERT_FALSE(asleep.dumps.empty());
    ASSERT_EQ(asleep.dumps.size(), woken.dumps.size());
    for (size_t i = 0; i < asleep.dumps.size(); ++i)
        ASSERT_TRUE(asleep.dumps[i] == woken.dumps[i])
            << "dump " << i << " (step " << (i + 1) * 10 << " or the last): "
            << first_difference(asleep.dumps[i], woken.dumps[i]);
}

INSTANTIATE_TEST_SUITE_P(StoredPlays, SleepingInstances, ::testing::ValuesIn(plays()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
