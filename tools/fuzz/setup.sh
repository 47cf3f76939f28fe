#!/usr/bin/env bash
# Installs what the libFuzzer harnesses need (Debian's clang and its runtime
# libraries), when any is missing. Without them run.sh falls back on gcc.
set -euo pipefail
exec "$(dirname "$0")/../../scripts/install_packages.sh" clang libclang-rt-14-dev
