#!/usr/bin/env bash
# Makes the levels' kept proofs (tests/proofs/ROOM.json) again: by default
# those that are missing or stale (their room or the play sources changed
# since they were made), each in a process of its own, several at once; then
# writes rooms/LEVELS.md's table of the proofs' figures (and, once none is
# stale, tests/proofs/sources.lock: the sources they were all made with).
#
#   scripts/prove_levels.sh                 the stale proofs
#   scripts/prove_levels.sh 6 Level_3_Prototype   these levels' proofs (a number: Level_N)
#   scripts/prove_levels.sh --all           every proof
#   scripts/prove_levels.sh --list          which are stale, and why; makes nothing
# Options: --jobs N (processes at once, default 2: the machine is shared),
# --max-seconds S (processor time of each search, default 60), --max-mb M
# (memory of each process, default 2000), --build DIR (default build),
# --no-pieces (leave out the searches without each piece).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=2 max_seconds=60 max_mb=2000 build=build mode=stale pieces=()
rooms=()
while [ $# -gt 0 ]; do
  case "$1" in
    --all) mode=all ;;
    --list) mode=list ;;
    --jobs) jobs="$2"; shift ;;
    --max-seconds) max_seconds="$2"; shift ;;
    --max-mb) max_mb="$2"; shift ;;
    --build) build="$2"; shift ;;
    --no-pieces) pieces=(--no-pieces) ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    [0-9]*) rooms+=("Level_$1"); mode=named ;;
    Level_*) rooms+=("$1"); mode=named ;;
    *) echo "prove_levels.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
for n in "$jobs" "$max_seconds" "$max_mb"; do
  case "$n" in ''|*[!0-9]*) echo "prove_levels.sh: '$n' is no whole number" >&2; exit 2 ;; esac
done

# The proofs are keyed by the sources as they stand: the checker must be built from them.
if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target cubo_check -j"$jobs" >/dev/null
check="$build/cubo_check"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

case "$mode" in
  list) "$check" --stale-proofs; exit 0 ;;
  all) mapfile -t rooms < <("$check" --proof-rooms) ;;
  stale) mapfile -t rooms < <("$check" --stale-proofs | cut -d: -f1) ;;
esac
if [ ${#rooms[@]} -eq 0 ]; then
  echo "Every kept proof matches its room and the play sources."
else
  echo "Proving ${#rooms[@]} rooms, $jobs at a time, each search within ${max_seconds} s and ${max_mb} MB: ${rooms[*]}"
  start=$(date +%s)
  failed=0
  # A proof whose searches outrun their bounds by far (a search that does not
  # look at its clock) is stopped at ten times the bound of processor time,
  # and kept as a proof that says so.
  cap=$(( max_seconds * 10 + 60 ))
  printf '%s\n' "${rooms[@]}" | xargs -P "$jobs" -I{} sh -c '
    check=$0 room=$1 secs=$2 mb=$3 cap=$4
    if ( ulimit -t "$cap"; exec "$check" --room "$room" --proof tests/proofs --max-seconds "$secs" --max-mb "$mb" $5 >/dev/null ); then
      echo "  $room done"
    elif [ $? -gt 128 ] && "$check" --room "$room" --proof tests/proofs --max-seconds "$secs" --max-mb "$mb" --proof-stopped "$cap"; then
      echo "  $room stopped after $cap s of processor time: kept as an incomplete proof"
    else
      echo "  $room FAILED" >&2; exit 1
    fi' "$check" {} "$max_seconds" "$max_mb" "$cap" "${pieces[*]:-}" || failed=1
  echo "Took $(( $(date +%s) - start )) s."
  [ "$failed" -eq 0 ] || { echo "prove_levels.sh: some proofs could not be made (above)" >&2; exit 1; }
fi
still=$("$check" --stale-proofs)
if [ -n "$still" ]; then
  "$check" --write-proof-table
  echo "Still stale:"; echo "$still"
else
  # The sources every proof was made with: a stale proof's test names the files changed since.
  "$check" --lock-proof-sources
fi
