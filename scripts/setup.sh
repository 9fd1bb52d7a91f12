#!/usr/bin/env bash
# Installs the Debian packages Orbalon needs:
#   scripts/setup.sh          to build and run the game (./run.sh)
#   scripts/setup.sh --test   and to run its tests as well (./test.sh)
# Runs apt-get directly as root, through sudo otherwise; does nothing when
# everything is already there.
set -euo pipefail

# Building and running the game.
packages=(
  build-essential cmake pkg-config    # compiler and build; dpkg-dev for the Debian package
  file                                # the Debian package's library dependencies (CPack)
  qt6-base-dev                        # the window, pictures, the asset generator's drawing
  qt6-wayland                         # the window on a Wayland desktop without X11
  libxcb1-dev                         # the window's frame hints under X11
  libfontconfig-dev                   # reading the font configuration while Qt starts
  libsdl2-dev libsdl2-mixer-dev       # wave playback and MIDI (FluidSynth backend)
  timgm6mb-soundfont                  # General MIDI soundfont for the music
  libsndfile1-dev                     # writing the generated wave files
  fonts-dejavu-core                   # lettering of the generated pictures, captions on a bare machine
)
# Running the tests as well.
test_packages=(
  libgtest-dev libgmock-dev           # unit tests (GoogleTest and GoogleMock)
  xvfb xauth xdotool imagemagick x11-utils openbox   # end-to-end test under a virtual display
  appstream desktop-file-utils        # checking the desktop entry and the AppStream metainfo
  libx11-dev libxfixes-dev            # reading the pointer image back from the X server
  python3                             # the benchmark's driver (bench/run.sh)
  dbus-daemon pulseaudio              # a session bus and a sound server of its own for each benchmark run
)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cannot_install() {
  echo "Orbalon needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "$1 Install them as root with:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  cannot_install "This is not root and sudo is not available."
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update || cannot_install "apt-get update failed."
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  cannot_install "apt-get install failed."
