#!/usr/bin/env bash
# Installs the Debian packages Orbalon needs:
#   scripts/setup.sh              to build and run the game (./run.sh)
#   scripts/setup.sh --test       and to run its tests (./test.sh)
#   scripts/setup.sh --bench      and to run the benchmark (bench/run.sh)
#   scripts/setup.sh --desktops   and the desktops the end-to-end tests run
#                                 under (./test.sh adds it when CI=true)
# The options combine. Runs apt-get directly as root, through sudo otherwise;
# does nothing when everything is already there.
#
# It never removes or replaces a package: apt-get is first asked what it
# would do (a simulation); if that would take away anything installed, for
# example a sound server that conflicts with a wanted package, it names the
# packages, changes nothing and ends with status 1. The real install runs
# with --no-remove as well.
set -euo pipefail

# Building and running the game.
packages=(
  build-essential cmake pkg-config    # compiler and build; dpkg-dev for the Debian package
  file                                # the Debian package's library dependencies (CPack)
  qt6-base-dev                        # the window, pictures, the asset generator's drawing
  qt6-wayland                         # the window on a Wayland desktop without X11
  qt6-base-private-dev libwayland-dev # asking the Wayland compositor whether it draws the window's frame
  libxcb1-dev                         # the window's frame hints under X11
  libfontconfig-dev                   # reading the font configuration ahead while Qt starts
  libsdl2-dev libsdl2-mixer-dev       # wave playback and MIDI (FluidSynth backend)
  timgm6mb-soundfont                  # General MIDI soundfont for the music
  libsndfile1-dev                     # writing the generated wave files
  fonts-dejavu-core                   # lettering of the generated pictures, captions on a bare machine
)
# Running the tests as well. No sound server: the tests play through SDL's
# disk driver.
test_packages=(
  libgtest-dev libgmock-dev           # unit tests (GoogleTest and GoogleMock)
  xvfb xauth xdotool imagemagick x11-utils openbox   # end-to-end test under a virtual display
  appstream desktop-file-utils        # checking the desktop entry and the AppStream metainfo
  lintian                             # checking the Debian package as Debian does
  sway grim python3                   # end-to-end test on a headless Wayland compositor
  dbus-daemon                         # a session bus of its own for each desktop under test
  libx11-dev libxfixes-dev            # reading the pointer image back from the X server
)
# Running the benchmark. It uses the machine's own sound server program
# (PulseAudio or PipeWire) where one is installed, else SDL's disk driver;
# it installs none.
bench_packages=(
  xvfb xauth xdotool imagemagick x11-utils openbox   # the virtual display, input and pixels
  libx11-dev                          # the benchmark's X helper (bench_window)
  python3                             # the benchmark's driver (bench/bench.py)
  dbus-daemon                         # a session bus of its own for each run
)
# The desktops the end-to-end tests run the game under, for CI (about 350
# packages together); on one's own machine the tests that need one that is
# missing skip and say so.
desktop_packages=(
  kwin-x11 kwin-wayland               # KDE Plasma's window manager and compositor
  kwin-style-breeze                   # KWin's frame: without a decoration it draws none
  gnome-shell mutter                  # GNOME's
  weston                              # the reference Wayland compositor
  xfwm4                               # Xfce's window manager
  systemd libglib2.0-bin              # busctl and gdbus: the tests' talk with KWin and GNOME Shell
)

usage() { echo "usage: $0 [--test] [--bench] [--desktops]" >&2; exit 2; }
for option in "$@"; do
  case "$option" in
    --test) packages+=("${test_packages[@]}") ;;
    --bench) packages+=("${bench_packages[@]}") ;;
    --desktops) packages+=("${desktop_packages[@]}") ;;
    *) usage ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    case " ${missing[*]-} " in *" $p "*) ;; *) missing+=("$p") ;; esac
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cannot_install() {
  echo "Orbalon needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "$1 Install them as root with:" >&2
  echo "  apt-get install --no-install-recommends --no-remove ${missing[*]}" >&2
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

# Reads apt-cache show's records of the packages to be installed and of
# those to be removed, and prints for each removed one the wanted ones that
# conflict with it, break it or replace it (or it them), by name or by a
# name it provides: "removed wanted1 wanted2 ...".
conflicts() {  # conflicts <removed...> -- <installed...>
  local removed=() installed=()
  while [ "$1" != -- ]; do removed+=("$1"); shift; done
  shift
  installed=("$@")
  apt-cache show --no-all-versions "${removed[@]}" "${installed[@]}" 2>/dev/null |
    awk -v removed="${removed[*]}" -v installed="${installed[*]}" '
      function names(text, list,   n, i, parts, out) {
        gsub(/ *\([^)]*\)/, "", text); gsub(/:[a-z0-9]+/, "", text); gsub(/[,|]/, " ", text)
        n = split(text, parts, " "); out = ""
        for (i = 1; i <= n; i++) out = out " " parts[i]
        return out " "
      }
      /^Package: / { pkg = $2; provides[pkg] = " " pkg " " }
      /^Provides: / { provides[pkg] = provides[pkg] names(substr($0, 11)) }
      /^(Conflicts|Breaks|Replaces): / { sub(/^[A-Za-z]+: /, ""); pushes[pkg] = pushes[pkg] names($0) }
      END {
        nr = split(removed, r, " "); ni = split(installed, w, " ")
        for (i = 1; i <= nr; i++) {
          line = r[i]
          for (j = 1; j <= ni; j++) {
            hit = 0
            n = split(provides[r[i]], own, " ")
            for (k = 1; k <= n; k++) if (index(pushes[w[j]], " " own[k] " ")) hit = 1
            n = split(provides[w[j]], theirs, " ")
            for (k = 1; k <= n; k++) if (index(pushes[r[i]], " " theirs[k] " ")) hit = 1
            if (hit) line = line " " w[j]
          }
          print line
        }
      }'
}

# What installing would take away: the simulation's "Remv" lines. A
# simulation needs no root, but reads the lists apt-get update fetched.
refuse_removals() {
  local simulation removed=() installed=() r why
  simulation=$(LC_ALL=C apt-get install -s --no-install-recommends "${missing[@]}" 2>&1) || {
    echo "setup: apt-get cannot install ${missing[*]} here; it says:" >&2
    echo "$simulation" | grep -E '^(E:|W:| )' >&2
    echo "setup: nothing was changed." >&2
    exit 1
  }
  mapfile -t removed < <(awk '$1 == "Remv" {print $2}' <<<"$simulation")
  [ ${#removed[@]} -eq 0 ] && return 0
  mapfile -t installed < <(awk '$1 == "Inst" {print $2}' <<<"$simulation")
  echo "setup: installing these packages would remove packages this machine has:" >&2
  while read -r r why; do
    echo "  $r would be removed${why:+ (it conflicts with ${why// /, })}" >&2
  done < <(conflicts "${removed[@]}" -- "${installed[@]}")
  echo "setup: nothing was changed. Orbalon does not take a package away from a machine." >&2
  echo "  Wanted: ${missing[*]}" >&2
  echo "  Install what can stay beside the packages above by hand, or leave out the" >&2
  echo "  option that wants the rest; the tests that need it then skip and say so." >&2
  exit 1
}

echo "Missing Debian packages: ${missing[*]}"
as_root "apt-get update (reading the package lists)" apt-get update
refuse_removals
echo "Installing them (nothing is removed)"
as_root "apt-get install (fetching and installing the packages)" \
  env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends --no-remove -o DPkg::Lock::Timeout=900 "${missing[@]}"
