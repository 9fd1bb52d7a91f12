#!/usr/bin/env bash
# The real program on a Wayland desktop, one compositor a run, headless (no
# GPU, no screen). What is checked, as the compositor reports it:
#   - the frame: the compositor's where it draws frames, else the game's own
#     caption (title and close box, nothing else: no maximise, no minimise);
#     the window's inside 520 x 456;
#   - over New Game the pointer is the game's white hand, over the field not;
#   - New Game takes the title away for a round, a press on the field fires;
#   - dragging the game's own caption moves the window;
#   - the window closes with exit status 0: from the compositor, and from
#     the game's own close box where it has one;
#   - the game writes nothing on its standard error all the while.
# What each compositor offers the test:
#   compositor  frame        pointer                 screenshots         close from the compositor
#   sway        compositor   wlroots virtual pointer grim, with pointer  swaymsg kill
#   weston      own caption  sway's, weston in sway  weston-screenshooter none (own close box)
#   kwin        compositor   KWin's fake input       ScreenShot2 D-Bus   Alt+F4 (fake input)
#   gnome       own caption  Clutter virtual pointer Shell's Screenshot  Alt+F4 (Clutter's keyboard)
# Headless, weston has no pointer: it runs as a window of a headless sway,
# whose virtual pointer then plays; without sway only the frame and a quiet
# standard error are checked there. On GNOME Shell the pointer and the window
# reports go through Shell's Eval, which a small extension of the test's own
# opens (unsafe mode).
#   wayland_e2e.sh <sway|weston|kwin|gnome> <orbalon> <wayland_pointer>
#                  <kwin_screenshot> <folder for the screenshots and logs>
# Skips itself (status 77) where the compositor or a tool is missing.
# Wayland compositors refuse root: as root, the compositor and the game run
# as the user nobody, from copies in a folder of their own, so that the
# build may lie in a folder only root can read.
set -uo pipefail
compositor=$1 program=$2 pointer_tool=$3 kwin_shot_tool=$4 keep=$5

skip() { echo "[  SKIPPED ] $*"; exit 77; }
# tool:Debian package
case $compositor in
  sway) needs=(sway:sway swaymsg:sway grim:grim) frame=compositor input=yes hand=yes ;;
  weston) needs=(weston:weston weston-screenshooter:weston) frame=own input=yes hand=no ;;
  kwin) needs=(kwin_wayland:kwin-wayland dbus-daemon:dbus-daemon busctl:systemd)
        frame=compositor input=yes hand=yes ;;
  gnome) needs=(gnome-shell:gnome-shell dbus-daemon:dbus-daemon gdbus:libglib2.0-bin)
         frame=own input=yes hand=no ;;
  *) echo "unknown compositor $compositor" >&2; exit 2 ;;
esac
needs+=(convert:imagemagick python3:python3 setpriv:util-linux)
for need in "${needs[@]}"; do
  command -v "${need%%:*}" >/dev/null 2>&1 ||
    skip "$compositor: no ${need%%:*} (Debian package ${need#*:}: scripts/setup.sh --test --desktops installs it, removing nothing)"
done

