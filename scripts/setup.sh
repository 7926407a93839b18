#!/usr/bin/env bash
# Installs every Debian package that building, testing and running TepoSauna needs.
# Safe to run again: when everything is already installed it only checks and returns.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format
  # Qt 6: Core, Network, Xml, Widgets, Svg, and the platform plugins (xcb, offscreen)
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
  # translations: Qt's LinguistTools for CMake, lupdate and lrelease, and Qt's own texts in
  # Polish and English
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # tests
  libgtest-dev libgmock-dev googletest xvfb xauth iproute2 util-linux
  # a small window manager for the benchmark's virtual display, so that a minimised window is
  # really taken off the screen, and xprop to see that it has taken the display
  openbox x11-utils
  # a private session bus for the ready notification's test (dbus-run-session)
  dbus-daemon
  # fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # controller simulator and its independent test client
  libmodbus-dev mbpoll
  # install and package checks: desktop entry and metainfo validators, the .deb's run-time
  # dependencies (dpkg-shlibdeps, file)
  desktop-file-utils appstream dpkg-dev file
  # fonts that stand in for Arial and Verdana with matching metrics
  fontconfig fonts-liberation2 fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi

echo "Installing: ${missing[*]}"
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
