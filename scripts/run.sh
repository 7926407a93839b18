#!/usr/bin/env bash
# Sets up, builds and runs the TepoSauna demo: the program's own demo mode (`TepoSauna --demo`),
# which starts the bundled controller simulator on 127.0.0.1 and the window pointed at it.
#
# The demo runs from its own folder (build/demo) with its own settings file naming the
# simulator, so it never touches the settings of an app you use with a real sauna; the folder
# keeps the simulated sauna's heat-up history between runs. The simulator listens on port 1502
# (SIM_PORT=1503 scripts/run.sh for another) and logs to build/sim.log. Without a display the
# window runs on a virtual one (Xvfb). Only the program and the simulator are built.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh TepoSauna TepoSaunaSim
build_dir="$(pwd)/${BUILD_DIR:-build}"
app="$build_dir/app/TepoSauna"
sim_port="${SIM_PORT:-1502}"
log="$build_dir/sim.log"

# The demo mode starts the simulator (beside the program in the build tree) at four times real
# time, searches only 127.0.0.0/24 and stops the simulator when the window closes.
demo=("$app" --demo --demo-dir "$build_dir/demo" --demo-port "$sim_port" --demo-log "$log")
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the window on a virtual display (Xvfb)."
  xvfb-run -a "${demo[@]}" || status=$?
else
  "${demo[@]}" || status=$?
fi
if [ "$status" -ne 0 ] && ! grep -q '^listening ' "$log" 2>/dev/null; then
  echo "The controller simulator did not start (port $sim_port taken? try SIM_PORT=1503)." >&2
fi
exit "$status"
