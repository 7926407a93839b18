#!/usr/bin/env bash
# Sets up, builds and starts TepoSauna.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${BUILD_DIR:-build}"
if [ -x "$build_dir/app/TepoSauna" ]; then
  exec "$build_dir/app/TepoSauna"
fi
echo "The window is not built yet; the link library and its tests are. Run scripts/test.sh."