rm -rf "$keep"
mkdir -p "$keep"
work=$(mktemp -d /tmp/orbalon-wayland-XXXXXX) || exit 1
pids=()
finish() {
  exec 3>&- 2>/dev/null
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  cp -r "$work/shots/." "$work"/*.log "$work"/*.err "$keep/" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
# A time-out of the test stops the compositors too.
trap "exit 1" TERM INT
mkdir -p "$work/run" "$work/game" "$work/tools" "$work/shots" "$work/config"
chmod 700 "$work/run"
# The game as installed beside its program: pictures, sharper pictures, the
# sound module.
from=$(dirname "$program")
cp "$program" "$work/game/orbalon"
for part in data data@2x sound; do
  [ -e "$from/$part" ] && cp -r "$from/$part" "$work/game/"
done
cp "$pointer_tool" "$work/tools/wayland_pointer"
cp "$kwin_shot_tool" "$work/tools/kwin_screenshot"
# The sanitizers' suppressions, where the compositor's user can read them.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
fi
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
game=$work/game/orbalon
width=1024 height=768
# The compositor weston runs in, for its pointer: its output, and where
# weston's lies on it.
host=() pointer_size=($((width + 256)) $((height + 256))) pointer_dx=0 pointer_dy=0
# Hands what the script made to the compositor's user.
give() { [ ${#as_user[@]} -eq 0 ] || chown -R 65534:65534 "$@"; }


# The session the compositor and the game share; nothing of the caller's
# desktop leaks in.
session=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u SWAYSOCK
         -u DBUS_SESSION_BUS_ADDRESS -u XDG_SESSION_TYPE -u XDG_CURRENT_DESKTOP
         HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
         XDG_DATA_HOME="$work/share" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy)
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
wait_for() {  # <tries of 0.1 s> <command...>: until the command succeeds
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
socket_up() { [ -S "$work/run/wayland-1" ]; }
# The last line a compositor wrote, for the reason of a skip.
last_words() { grep -v '^\s*$' "$work/$1" 2>/dev/null | tail -1 | cut -c1-160; }

status=0
fault() { echo "FAULT: $*"; status=1; }

# A session bus of the compositor's own (KWin and GNOME Shell serve their
# reports, screenshots and scripts on it).
start_bus() {
  start dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/run/$1" \
    >"$work/$1.log" 2>&1
  wait_for 100 test -S "$work/run/$1" || skip "$compositor: dbus-daemon did not start"
}

case $compositor in
  sway)
    # No Xwayland: the game speaks Wayland, and no X display is taken.
    printf 'output HEADLESS-1 resolution %dx%d position 0 0\nxwayland disable\n' $width $height \
      >"$work/sway.conf"
    give "$work"
    start WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
      sway -c "$work/sway.conf" >"$work/sway.log" 2>&1
    ipc() { ls "$work/run"/sway-ipc.*.sock 2>/dev/null | head -1; }
    up() { [ -n "$(ls "$work/run"/wayland-* 2>/dev/null)" ] && [ -n "$(ipc)" ]; }
    wait_for 300 up || skip "sway did not start headless here: $(last_words sway.log)"
    socket=$(cd "$work/run" && ls wayland-* | grep -v lock | head -1)
    session+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$(ipc)")
    ;;
  weston)
    printf '[core]\nshell=desktop-shell.so\n[shell]\npanel-position=none\nbackground-color=0xff303848\n' \
      >"$work/weston.ini"
    # Headless, weston has no pointer. Inside a headless sway, as a window
    # of sway's, it takes sway's virtual pointer for its own.
    backend=(--backend=headless-backend.so --width=$width --height=$height) host=()
    if command -v sway >/dev/null 2>&1; then
      printf 'output HEADLESS-1 resolution %dx%d position 0 0\nxwayland disable\ndefault_floating_border none\nfor_window [title=".*"] floating enable\n' \
        "${pointer_size[@]}" >"$work/sway.conf"
      give "$work"
      start WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.conf" >"$work/sway.log" 2>&1
      ipc() { ls "$work/run"/sway-ipc.*.sock 2>/dev/null | head -1; }
      host_up() { [ -n "$(cd "$work/run" && ls wayland-* 2>/dev/null)" ] && [ -n "$(ipc)" ]; }
      if wait_for 300 host_up; then
        host=(WAYLAND_DISPLAY="$(cd "$work/run" && ls wayland-* | grep -v lock | head -1)"
              SWAYSOCK="$(ipc)")
        backend=(--backend=wayland-backend.so --width=$width --height=$height)
      fi
    fi
    [ ${#host[@]} -gt 0 ] || input=no
    give "$work"
    # The pixman renderer: the headless default draws nothing to take.
    # --debug lets the screenshooter in.
    start "${host[@]}" weston "${backend[@]}" --use-pixman \
      --socket=weston-1 --config="$work/weston.ini" --debug >"$work/weston.log" 2>&1
    weston_up() { [ -S "$work/run/weston-1" ]; }
    wait_for 300 weston_up || skip "weston did not start here: $(last_words weston.log)"
    session+=(WAYLAND_DISPLAY=weston-1)
    if [ ${#host[@]} -gt 0 ]; then
      # Where weston's output lies on sway's: inside the frame weston draws
      # around its window, as wide on the left, right and bottom.
      host_window() {
        run "${host[@]}" swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    for child in node.get("floating_nodes", []) + node.get("nodes", []):
        if child.get("pid"):
            r = child["rect"]
            print(r["x"], r["y"], r["width"], r["height"]); sys.exit()
        walk(child)
walk(json.load(sys.stdin))'
      }
      host_shown() { [ -n "$(host_window)" ]; }
      wait_for 100 host_shown || skip "weston showed no window inside sway: $(last_words weston.log)"
      read -r x y w h <<<"$(host_window)"
      pointer_dx=$((x + (w - width) / 2)) pointer_dy=$((y + h - height - (w - width) / 2))
    fi
    ;;
  kwin)
    # A copy of the program without its file capability (cap_sys_resource),
    # which a container cannot grant.
    cp "$(command -v kwin_wayland)" "$work/tools/kwin_wayland"
    give "$work"
    start_bus bus
    session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus")
    start KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
      "$work/tools/kwin_wayland" --virtual --no-lockscreen --socket wayland-1 \
      --width $width --height $height >"$work/kwin.log" 2>&1
    wait_for 300 socket_up || skip "kwin_wayland --virtual did not start here: $(last_words kwin.log)"
    kwin_up() { run busctl --user status org.kde.KWin >/dev/null 2>&1; }
    wait_for 300 kwin_up || skip "kwin_wayland gave no D-Bus service here"
    session+=(WAYLAND_DISPLAY=wayland-1)
    ;;
  gnome)
    # Unsafe mode opens Shell's Eval and Screenshot to the test; the
    # settings come from a key file, so that no dconf service is needed.
    extension=$work/share/gnome-shell/extensions/orbalon-test@orbalon.invalid
    mkdir -p "$extension" "$work/config/glib-2.0/settings"
    printf '{"uuid": "orbalon-test@orbalon.invalid", "name": "Orbalon test", "description": "Opens Eval for the end-to-end test", "shell-version": ["43", "44"]}\n' \
      >"$extension/metadata.json"
    printf 'function init() {}\nfunction enable() { global.context.unsafe_mode = true; }\nfunction disable() {}\n' \
      >"$extension/extension.js"
    printf "[org/gnome/shell]\nenabled-extensions=['orbalon-test@orbalon.invalid']\n" \
      >"$work/config/glib-2.0/settings/keyfile"
    give "$work"
    start_bus bus
    start_bus system
    session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
              DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/run/system" GSETTINGS_BACKEND=keyfile)
    # No Xwayland (--no-x11): it would pick a display number of its own.
    start gnome-shell --wayland --headless --no-x11 --wayland-display=wayland-1 \
      --virtual-monitor ${width}x${height} >"$work/gnome-shell.log" 2>&1
    wait_for 300 socket_up || skip "gnome-shell --headless did not start here: $(last_words gnome-shell.log)"
    session+=(WAYLAND_DISPLAY=wayland-1)
    # Shell's Eval: prints what the JavaScript gives, or fails.
    shell_eval() {
      run gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1" 2>/dev/null | python3 -c '
import ast, json, sys
text = sys.stdin.read().strip()
if not text: sys.exit(1)
ok, value = ast.literal_eval(text.replace("(true,", "(True,", 1).replace("(false,", "(False,", 1))
if not ok: sys.exit(1)
value = json.loads(value) if value else None  # Eval gives the JSON of the value
print(value if isinstance(value, str) else json.dumps(value))' 2>/dev/null
    }
    eval_up() { [ "$(shell_eval '1 + 1')" = 2 ]; }
    wait_for 600 eval_up || skip "gnome-shell ran, but its Eval did not open here: $(last_words gnome-shell.log)"
    # Shell starts in its overview, which shows windows shrunk; and its
    # banners would lie over them.
    desktop_up() {
      [ "$(shell_eval 'Main.messageTray.bannerBlocked = true; Main.overview.hide();
                       String(Main.overview.visible || Main.overview.animationInProgress)')" = false ]
    }
    wait_for 300 desktop_up || fault "GNOME Shell stays in its overview"
    ;;
esac

shot() {  # a screenshot of the whole output, the pointer in it where it can be
  case $compositor in
    sway) run grim -c "$work/shots/$1.png" ;;
    weston)
      rm -f "$work/shots"/wayland-screenshot-*.png
      (cd "$work/shots" && run weston-screenshooter >/dev/null 2>&1) &&
        mv "$work/shots"/wayland-screenshot-*.png "$work/shots/$1.png" ;;
    kwin) run "$work/tools/kwin_screenshot" $width $height "$work/shots/$1.png" ;;
    gnome)
      [ "$(run gdbus call --session --dest org.gnome.Shell.Screenshot \
            --object-path /org/gnome/Shell/Screenshot --method org.gnome.Shell.Screenshot.Screenshot \
            true false "$work/shots/$1.png" 2>/dev/null | cut -c1-5)" = "(true" ] ;;
  esac || { fault "no screenshot on $compositor"; exit 1; }
}
# The pixels of a box of a screenshot, one "#RRGGBB" a line.
pixels() { convert "$work/shots/$1.png" -alpha off -crop "$2" +repage -depth 8 txt:- | awk 'NR > 1 { print $3 }'; }
brightness() {
  convert "$work/shots/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:int(mean*255)]' info:
}
# The game's own caption in a screenshot: its frame, title and close box.
# Prints "left top width height" of the window's inside, then what lies in
# the caption; nothing when there is no such caption.
caption_in() {
  convert "$work/shots/$1.png" -depth 8 ppm:- | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
w, h = int(m.group(1)), int(m.group(2))
px = data[m.end():]
at = lambda x, y: px[(y * w + x) * 3:(y * w + x) * 3 + 3]
caption, border = bytes.fromhex("141624"), bytes.fromhex("3c405c")
for y in range(h):
    row = px[y * w * 3:(y + 1) * w * 3]
    i = row.find(caption * 200)
    while i >= 0 and i % 3:
        i = row.find(caption * 200, i + 1)
    if i >= 0:
        break
else:
    sys.exit()
x = i // 3
left = x
while left > 0 and at(left, y) != border: left -= 1
right = x
while right < w - 1 and at(right, y) != border: right += 1
top = y
while at(x, top - 1) == caption: top -= 1
inside = y
while at(x, inside) == caption: inside += 1
bottom = inside
while bottom < h - 1 and at(left, bottom + 1) == border: bottom += 1
if at(left, top - 1) != border or at(right, bottom) != border:
    sys.exit()
print(left + 1, inside, right - left - 1, bottom - inside)
# The title: drawn pixels at the left; then caption colour alone up to the
# close box (no other button); in the close box its cross.
def drawn(x0, x1):
    return sum(at(x, yy) != caption for x in range(x0, x1) for yy in range(top, inside))
print("caption", inside - top, "title", drawn(left + 1, left + 100),
      "between", drawn(left + 100, right - 40), "closebox", drawn(right - 34, right))'
}

# Shows the game and waits until its window holds still on the output:
# prints "left top width height" of its inside.
start_game() {
  game_err=$work/game$1.err
  start QT_QPA_PLATFORM=wayland "$game" >"$work/game.out" 2>"$game_err"
  game_pid=$started
  where="" before=""
  for _ in $(seq 200); do
    where=$(inside)
    [ -n "$where" ] && [ "$where" = "$before" ] && break
    before=$where
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.3
  done
  [ -n "$where" ] || { fault "the game's window did not show on $compositor"; return 1; }
  read -r left top client_width client_height <<<"$where"
  echo "window inside at $left,$top, $client_width x $client_height"
  [ "$client_width x $client_height" = "520 x 456" ] ||
    fault "the window is $client_width x $client_height, not 520 x 456"
}

sway_window() {  # sway's node of the game's window, as JSON
  run swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "org.orbalon.Orbalon":
        print(json.dumps(node)); sys.exit()
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
kwin_script_count=0
kwin_window() {  # KWin's report on the game's window, as JSON, from a script of ours
  kwin_script_count=$((kwin_script_count + 1))
  local script=$work/report$kwin_script_count.js
  cat >"$script" <<'EOF'
const list = workspace.clientList();
for (let i = 0; i < list.length; ++i) {
  const c = list[i];
  if (String(c.resourceClass) !== "org.orbalon.Orbalon") continue;
  const r = (g) => [g.x, g.y, g.width, g.height];
  print("orbalon-report " + JSON.stringify({caption: c.caption, closeable: c.closeable,
        maximizable: c.maximizable, minimizable: c.minimizable, noBorder: c.noBorder,
        frame: r(c.frameGeometry), buffer: r(c.bufferGeometry), active: c.active}));
}
EOF
  chmod 644 "$script"
  local before
  before=$(grep -c orbalon-report "$work/kwin.log")
  run busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting loadScript ss \
    "$script" "report$kwin_script_count" >/dev/null 2>&1 &&
    run busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting start >/dev/null 2>&1
  for _ in $(seq 50); do
    [ "$(grep -c orbalon-report "$work/kwin.log")" -gt "$before" ] && break
    sleep 0.1
  done
  grep -a orbalon-report "$work/kwin.log" | tail -1 | sed 's/.*orbalon-report //'
  run busctl --user call org.kde.KWin /Scripting org.kde.kwin.Scripting unloadScript s \
    "report$kwin_script_count" >/dev/null 2>&1
}
gnome_window() {  # mutter's report on the game's window, as JSON
  shell_eval 'JSON.stringify(global.get_window_actors().map(a => a.meta_window)
    .filter(w => w.get_gtk_application_id() === "org.orbalon.Orbalon" ||
                 w.get_wm_class() === "org.orbalon.Orbalon")
    .map(w => ({title: w.get_title(), decorated: w.decorated,
                maximize: w.can_maximize(), minimize: w.can_minimize(), close: w.can_close()}))[0] ?? null)'
}
field() {  # <JSON> <python expression over w>
  python3 -c 'import json, sys; w = json.loads(sys.argv[1]); print(eval(sys.argv[2]))' "$1" "$2"
}

inside() {
  case $frame in
    own)
      shot place >/dev/null 2>&1 || return
      caption_in place | sed -n 1p ;;
    compositor)
      case $compositor in
        sway)
          local node
          node=$(sway_window)
          [ -n "$node" ] &&
            field "$node" '" ".join(str(v) for v in (w["rect"]["x"] + w["window_rect"]["x"], w["rect"]["y"] + w["window_rect"]["y"], w["window_rect"]["width"], w["window_rect"]["height"]))' ;;
        kwin)
          local report
          report=$(kwin_window)
          [ -n "$report" ] && field "$report" '" ".join(str(int(v)) for v in w["buffer"])' ;;
      esac ;;
  esac
}

# The pointer: the test's own device (wayland_pointer), or mutter's virtual
# pointer through Eval.
pointer_up=no
point() {  # moves, presses or keys; then waits until the compositor took it
  if [ "$compositor" = gnome ]; then
    local js
    case $1 in
      move) js="p.notify_absolute_motion(t, $2, $3)" ;;
      down) js="p.notify_button(t, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED)" ;;
      up) js="p.notify_button(t, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED)" ;;
      press) point down && sleep 0.1 && point up; return ;;
    esac
    [ "$(shell_eval "const Clutter = imports.gi.Clutter;
      const p = global.orbalonPointer ??= Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
      const t = imports.gi.GLib.get_monotonic_time(); $js; 'ok'")" = ok ] ||
      { fault "the pointer did not take: $*"; return 1; }
    return 0
  fi
  if [ "$pointer_up" = no ]; then
    pointer_up=yes
    mkfifo "$work/pointer.in"
    give "$work/pointer.in"
    # The pointer reads from a pipe this script holds open (read and write,
    # so that opening it waits for nobody) until it ends.
    exec 3<>"$work/pointer.in"
    [ ${#host[@]} -gt 0 ] || pointer_size=($width $height)
    start "${host[@]}" "$work/tools/wayland_pointer" "${pointer_size[@]}" <&3 >"$work/pointer.log" 2>&1
  fi
  local before
  before=$(grep -c ok "$work/pointer.log" 2>/dev/null)
  if [ "$1" = move ]; then
    echo "move $(($2 + pointer_dx)) $(($3 + pointer_dy))" >&3
  else
    echo "$*" >&3
  fi
  for _ in $(seq 400); do
    [ "$(grep -c ok "$work/pointer.log" 2>/dev/null)" -gt "$before" ] && return 0
    sleep 0.05
  done
  fault "the pointer did not take: $*"
  cat "$work/pointer.log"
  return 1
}
at() { point move $((left + $1)) $((top + $2)); }  # a point of the window's inside
# Waits for the game to end; checks its status.
ended() {  # <what closed it>
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then
    fault "the game did not end when $1 closed it"
    return
  fi
  wait "$game_pid"
  local game_status=$?
  [ "$game_status" -eq 0 ] || fault "the game ended with status $game_status when $1 closed it"
  echo "closed by $1: status $game_status"
}
quiet() {  # <standard error file>
  if [ -s "$1" ]; then
    fault "the game wrote on its standard error:"
    head -20 "$1"
  fi
}

# --- The frame ---
start_game 1 || exit 1
case $frame in
  own)
    shot frame
    read -r _ caption_height _ title_pixels _ between_pixels _ closebox_pixels \
      <<<"$(caption_in frame | sed -n 2p)"
    echo "own caption: ${caption_height:-none} px high, title $title_pixels, between ${between_pixels:-?}, close box $closebox_pixels drawn pixels"
    [ "${title_pixels:-0}" -gt 30 ] || fault "no title in the game's caption (see $keep/frame.png)"
    [ "${between_pixels:-1}" -eq 0 ] || fault "something besides the title and the close box in the caption (see $keep/frame.png)"
    [ "${closebox_pixels:-0}" -gt 10 ] || fault "no close box in the game's caption (see $keep/frame.png)"
    if [ "$compositor" = gnome ]; then
      report=$(gnome_window)
      echo "mutter: $report"
      [ "$(field "$report" 'w["maximize"]')" = False ] || fault "mutter offers to maximise the window"
      [ "$(field "$report" 'w["close"]')" = True ] || fault "mutter cannot close the window"
      [ "$(field "$report" 'w["title"]')" = Orbalon ] || fault "the window's title is not Orbalon"
    fi
    ;;
  compositor)
    shot frame
    [ -z "$(caption_in frame)" ] || fault "the game drew its own caption where $compositor draws the frame"
    case $compositor in
      sway)
        node=$(sway_window)
        echo "sway: border $(field "$node" 'w["border"]'), title $(field "$node" 'w["name"]')"
        [ "$(field "$node" 'w["border"]')" = normal ] || fault "sway draws no title bar"
        [ "$(field "$node" 'w["name"]')" = Orbalon ] || fault "the window's title is not Orbalon" ;;
      kwin)
        report=$(kwin_window)
        echo "KWin: $report"
        [ "$(field "$report" 'w["noBorder"]')" = False ] || fault "KWin draws no frame"
        [ "$(field "$report" 'w["closeable"]')" = True ] || fault "KWin cannot close the window"
        [ "$(field "$report" 'w["maximizable"]')" = False ] || fault "KWin offers to maximise the window"
        [ "$(field "$report" 'w["caption"]')" = Orbalon ] || fault "the window's title is not Orbalon" ;;
    esac ;;
esac

if [ "$input" = no ]; then
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  quiet "$work/game1.err"
  [ "$status" -eq 0 ] &&
    echo "shown on $compositor: the frame, a quiet standard error; without sway (scripts/setup.sh --test) nothing presses or closes there"
  exit $status
fi

# --- The hand over New Game ---
# Its hot spot (the fingertip, 6, 0) on the pointer's point, the pointer
# drawn into the screenshot. It is the only pure white in that corner of the
# window: the labels are pale green.
new_game_x=77 new_game_y=441
if [ "$hand" = yes ]; then
  at 260 150
  found=no
  for try in $(seq 40); do
    at $((new_game_x + try % 2)) "$new_game_y"
    sleep 0.3
    shot hand
    x=$((left + new_game_x + try % 2)) y=$((top + new_game_y))
    white=$(pixels hand "32x32+$((x - 6))+$y" | grep -c '#FFFFFF')
    tip=$(pixels hand "1x1+$x+$y")
    below=$(pixels hand "1x1+$x+$((y + 1))")
    if [ "$white" -gt 150 ] && [ "$tip" = "#000000" ] && [ "$below" = "#FFFFFF" ]; then
      found=yes
      break
    fi
  done
  echo "over New Game: $white white pixels in the pointer's box, the tip $tip, below it $below"
  [ "$found" = yes ] || fault "no white hand over New Game (see $keep/hand.png)"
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
fi

# --- A round ---
# New Game: the title over the field goes, the dark field of a round shows.
at 260 150
sleep 0.5
shot title
field_box="400x300+$((left + 60))+$((top + 35))"
title_light=$(brightness title "$field_box")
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
[ "$round_light" -lt $((title_light / 2)) ] || fault "New Game did not take the title away (see $keep/round.png)"
at 260 250
point press  # fire
sleep 1
kill -0 "$game_pid" 2>/dev/null || fault "the game ended while it played"

# --- Moving by the game's own caption ---
if [ "$frame" = own ]; then
  from_left=$left from_top=$top
  point move $((left + 200)) $((top - 13))
  point down
  for step in 1 2 3 4 5 6 7 8; do
    point move $((from_left + 200 - 5 * step)) $((from_top - 13 + 5 * step))
    sleep 0.05
  done
  point up
  moved=no
  for _ in $(seq 40); do
    sleep 0.3
    read -r left top _ <<<"$(inside)"
    [ "$left,$top" = "$((from_left - 40)),$((from_top + 40))" ] && { moved=yes; break; }
  done
  echo "dragged by its caption from $from_left,$from_top to $left,$top"
  [ "$moved" = yes ] || fault "dragging the caption did not move the window by -40,+40"
fi

# --- Closed from the compositor ---
# weston has no way of its own to close a window: there the game's own
# close box closes this first run.
if [ "$compositor" != weston ]; then
  case $compositor in
    sway) run swaymsg "[app_id=org.orbalon.Orbalon] kill" >/dev/null ;;
    kwin) point keys 56 62 ;;  # Alt+F4
    gnome) shell_eval 'const Clutter = imports.gi.Clutter;
             const k = Clutter.get_default_backend().get_default_seat()
               .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
             const t = () => imports.gi.GLib.get_monotonic_time();
             k.notify_keyval(t(), Clutter.KEY_Alt_L, Clutter.KeyState.PRESSED);
             k.notify_keyval(t(), Clutter.KEY_F4, Clutter.KeyState.PRESSED);
             k.notify_keyval(t(), Clutter.KEY_F4, Clutter.KeyState.RELEASED);
             k.notify_keyval(t(), Clutter.KEY_Alt_L, Clutter.KeyState.RELEASED); "ok"' >/dev/null ;;
  esac
  ended "$compositor"
  quiet "$work/game1.err"
  [ "$frame" = own ] && { start_game 2 || exit 1; }
fi

# --- Closed by the game's own close box ---
if [ "$frame" = own ]; then
  # The middle of the close box: 17 px in from the frame's right edge, half
  # the caption above the inside.
  point move $((left + client_width - 17)) $((top - 13))
  sleep 0.5
  point press
  ended "the game's close box"
  quiet "$game_err"
fi

[ "$status" -eq 0 ] && echo "played on $compositor: the frame, a round, the close, a quiet standard error"
exit $status
