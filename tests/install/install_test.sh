#!/usr/bin/env bash
# The installed form of TepoSauna, installed from the build tree into a temporary DESTDIR:
# - the tree holds exactly the program, the simulator, the desktop entry, the icons, the
#   metainfo and the copyright file, where the conventions put them;
# - the desktop entry and the metainfo pass their validators and agree with each other;
# - --version and --help answer without a display;
# - the installed program keeps its settings in $XDG_CONFIG_HOME, holds its lock in its data
#   folder in $XDG_DATA_HOME only while it runs, and writes nothing beside itself (its folder is
#   writable here, so the folder does not decide it);
# - `TepoSauna --demo` runs the window against the installed simulator and touches no settings.
#
# Every run of the window is bounded (--quit-after, and `timeout` on top) and talks only to
# 127.0.0.1: its settings file names 127.0.0.1 with polling off, or the demo's simulator.
#
#   install_test.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
build=$1
app_id=$2
version=$3
shift 3
icon_sizes=("$@")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log"
usr=$root/usr

# The tree.
expected=(
  usr/bin/TepoSauna
  usr/bin/TepoSaunaHeadless
  usr/bin/TepoSaunaSim
  "usr/share/applications/$app_id.desktop"
  usr/share/doc/teposauna/copyright
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "usr/share/metainfo/$app_id.metainfo.xml"
)
for size in "${icon_sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f | sed 's|^\./||' | sort) \
  || fail "the installed files differ from the expected ones (< expected, > installed)"
for size in "${icon_sizes[@]}"; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done
[ -x "$usr/bin/TepoSauna" ] && [ -x "$usr/bin/TepoSaunaHeadless" ] && [ -x "$usr/bin/TepoSaunaSim" ] \
  || fail "the programs are not executable"
if readelf -d "$usr/bin/TepoSauna" "$usr/bin/TepoSaunaHeadless" "$usr/bin/TepoSaunaSim" |
  grep -Eq 'RPATH|RUNPATH'; then
  fail "an installed program has a run path"
fi

# The desktop entry and the metainfo.
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
grep -qx "Exec=TepoSauna" "$desktop" || fail "the desktop entry does not start TepoSauna"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "the metainfo's licence"

# The user's settings, in place before the program first runs, so no run of it can read a real
# sauna's settings: a file naming 127.0.0.1 with polling off, and one record left out (read as
# true, its default), which the program's save at the end puts back.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$tmp/runtime
export HOME=$tmp/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$HOME"
config=$tmp/config
mkdir -p "$config/TepoSauna"
settings=$config/TepoSauna/TepoSauna_Config.xml
export XDG_CONFIG_HOME=$config
data=$tmp/data
export XDG_DATA_HOME=$data
cat >"$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<TepoSauna_Config>
  <Records>5</Records>
  <ServerTCP-IP>127.0.0.1</ServerTCP-IP>
  <ServerTCP-Port>1</ServerTCP-Port>
  <ServerTCP-AutoIP>0</ServerTCP-AutoIP>
  <ServerTCP-ConnectAuto>0</ServerTCP-ConnectAuto>
</TepoSauna_Config>
XML
(cd "$root" && find . | sort) >"$tmp/tree.before"

# Help and version need no display.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${no_display[@]}" timeout 30 "$usr/bin/TepoSauna" --version) || fail "--version failed"
[ "$out" = "TepoSauna $version" ] || fail "--version printed '$out'"
out=$("${no_display[@]}" timeout 30 "$usr/bin/TepoSauna" --help) || fail "--help failed"
for option in --help --version --demo; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done
# --headless hands over to the program without a window beside it, which links no widgets.
out=$("${no_display[@]}" timeout 30 "$usr/bin/TepoSauna" --headless --help) \
  || fail "--headless --help failed"
for option in --plan --confirm-safety --demo; do
  grep -q -- "$option" <<<"$out" || fail "--headless --help does not list $option"
done
if ldd "$usr/bin/TepoSaunaHeadless" | grep -q 'libQt6Widgets'; then
  fail "the program without a window links Qt Widgets"
fi
if QT_QPA_PLATFORM=offscreen timeout 30 "$usr/bin/TepoSauna" --no-such-option >/dev/null 2>&1; then
  fail "an unknown option was accepted"
fi

XDG_CONFIG_HOME=$config timeout 60 "$usr/bin/TepoSauna" --quit-after 300 >"$tmp/run.log" 2>&1 \
  || { cat "$tmp/run.log" >&2; fail "the installed program did not end well"; }
grep -q '<ServerTCP-ConstIP>1</ServerTCP-ConstIP>' "$settings" \
  || fail "the settings in XDG_CONFIG_HOME were not saved: $(cat "$settings")"
grep -q '<ServerTCP-IP>127.0.0.1</ServerTCP-IP>' "$settings" || fail "the saved address changed"
diff <(cd "$config" && find . | sort) <(printf '%s\n' . ./TepoSauna ./TepoSauna/TepoSauna_Config.xml) \
  || fail "other files in XDG_CONFIG_HOME"
diff <(cd "$data" && find . | sort) <(printf '%s\n' . ./TepoSauna) \
  || fail "the lock in XDG_DATA_HOME was left behind, or other files are there"
diff "$tmp/tree.before" <(cd "$root" && find . | sort) || fail "the program wrote into its installed tree"
[ -z "$(ls -A "$HOME")" ] || fail "the program wrote into HOME: $(ls -A "$HOME")"

# The demo: the simulator starts beside the program, the window connects to it, and neither
# the user's settings nor the installed tree see a file.
demo_config=$tmp/demo-config
XDG_CONFIG_HOME=$demo_config timeout 60 "$usr/bin/TepoSauna" --demo --quit-after 4000 \
  >"$tmp/demo.log" 2>&1 || fail "the demo did not end well"
grep -Eq '^listening 127\.0\.0\.1:[0-9]+$' "$tmp/demo.log" || fail "the demo's simulator did not start"
grep -Eq '^client 127\.0\.0\.1:[0-9]+ connected$' "$tmp/demo.log" \
  || fail "the demo's window did not connect to its simulator"
grep -q '^stopped signal$' "$tmp/demo.log" || fail "the demo did not stop its simulator"
[ ! -e "$demo_config" ] || fail "the demo wrote settings: $(find "$demo_config")"
diff "$tmp/tree.before" <(cd "$root" && find . | sort) || fail "the demo wrote into the installed tree"
if [ "$failures" -ne 0 ]; then
  echo "--- demo output" >&2
  cat "$tmp/demo.log" >&2
  exit 1
fi
echo "installed tree, validators, settings and demo: all good"
