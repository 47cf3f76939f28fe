#!/usr/bin/env bash
# Installs the Debian packages that the art and sound generators in tools/
# need. The game's build and its tests never need them: the generated files
# are committed under assets/.
set -euo pipefail
"$(dirname "$0")/install_packages.sh" python3 python3-pil python3-numpy vorbis-tools fonts-dejavu-core
