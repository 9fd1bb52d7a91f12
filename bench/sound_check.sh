#!/usr/bin/env bash
# Renders both pieces of music and the six waves through the game's sound
# path (bench_sound_render, SDL's disk driver) into DIR and writes DIR/sums.txt:
# for each sound its length in frames and the SHA-256 of its samples from the
# first sound to the last (the silence before and after depends on when the
# device happened to start). Two renderings sound alike sample for sample
# when their sums.txt are the same:
#
#   bench/sound_check.sh DIR [--against OTHER_DIR]
#
# ORBALON_BENCH_BUILD names the build directory (default build-bench, which
# bench/run.sh uses too). SDL_DISKAUDIODELAY=0 by default: rendered as fast
# as the machine can; set it to -1 for SDL's own pace, the sound's own
# length (about two minutes).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  echo "usage: bench/sound_check.sh DIR [--against OTHER_DIR]" >&2
  exit 2
fi
out=$1
against=
if [ $# -ge 3 ] && [ "$2" = --against ]; then against=$3; fi

build=${ORBALON_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -DORBALON_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${BENCH_JOBS:-4}" --target bench_sound_render orbalon_assets >/dev/null

data="$build/data"
mkdir -p "$out"
delay=${SDL_DISKAUDIODELAY:-0}
if [ "$delay" = -1 ]; then unset SDL_DISKAUDIODELAY; else export SDL_DISKAUDIODELAY=$delay; fi

# One process: the second rendering of the game music is a piece loaded a
# second time, as at the second New Game.
args=()
declare -A taken=()
for sound in music.mid victory.mid music.mid inputok.wav start.wav phaser.wav \
             holoorbalon1.wav holoorbalon2.wav holoorbalon3.wav; do
  name=${sound%.*}
  [ -n "${taken[$name]:-}" ] && name=$name-again
  taken[$name]=1
  rm -f "$out/$name.raw"
  args+=("$out/$name.raw" "$data/$sound")
done
"$build/bench_sound_render" "${args[@]}"

python3 - "$out" <<'EOF'
import hashlib, os, sys
out = sys.argv[1]
lines = []
for name in sorted(f for f in os.listdir(out) if f.endswith(".raw")):
    data = open(os.path.join(out, name), "rb").read()
    frames = [data[i:i + 8] for i in range(0, len(data) - 7, 8)]  # 32-bit float stereo, the mix
    silent = bytes(8)
    first = next((i for i, f in enumerate(frames) if f != silent), len(frames))
    last = next((i for i in range(len(frames) - 1, -1, -1) if frames[i] != silent), -1)
    sound = b"".join(frames[first:last + 1])
    lines.append(f"{name[:-4]} {len(sound) // 8} frames {hashlib.sha256(sound).hexdigest()}")
with open(os.path.join(out, "sums.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
print("\n".join(lines))
EOF

if [ -n "$against" ]; then
  if diff "$against/sums.txt" "$out/sums.txt"; then
    echo "sound_check: the same, sample for sample, as $against"
  else
    echo "sound_check: DIFFERENT from $against" >&2
    exit 1
  fi
fi
