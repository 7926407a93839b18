#!/usr/bin/env bash
# Compares two folders of window pictures made by scripts/grab-window.sh, pixel by pixel: names
# every picture that differs (with the number of pixels and their bounding box) or is in one
# folder only, and exits non-zero on any difference.
#
#   scripts/compare-grabs.sh DIR_A DIR_B
#
# Builds ui_window_grabs into build/ (or $BUILD_DIR) when it is not built yet.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 DIR_A DIR_B" >&2
  exit 2
fi
a="$(realpath -m "$1")"
b="$(realpath -m "$2")"
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
tool="$build_dir/tests/ui/ui_window_grabs"
if [ ! -x "$tool" ]; then
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  fi
  cmake --build "$build_dir" -j2 --target ui_window_grabs >&2
fi
exec "$tool" --compare "$a" "$b"
