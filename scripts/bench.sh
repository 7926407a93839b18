#!/usr/bin/env bash
# Benchmarks TepoSauna on this machine and prints the figures: start-up to the first painted
# frame and peak memory against a plain window showing the same texts and pictures (and, for
# scale, a bare Qt widgets window), CPU and paint events while polling the bundled simulator
# (unchanged values, and at --speed 600), CPU with the window minimised beside the link polling
# alone, the request period, and the longest stretch the UI thread went without returning to its
# event loop (simulator answering, silent, absent). Runs on a virtual display (Xvfb) with a small
# window manager (openbox), so that a minimised window leaves the screen; the simulator listens
# on 127.0.0.1 only.
# First, in a few seconds, the error of the heat-up estimate on the simulated sauna
# (TepoHeatUpBench, at simulated time, no window), with a reading every 1.5 s and every 6 s;
# `scripts/bench.sh --heatup` runs only that (`--heatup --seed N`: other reading noise;
# `--heatup --poll-ms N`: the readings that far apart only).
#
# Other arguments go to the benchmark driver, e.g. `scripts/bench.sh --seconds 20 --runs 3` for a
# quicker, rougher run (defaults: 60 s of polling, 7 start-up runs each).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build_dir="${BUILD_DIR:-build}"
bench="$build_dir/tools/bench"
heatup_status=0
if [ "${1:-}" = "--heatup" ]; then
  scripts/build.sh TepoHeatUpBench
  exec "$bench/TepoHeatUpBench" "${@:2}"
fi
scripts/build.sh TepoSaunaBench TepoSameContentWindow TepoBareWindow TepoSaunaSim TepoHeatUpBench
"$bench/TepoHeatUpBench" || heatup_status=$?
echo
unset QT_QPA_PLATFORM
window_status=0
# On the virtual display the window manager starts first; the driver waits at most 10 s for it
# to take the display and the window manager ends with the driver.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  status=0
  "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
  exit "$status"' bash \
  "$bench/TepoSaunaBench" --driver --sim "$build_dir/tools/sauna-sim/TepoSaunaSim" \
  --same "$bench/TepoSameContentWindow" --bare "$bench/TepoBareWindow" "$@" ||
  window_status=$?
# Either part missing its targets fails the run.
if [ "$window_status" -ne 0 ]; then exit "$window_status"; fi
exit "$heatup_status"
