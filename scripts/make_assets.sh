#!/usr/bin/env bash
# Re-makes the game's art, sounds and music from tools/, after installing
# what the generators need. Extra arguments go to the art generator (for
# example --sheet /tmp/sheet.png for a contact sheet of every sprite).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup_generators.sh
/usr/bin/python3 tools/art/make_art.py "$@"
/usr/bin/python3 tools/sound/make_sound.py --report
