#!/usr/bin/env bash
# Installs what Orbalon needs to build, run and test on a Debian machine.
# Runs apt-get directly as root, through sudo otherwise; does nothing when
# everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev              # window, pictures, the asset generator's drawing
  libsdl2-dev libsdl2-mixer-dev       # wave playback and MIDI (FluidSynth backend)
  timgm6mb-soundfont                  # General MIDI soundfont for the music
  libsndfile1-dev                     # writing and reading the wave files
  libgtest-dev googletest             # unit tests
  fonts-dejavu-core                   # a font for captions on a bare machine
  xvfb xauth xdotool imagemagick x11-utils openbox   # end-to-end test under a virtual display
  python3 libx11-dev                  # the benchmark (bench/run.sh): its driver and its X helper
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
