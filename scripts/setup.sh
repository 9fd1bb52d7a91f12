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
  libfontconfig-dev                   # reading the font configuration ahead while Qt starts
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
  lintian                             # checking the Debian package as Debian does
  sway grim libwayland-dev            # end-to-end test on a headless Wayland compositor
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

# Runs one step as root and names it when it fails. sudo's own refusal (a
# user not allowed, a wrong password, no terminal to ask on) ends with
# status 1, where apt-get's failures end with 100: the two are told apart.
as_root() {
  local step=$1 status=0
  shift
  "${sudo[@]}" "$@" || status=$?
  [ "$status" -eq 0 ] && return 0
  if [ ${#sudo[@]} -gt 0 ] && [ "$status" -eq 1 ]; then
    cannot_install "sudo did not let this user run $step as root."
  fi
  cannot_install "$step failed (exit status $status)."
}

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root "apt-get update (reading the package lists)" apt-get update
as_root "apt-get install (fetching and installing the packages)" \
  apt-get install -y --no-install-recommends "${missing[@]}"
