#!/usr/bin/env bash
# Tries the README's two commands on a bare Debian 12, as a new machine has
# it: a minimal bookworm made with debootstrap, git and ca-certificates
# (for the clone) and nothing else, a clone of this repository's HEAD, then
#   ./run.sh                     (on a virtual display of the host's, for a
#                                 few seconds, then ended)
#   CI=true ./test.sh            (what .ci/run calls)
# Needs root (debootstrap, chroot, bind mounts), Debian's network mirror, and
# debootstrap, Xvfb, xdotool and ImageMagick's import on this machine; the
# virtual display takes the first free display number.
#
#   scripts/fresh-debian-check.sh [DIR]     (default: a new folder under /var/tmp)
#
# The folder is left behind for a look; remove it with the printed command.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian-check: run as root (debootstrap and chroot)" >&2
  exit 2
fi
for tool in debootstrap Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "fresh-debian-check: needs $tool" >&2; exit 2; }
done

root=${1:-$(mktemp -d /var/tmp/orbalon-fresh.XXXXXX)}
mounts=()
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  echo "fresh-debian-check: the system is in $root (rm -rf $root to remove it)"
}
trap cleanup EXIT

echo "== debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc sys dev dev/pts dev/shm; do
  mount --bind "/$m" "$root/$m"
  mounts+=("$root/$m")
done
in_root() { chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
in_root bash -c 'apt-get update -qq && apt-get install -y -qq git ca-certificates >/dev/null'
git clone -q "$repo" "$root/root/orbalon"
git -C "$root/root/orbalon" checkout -q "$(git rev-parse HEAD)"

echo "== ./run.sh on a virtual display"
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$root.display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$root.display" ] && break; sleep 0.1; done
display=$(cat "$root.display")
[ -n "$display" ] || { echo "fresh-debian-check: Xvfb did not start" >&2; exit 1; }
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounts+=("$root/tmp/.X11-unix")
in_root bash -c "cd /root/orbalon && DISPLAY=:$display ./run.sh" &
game=$!
shown=
for _ in $(seq 1 600); do
  if DISPLAY=":$display" xdotool search --name '^Orbalon$' >/dev/null 2>&1; then shown=yes; break; fi
  kill -0 "$game" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$shown" ]; then
  echo "fresh-debian-check: ./run.sh showed no game window" >&2
  exit 1
fi
sleep 3
DISPLAY=":$display" import -window root "$root.png" 2>/dev/null &&
  echo "fresh-debian-check: the screen is in $root.png"
# The game inside the new system (not one of the host's): TERM ends it.
for pid in $(pgrep -x orbalon || true); do
  if [ "$(readlink "/proc/$pid/root")" = "$(readlink -f "$root")" ]; then kill -TERM "$pid"; fi
done
wait "$game" || true
umount -l "$root/tmp/.X11-unix" && unset 'mounts[-1]'
kill "$xvfb" && xvfb=

echo "== CI=true ./test.sh"
in_root bash -c 'cd /root/orbalon && CI=true ./test.sh'

echo "fresh-debian-check: both commands worked"
