#!/usr/bin/env bash
# The real program on a Wayland desktop: sway, a wlroots compositor, runs
# headless (no GPU, no screen), and a virtual pointer plays. Over New Game
# the pointer is the game's white hand and over the field it is not, New
# Game takes the title away for a round, the game plays on through a press
# on the field (a shot), the window closes from the compositor with exit
# status 0, and the game writes nothing on its standard error all the while.
#   wayland_e2e.sh <orbalon> <wayland_pointer> <scratch dir>
# Skips itself (status 77) where sway, grim (the screenshots) or ImageMagick
# is missing. sway refuses to run as root: as root, the compositor and the
# game run as the user nobody.
set -uo pipefail
program=$1 pointer_tool=$2 scratch=$3

skip() { echo "[  SKIPPED ] $*"; exit 77; }
for tool in sway swaymsg grim convert python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "no $tool"
done

rm -rf "$scratch"
mkdir -p "$scratch/run"
chmod 700 "$scratch/run"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$scratch"
  "${as_user[@]}" test -x "$program" -a -x "$pointer_tool" ||
    skip "the user nobody cannot run $program"
fi
shots=$scratch
width=1024 height=768
cat >"$scratch/sway.conf" <<EOF
output HEADLESS-1 resolution ${width}x${height} position 0 0
EOF
mkfifo "$scratch/pointer.in"
[ ${#as_user[@]} -gt 0 ] && chown 65534:65534 "$scratch/sway.conf"

# The session the compositor and the game share; nothing of the caller's
# desktop leaks in.
session=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u SWAYSOCK
         HOME="$scratch" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config"
         DBUS_SESSION_BUS_ADDRESS=disabled: SDL_AUDIODRIVER=dummy)
run() { "${as_user[@]}" "${session[@]}" "$@"; }
# In the background, with $! the program's own process (setpriv and env
# each give their process to the next), so that it can be stopped. Its
# standard input is the caller's (bash gives a background command
# /dev/null otherwise).
started=0
start() {
  "${as_user[@]}" "${session[@]}" "$@" <&0 &
  started=$!
  pids+=("$started")
}

pids=()
finish() {
  exec 3>&-
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap finish EXIT

start WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$scratch/sway.conf" >"$scratch/sway.log" 2>&1
for _ in $(seq 300); do
  socket=$(cd "$scratch/run" && ls wayland-* 2>/dev/null | grep -v lock | head -1)
  ipc=$(ls "$scratch/run"/sway-ipc.*.sock 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  sleep 0.1
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  tail -5 "$scratch/sway.log"
  skip "sway did not start headless here"
fi
session+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc")

status=0
fault() { echo "FAULT: $*"; status=1; }

start QT_QPA_PLATFORM=wayland "$program" >"$scratch/game.out" 2>"$scratch/game.err"
game=$started

# The window's inside on the output, from the compositor's tree, once it
# holds still: the compositor adds the title bar after the window shows.
inside() {
  run swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "org.orbalon.Orbalon":
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])
        sys.exit()
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
origin="" before=""
for _ in $(seq 300); do
  origin=$(inside)
  [ -n "$origin" ] && [ "$origin" = "$before" ] && break
  before=$origin
  kill -0 "$game" 2>/dev/null || break
  sleep 0.3
done
[ -n "$origin" ] || { fault "the game's window did not show"; cat "$scratch/game.err"; exit 1; }
read -r left top client_width client_height <<<"$origin"
echo "window inside at $left,$top, $client_width x $client_height"
[ "$client_width x $client_height" = "520 x 456" ] || fault "the window is $client_width x $client_height, not 520 x 456"

# The pointer reads from a pipe this script holds open (read and write, so
# that opening it waits for nobody) until it ends.
exec 3<>"$scratch/pointer.in"
start "$pointer_tool" "$width" "$height" <&3 >"$scratch/pointer.out" 2>&1
point() {  # moves or presses, then waits for the pointer's "ok"
  local before
  before=$(grep -c ok "$scratch/pointer.out" 2>/dev/null)
  echo "$*" >&3
  for _ in $(seq 400); do
    [ "$(grep -c ok "$scratch/pointer.out" 2>/dev/null)" -gt "$before" ] && return 0
    sleep 0.05
  done
  fault "the pointer did not take: $*"; cat "$scratch/pointer.out"
  return 1
}
at() { point move $((left + $1)) $((top + $2)); }  # a point of the window's inside
shot() { run grim -c "$shots/$1.png" || fault "grim took no screenshot"; }
# The pixels of a box of a screenshot, one "#RRGGBB" a line.
pixels() { convert "$shots/$1.png" -crop "$2" +repage -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }
brightness() { convert "$shots/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(mean*255)]' info:; }

# The hand over New Game: its hot spot (the fingertip, 6, 0) on the
# pointer's point, the pointer drawn into the screenshot. It is the only
# pure white in that corner of the window: the labels are pale green.
new_game_x=77 new_game_y=441
at 260 150
hand=no
for try in $(seq 40); do
  at $((new_game_x + try % 2)) "$new_game_y"
  sleep 0.3
  shot hand
  box="32x32+$((left + new_game_x + try % 2 - 6))+$((top + new_game_y))"
  white=$(pixels hand "$box" | grep -c '#FFFFFF')
  tip=$(pixels hand "1x1+$((left + new_game_x + try % 2))+$((top + new_game_y))")
  below=$(pixels hand "1x1+$((left + new_game_x + try % 2))+$((top + new_game_y + 1))")
  if [ "$white" -gt 150 ] && [ "$tip" = "#000000" ] && [ "$below" = "#FFFFFF" ]; then
    hand=yes
    break
  fi
done
echo "over New Game: $white white pixels in the pointer's box, the tip $tip, below it $below"
[ "$hand" = yes ] || fault "no white hand over New Game (see $shots/hand.png)"
# Over the field the pointer is the compositor's own again.
at 260 150
gone=no
for _ in $(seq 40); do
  sleep 0.3
  shot field
  # The compositor's arrow has a few dozen white pixels, the hand some 250.
  [ "$(pixels field "32x32+$((left + 260 - 6))+$((top + 150))" | grep -c '#FFFFFF')" -lt 100 ] &&
    { gone=yes; break; }
done
[ "$gone" = yes ] || fault "the pointer is still the hand over the field"

# New Game: the title over the field goes, the dark field of a round shows.
field_box="400x300+$((left + 60))+$((top + 35))"
title_light=$(brightness field "$field_box")
at "$new_game_x" "$new_game_y"
point press
round_light=$title_light
for _ in $(seq 60); do
  sleep 0.5
  shot round
  round_light=$(brightness round "$field_box")
  [ "$round_light" -lt $((title_light / 2)) ] && break
done
echo "the field's mean brightness: $title_light under the title, $round_light in the round"
[ "$round_light" -lt $((title_light / 2)) ] || fault "New Game did not take the title away (see $shots/round.png)"
at 260 250
point press  # fire
sleep 1
kill -0 "$game" 2>/dev/null || fault "the game ended while it played"

# Closed from the compositor, as its close box or keyboard would.
run swaymsg "[app_id=org.orbalon.Orbalon] kill" >/dev/null
ended=no
for _ in $(seq 300); do
  kill -0 "$game" 2>/dev/null || { ended=yes; break; }
  sleep 0.1
done
if [ "$ended" = yes ]; then
  wait "$game"
  game_status=$?
  [ "$game_status" -eq 0 ] || fault "the game ended with status $game_status"
else
  fault "the game did not end when its window was closed"
fi
if [ -s "$scratch/game.err" ]; then
  fault "the game wrote on its standard error:"
  head -20 "$scratch/game.err"
fi
[ "$status" -eq 0 ] && echo "played on sway: the hand over New Game, a round, the close, a quiet standard error"
exit $status
