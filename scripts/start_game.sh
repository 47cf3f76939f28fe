#!/usr/bin/env bash
# Starts the game built at $1 with the rest of the arguments, choosing the
# input build when none is named: the gamepad build when a game controller is
# connected at start, the keyboard-and-mouse build when none is (a pad plugged
# in later is not looked for then). `--platform N` names any build.
set -euo pipefail
game="$1"
shift
ask=(--pads)
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
        --platform) exec "$game" "$@" ;;
        # The pad mappings of the game's folder count too.
        --save-dir) ask+=(--save-dir "${args[i + 1]:-}") ;;
    esac
done
pads="$("$game" "${ask[@]}" 2>/dev/null || true)"
if [[ "$pads" =~ ^[1-9][0-9]*$ ]]; then
    exec "$game" "$@"
fi
exec "$game" --platform 0 "$@"
