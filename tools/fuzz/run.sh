#!/usr/bin/env bash
# Builds one fuzz harness and runs it for a number of minutes:
#
#   tools/fuzz/run.sh ini|room|script [MINUTES] [--gcc]
#
# With clang (tools/fuzz/setup.sh installs it) the harness is a libFuzzer
# program built with ASan and UBSan in build-fuzz/; otherwise, or with --gcc,
# it is the bounded mutation driver built with gcc's sanitizers in
# build-fuzz-gcc/. Seeds come from the game's own data; what the run finds
# goes to build-fuzz*/artifacts-NAME/, and the corpus it grows to
# build-fuzz*/corpus-NAME/. Exit code 0: nothing found.
set -euo pipefail
cd "$(dirname "$0")/../.."
name="${1:-}"
minutes="${2:-10}"
case "$name" in ini|room|script) ;; *) echo "usage: tools/fuzz/run.sh ini|room|script [MINUTES] [--gcc]" >&2; exit 2;; esac
use_gcc=0
[ "${3:-}" = "--gcc" ] && use_gcc=1
if [ $use_gcc -eq 0 ]; then tools/fuzz/setup.sh || true; fi
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))  # others share the machine
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Configures and builds the harness in folder $1 with the C and C++ compilers $2 and $3.
build_harness() {
  cmake -S . -B "$1" -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBO_SANITIZE=ON -DCUBO_FUZZ=ON -DCUBO_BENCH=OFF >/dev/null &&
    cmake --build "$1" -j"$jobs" --target "fuzz_$name"
}

build=""
if [ $use_gcc -eq 0 ] && command -v clang++ >/dev/null &&
   ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if build_harness build-fuzz clang clang++; then
    build=build-fuzz
  else
    echo "run.sh: the clang build of fuzz_$name failed; falling back on gcc" >&2
  fi
fi
if [ -z "$build" ]; then
  build=build-fuzz-gcc
  build_harness "$build" gcc g++
fi

corpus="$build/corpus-$name"
artifacts="$build/artifacts-$name"
mkdir -p "$corpus" "$artifacts"
case "$name" in  # seeds, and the longest input worth trying
  ini) cp tools/fuzz/seeds/ini/* "$corpus"/; max_len=20000 ;;
  room) cp rooms/*.room "$corpus"/; max_len=8192 ;;
  script) cp tests/solutions/*.txt tests/flow/*.txt "$corpus"/; max_len=4096 ;;
esac
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A fault aborts, so that either driver keeps the input that made it.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
# Messages about refused input are the harnesses' daily bread: kept out of the way.
# The time limit of one input is generous: saves are flushed to the disk, and a
# busy disk can hold a flush for many seconds.
"$build/fuzz_$name" -max_total_time=$((minutes * 60)) -timeout=120 -rss_limit_mb=4096 \
  -max_len=$max_len -dict="tools/fuzz/$name.dict" -artifact_prefix="$artifacts/" \
  -print_final_stats=1 "$corpus" 2> >(grep -v -E '^(cubo: |[^ ]*\.room:|fuzz-script:|draw: )' >&2)
