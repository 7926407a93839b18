#!/usr/bin/env bash
# Sets up, builds warning-free and runs the whole test suite.
#
#   scripts/test.sh [--sanitize] [ctest arguments...]
#
# --sanitize builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer into its own
# folder, build-sanitize/ (or $BUILD_DIR), and runs it there: any finding fails its test.
#
# The suite runs in a network namespace that has only the loopback interface, so no test can
# reach any other address even by mistake. Where the system does not allow a namespace, the
# suite runs without one and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  shift
  export BUILD_DIR="${BUILD_DIR:-build-sanitize}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
scripts/setup.sh
TEPO_WERROR=ON TEPO_SANITIZE=$sanitize scripts/build.sh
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
