// The cubo executable: the game in a window, or headless for checks and tests.
#include "engine/run/runner.h"

int main(int argc, char** argv) {
    eng::RunOptions opts;
    int code = 0;
    if (!eng::parse_args(argc, argv, opts, code)) return code;
    return eng::run(opts);
}
