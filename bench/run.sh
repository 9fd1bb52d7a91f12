#!/usr/bin/env bash
# Builds the benchmark (the game and its two yardsticks: the music floor and
# a do-nothing Qt window) in build-bench/ and runs it on a virtual display of
# its own; prints the tables and writes them to build-bench/bench-result.md.
# bench/README.md tells the method.
#
#   bench/run.sh [--rounds N] [--idle S] [--play S] [--display N] [--shots DIR]
#
# ORBALON_BENCH_BUILD names another build directory, BENCH_JOBS the number
# of build jobs (default: nproc). --rounds is the number of measured runs
# of each program.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in cmake python3 Xvfb openbox xdotool xprop import dbus-daemon; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "bench: missing tools: ${missing[*]} (scripts/setup.sh --test installs them)" >&2
  exit 2
fi

build=${ORBALON_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DORBALON_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc)}" \
  --target bench_orbalon bench_idle_window bench_music_floor bench_window >/dev/null
exec python3 bench/bench.py --build "$build" --out "$build/bench-result.md" "$@"
