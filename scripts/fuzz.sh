#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs it for a while.
#
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#
# TARGET is reply_check, port or settings; SECONDS defaults to 60. The run starts from the seed
# corpus in fuzz/corpus/TARGET and keeps the new inputs it finds in build-fuzz/corpus/TARGET; an
# input that crashes is written to build-fuzz/crashes/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: scripts/fuzz.sh reply_check|port|settings [SECONDS] [libFuzzer options...]}"
seconds="${2:-60}"
shift $(($# < 2 ? $# : 2))
case "$target" in
  reply_check | port) dict=fuzz/dict/modbus.dict ;;
  settings) dict=fuzz/dict/settings.dict ;;
  *) echo "unknown fuzz target: $target (reply_check, port or settings)" >&2; exit 2 ;;
esac

scripts/setup.sh
build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEPO_FUZZ=ON >/dev/null
cmake --build "$build_dir" --target "fuzz_$target"

mkdir -p "$build_dir/corpus/$target" "$build_dir/crashes"
exec "$build_dir/fuzz/fuzz_$target" -dict="$dict" -max_total_time="$seconds" \
  -artifact_prefix="$build_dir/crashes/$target-" "$@" \
  "$build_dir/corpus/$target" "fuzz/corpus/$target"
