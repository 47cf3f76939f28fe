#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build, and an AddressSanitizer + UndefinedBehaviorSanitizer build. Last, the
# whole tree (the fuzz harnesses with it) is compiled with clang as well, so
# that the code keeps building with both compilers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
tools/fuzz/setup.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBO_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCUBO_SANITIZE=ON -DCUBO_WERROR=ON -DCUBO_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# The complete searches of the shipped levels run in the normal build only:
# under the sanitizer each takes ten to twenty times as long, and the search
# code they run is the same the checker's own test rooms run here.
whole_level_searches='(ShippedLevel|SpecialLevel)\.|(FullSearchReplay|PressWindows)\..*/Level_|MechanismRoomSearch\..*/Test_Transporters'
# Static objects register the game's kinds, so their start-up order is checked
# too; a reference to a finished function's locals is caught as well.
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -E "$whole_level_searches"

echo "== clang build (compiled and linked, not run)"
# Unoptimised and without debug information: only whether it builds counts.
cmake -S . -B build-clang -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCUBO_WERROR=ON -DCUBO_FUZZ=ON >/dev/null
cmake --build build-clang -j"$jobs"
