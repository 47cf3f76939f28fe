#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window: the
# gamepad build with a pad connected, else the keyboard-and-mouse build
# (scripts/start_game.sh); `--platform N` chooses any.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target cubo
exec scripts/start_game.sh build/cubo "$@"
