#!/usr/bin/env bash
# Sets up, builds and runs the TepoSauna demo: the bundled controller simulator on 127.0.0.1
# and the app pointed at it.
#
# The demo runs from its own folder (build/demo) with its own settings file naming the
# simulator, so it never touches the settings of an app you use with a real sauna.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build_dir="$(pwd)/${BUILD_DIR:-build}"
sim="$build_dir/tools/sauna-sim/TepoSaunaSim"
app="$build_dir/app/TepoSauna"
sim_port="${SIM_PORT:-1502}"
# Four times real time: a heat-up of the simulated room takes about four minutes, long enough for
# the window to show its estimate for a while before the sauna is ready.
sim_speed=4

if [ ! -x "$app" ]; then
  echo "The window is not built yet; running the controller simulator alone (Ctrl+C stops it)."
  exec "$sim" --port "$sim_port" --speed "$sim_speed"
fi

"$sim" --port "$sim_port" --speed "$sim_speed" > "$build_dir/sim.log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT
# Wait (at most 5 s) until the simulator accepts connections.
for _ in $(seq 50); do
  grep -q '^listening ' "$build_dir/sim.log" 2>/dev/null && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "The controller simulator did not start (port $sim_port taken? try SIM_PORT=1503):" >&2
    cat "$build_dir/sim.log" >&2
    exit 1
  fi
  sleep 0.1
done

demo="$build_dir/demo"
mkdir -p "$demo"
cp -f "$app" "$demo/TepoSauna"
cat > "$demo/TepoSauna_Config.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<TepoSauna_Config>
  <Records>5</Records>
  <ServerTCP-IP>127.0.0.1</ServerTCP-IP>
  <ServerTCP-Port>$sim_port</ServerTCP-Port>
  <ServerTCP-ConstIP>1</ServerTCP-ConstIP>
  <ServerTCP-AutoIP>0</ServerTCP-AutoIP>
  <ServerTCP-ConnectAuto>1</ServerTCP-ConnectAuto>
</TepoSauna_Config>
XML

# The simulated sauna's heat-up history stays in the demo folder too, apart from the one the
# program learns from a real sauna.
export XDG_DATA_HOME="$demo/data"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the window on a virtual display (Xvfb)."
  xvfb-run -a "$demo/TepoSauna" --search-loopback
else
  "$demo/TepoSauna" --search-loopback
fi
