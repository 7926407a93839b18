#!/usr/bin/env bash
# Grabs the whole main window in each of its pages and main states, in Polish and English, as PNG
# files with stable names in OUTDIR (which must hold no pictures yet), for comparing the looks of
# two versions of the code with scripts/compare-grabs.sh.
#
#   scripts/grab-window.sh OUTDIR
#
# Builds ui_window_grabs into build/ (or $BUILD_DIR) and runs it on the offscreen platform, in a
# loopback-only network namespace where the system allows one. The windows run on a fake
# connection: nothing is sent anywhere.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out="$(realpath -m "$1")"
cd "$(dirname "$0")/.."
if compgen -G "$out/*.png" >/dev/null; then
  echo "$out already holds pictures: give an empty or new folder" >&2
  exit 2
fi
build_dir="${BUILD_DIR:-build}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build_dir" -j2 --target ui_window_grabs

export QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8
grab=("$build_dir/tests/ui/ui_window_grabs" "$out")
if unshare -n true 2>/dev/null; then
  unshare -n sh -c 'ip link set lo up && exec "$@"' sh "${grab[@]}"
elif unshare -rn true 2>/dev/null; then
  unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "${grab[@]}"
else
  echo "warning: no loopback-only network namespace here; grabbing without one" >&2
  "${grab[@]}"
fi
echo "pictures in $out"
