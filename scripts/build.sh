#!/usr/bin/env bash
# Configures and builds TepoSauna into build/ (or $BUILD_DIR): everything, or only the targets
# named on the command line.
#
#   scripts/build.sh [TARGET...]
#
# TEPO_WERROR=ON|OFF (warnings as errors) and TEPO_SANITIZE=ON|OFF (AddressSanitizer and
# UndefinedBehaviorSanitizer) are passed to CMake only when they are set; otherwise the build
# folder keeps what it was configured with, so a build for the demo never recompiles what the
# test build left there.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
options=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}")
if [ -n "${TEPO_WERROR:-}" ]; then options+=(-DTEPO_WERROR="$TEPO_WERROR"); fi
if [ -n "${TEPO_SANITIZE:-}" ]; then options+=(-DTEPO_SANITIZE="$TEPO_SANITIZE"); fi
cmake -S . -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build_dir" -j"$(nproc)" ${targets[@]+"${targets[@]}"}
