#!/usr/bin/env bash
# Installs what the benchmark needs (scripts/setup.sh --bench), builds it
# (the game and its yardsticks: the music floor, the paint floor and a
# do-nothing Qt window) in build-bench/ and runs it on a virtual display of
# its own; prints the tables and writes them to build-bench/bench-result.md.
# bench/README.md tells the method.
#
#   bench/run.sh [--rounds N] [--idle S] [--play S] [--display N] [--shots DIR]
#                [--sound pulseaudio|pipewire|disk]
#
# ORBALON_BENCH_BUILD names another build directory, BENCH_JOBS the number
# of build jobs (default: nproc). --rounds is the number of measured runs
# of each program.
set -euo pipefail
cd "$(dirname "$0")/.."

# What only the benchmark needs (the virtual display's tools, a session
# bus, python3); it installs no sound server, and uses the machine's own.
scripts/setup.sh --bench

build=${ORBALON_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DORBALON_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-$(nproc)}" \
  --target bench_orbalon bench_idle_window bench_music_floor bench_window >/dev/null
exec python3 bench/bench.py --build "$build" --out "$build/bench-result.md" "$@"
