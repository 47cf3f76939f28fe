// scripts/start_game.sh, which scripts/play.sh ends with: the input build it
// starts by the pads connected, or the one the command line names. A stand-in
// game answers `--pads` and prints the arguments it was started with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "test_world.h"

namespace {

std::string output_of(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "popen failed";
    std::array<char, 256> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    pclose(p);
    return out;
}

TEST(StartScript, ChoosesTheInputBuildByThePadsConnected) {
    cubo_test::TempDir dir;
    const std::string game = dir.file("game");
    std::ofstream(game) << "#!/bin/sh\n"
                           "if [ \"$1\" = --pads ]; then echo \"$PADS\"; exit \"${PADS_FAIL:-0}\"; fi\n"
                           "echo \"$@\"\n";
    chmod(game.c_str(), 0755);
    struct Case {
        const char* env;
        const char* args;
        const char* started;
    };
    const Case cases[] = {
        {"PADS=0", "--level 1", "--platform 0 --level 1"},
        {"PADS=1", "--level 1", "--level 1"},
        {"PADS=2", "", ""},
        {"PADS=0", "--level 3 --platform 2", "--level 3 --platform 2"},
        {"PADS=1", "--platform 0", "--platform 0"},
        {"PADS=1", "--save-dir /tmp/x", "--save-dir /tmp/x"},
        // A game that cannot tell starts the build a keyboard can play.
        {"PADS= PADS_FAIL=1", "", "--platform 0"},
        {"PADS=nonsense", "--room Menu", "--platform 0 --room Menu"},
    };
    for (const Case& c : cases) {
        const std::string cmd = std::string("env ") + c.env + " scripts/start_game.sh " + game + " " + c.args;
        EXPECT_EQ(output_of(cmd), std::string(c.started) + "\n") << cmd;
    }
}

}  // namespace
