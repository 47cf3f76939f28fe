#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
set -euo pipefail
"$(dirname "$0")/install_packages.sh" build-essential cmake pkg-config libsdl2-dev libfreetype-dev \
  fonts-dejavu-core libpng-dev libvorbis-dev libgtest-dev googletest libbenchmark-dev
