#!/usr/bin/env bash
# Sets up, builds and packages TepoSauna: the Debian package (program, controller simulator,
# desktop entry, icons, metainfo) lands in build/package/ (or $BUILD_DIR/package). Install it
# with `sudo apt install ./build/package/teposauna_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="${BUILD_DIR:-build}"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir/package" >"$build_dir/package.log" 2>&1 \
  || { cat "$build_dir/package.log" >&2; exit 1; }
rm -rf "$build_dir/package/_CPack_Packages"
for deb in "$build_dir"/package/*.deb; do
  echo "$deb"
done
