#!/usr/bin/env bash
# Configures and builds TepoSauna into build/ (or $BUILD_DIR); TEPO_SANITIZE=ON builds it with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DTEPO_WERROR="${TEPO_WERROR:-OFF}" -DTEPO_SANITIZE="${TEPO_SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
