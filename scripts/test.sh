#!/usr/bin/env bash
# Sets up, builds warning-free and runs the whole test suite.
#
# The suite runs in a network namespace that has only the loopback interface, so no test can
# reach any other address even by mistake. Where the system does not allow a namespace, the
# suite runs without one and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
TEPO_WERROR=ON scripts/build.sh
build_dir="${BUILD_DIR:-build}"

export QT_QPA_PLATFORM=offscreen
ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure --timeout 300 "$@")

if unshare -n true 2>/dev/null; then
  exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh "${ctest_cmd[@]}"
elif unshare -rn true 2>/dev/null; then
  exec unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "${ctest_cmd[@]}"
else
  echo "warning: no loopback-only network namespace here; running the tests without one" >&2
  exec "${ctest_cmd[@]}"
fi
