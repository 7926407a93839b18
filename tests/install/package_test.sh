#!/usr/bin/env bash
# The Debian package that CPack makes from the build tree (as scripts/package.sh does): its
# contents and its control fields. The run-time dependencies are the libraries the programs
# link, nothing from the build tools.
#
#   package_test.sh BUILD_DIR APP_ID VERSION PACKAGE_NAME
set -euo pipefail
build=$1
app_id=$2
version=$3
package=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  exit 1
fi
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one .deb, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "${package}_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in \
  ./usr/bin/TepoSauna \
  ./usr/bin/TepoSaunaHeadless \
  ./usr/bin/TepoSaunaSim \
  "./usr/share/applications/$app_id.desktop" \
  "./usr/share/metainfo/$app_id.metainfo.xml" \
  "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
  "./usr/share/icons/hicolor/scalable/apps/$app_id.svg" \
  "./usr/share/doc/$package/copyright"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

[ "$(dpkg-deb --field "$deb" Package)" = "$package" ] || fail "Package field"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "Version field"
[ "$(dpkg-deb --field "$deb" Architecture)" = "$arch" ] || fail "Architecture field"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/, /\n/g' <<<"$depends" | sed 's/ .*//; s/:.*//')
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6xml6 libqt6svg6 libmodbus5 \
  libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib"
done
# Only run-time libraries: no development packages or tools.
while read -r name; do
  if grep -Eq -- '-dev$|-dev-tools$|^(cmake|ninja-build|build-essential|googletest|libgtest|libgmock|mbpoll|clang|gcc|g\+\+|cpp|pkg-config)' <<<"$name"; then
    fail "Depends names the build-time package $name"
  fi
done <<<"$names"

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb"): contents and fields good"
