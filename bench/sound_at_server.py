#!/usr/bin/env python3
"""Plays the real game at a sound server of its own and measures what a
player hears and waits for:

  * the mix as the server gets it (PulseAudio on a null sink, recorded from
    its monitor with parec): New Game, then constant fire for --seconds
    (a press on the field every 80 ms, New Round whenever a round has been
    decided, New Game again every 12 s); its peak in dBFS, how many samples
    reach full scale, and when the first one came after New Game;
  * the close: the window asked to close as its close box does
    (WM_DELETE_WINDOW, by bench_window), the time until the window is gone
    and until the process has ended, and its exit status.

  bench/sound_at_server.py [--build DIR] [--display N] [--runs N]
                           [--seconds S] [--keep DIR] [--no-server]

--no-server runs the game without a sound server (SDL falls back to its
own choice, here no device) to time the close there. Everything runs in a
folder of its own under /tmp (snd-*), with its own runtime folder and HOME
for PulseAudio; nothing of the user's session is touched. Needs Xvfb,
xdotool, pulseaudio and parec; bench_window from a -DORBALON_BENCH=ON build.
"""
import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

RATE = 44100
CHANNELS = 2
# Places in the window, in pixels from its top-left corner.
NEW_GAME = (16 + 61, 428 + 13)
NEW_ROUND = (16 + 61, 402 + 13)
FIELD = (49, 31, 420, 325)


def wait(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


def run(argv, env):
    return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=20)


class Stage:
    """Xvfb and, unless told not to, PulseAudio on a null sink, in a folder
    of their own."""

    def __init__(self, display, server, bus=False):
        self.folder = tempfile.mkdtemp(prefix="snd-", dir="/tmp")
        os.chmod(self.folder, 0o700)
        self.procs = []
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "SDL_", "PULSE_", "DBUS_", "XDG_RUNTIME_DIR",
                                         "WAYLAND_"))}
        self.env.update(DISPLAY=f":{display}", XDG_RUNTIME_DIR=self.folder, HOME=self.folder,
                        DBUS_SESSION_BUS_ADDRESS="disabled:")
        self.spawn(["Xvfb", f":{display}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"])
        if not wait(lambda: os.path.exists(f"/tmp/.X11-unix/X{display}"), 10):
            raise SystemExit("Xvfb did not start")
        self.server = server
        if bus:
            # A session bus, as a desktop has: Qt's accessibility bridge
            # uses it, and the bus may start the accessibility services.
            address = f"unix:path={self.folder}/bus"
            self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                        f"--address={address}"])
            if not wait(lambda: os.path.exists(f"{self.folder}/bus"), 10):
                raise SystemExit("dbus-daemon did not start")
            self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        if server:
            self.spawn(["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no",
                        "--exit-idle-time=-1", "--realtime=no", "--high-priority=no",
                        "-L", "module-native-protocol-unix auth-anonymous=1",
                        "-L", f"module-null-sink sink_name=orbalon rate={RATE} channels={CHANNELS}"
                              " format=s16le"])
            socket = os.path.join(self.folder, "pulse", "native")
            if not wait(lambda: os.path.exists(socket), 10):
                raise SystemExit("pulseaudio did not start")

    def spawn(self, argv, **kw):
        proc = subprocess.Popen(argv, env=self.env, stdout=kw.pop("stdout", subprocess.DEVNULL),
                                stderr=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def stop(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def samples_of(path):
    data = open(path, "rb").read()
    count = len(data) // 2
    return struct.unpack(f"<{count}h", data[:count * 2])


def analyse(path):
    s = samples_of(path)
    loud = [i for i, v in enumerate(s) if v >= 32767 or v <= -32768]
    peak = max((abs(v) for v in s), default=0)
    first_sound = next((i for i, v in enumerate(s) if abs(v) > 64), None)
    first_full = None
    if loud and first_sound is not None:
        first_full = (loud[0] - first_sound) / (RATE * CHANNELS)
    import math
    return {
        "peak_dbfs": 20 * math.log10(peak / 32768) if peak else float("-inf"),
        "full_scale": len(loud),
        "first_full_s": first_full,
        "seconds": len(s) / (RATE * CHANNELS),
    }


def play_once(args, stage, index):
    game = args.game or os.path.join(args.build, "orbalon")
    tool = os.path.join(args.build, "bench_window")
    env = dict(stage.env)
    if stage.server:
        env["SDL_AUDIODRIVER"] = "pulseaudio"
    err = open(os.path.join(stage.folder, f"game-{index}.err"), "w")
    proc = subprocess.Popen(args.wrap.split() + [game], env=env, stdout=subprocess.DEVNULL, stderr=err)
    found = run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(proc.pid),
                 "--name", "^Orbalon$"], env)
    window = found.stdout.split()[0] if found.stdout.split() else None
    if window is None:
        proc.kill()
        raise SystemExit("the game's window did not show")
    geometry = run(["xdotool", "getwindowgeometry", "--shell", window], env).stdout
    pos = dict(line.split("=") for line in geometry.split())
    left, top = int(pos["X"]), int(pos["Y"])

    def click(x, y):
        run(["xdotool", "mousemove", str(left + x), str(top + y), "click", "1"], env)

    time.sleep(args.settle)  # the sound module loads after the first paint
    recording = None
    raw = os.path.join(stage.folder, f"mix-{index}.raw")
    if stage.server and args.seconds > 0:
        recording = stage.spawn(["parec", "-d", "orbalon.monitor", "--raw", "--format=s16le",
                                 f"--rate={RATE}", f"--channels={CHANNELS}",
                                 "--latency-msec=20"], stdout=open(raw, "wb"))
        time.sleep(0.5)
    rng = random.Random(index)
    if args.seconds > 0:
        click(*NEW_GAME)
        started = time.monotonic()
        last_round = last_game = started
        while time.monotonic() - started < args.seconds:
            fx, fy, fw, fh = FIELD
            click(fx + rng.randrange(20, fw - 20), fy + rng.randrange(fh // 2, fh - 20))
            now = time.monotonic()
            if now - last_round > 1.0:
                click(*NEW_ROUND)
                last_round = now
            if now - last_game > 12.0:
                click(*NEW_GAME)
                last_game = now
            time.sleep(0.08)
    time.sleep(0.3)

    asked = time.monotonic()
    run([tool, "close", window], env)
    gone = None
    ended = None
    while time.monotonic() - asked < 10:
        if gone is None and run(["xwininfo", "-id", window], env).returncode != 0:
            gone = time.monotonic() - asked
        if proc.poll() is not None:
            ended = time.monotonic() - asked
            break
        time.sleep(0.002)
    if ended is None:
        proc.kill()
    proc.wait()
    err.close()
    result = {"window_gone_ms": gone * 1000 if gone is not None else None,
              "exit_ms": ended * 1000 if ended is not None else None,
              "status": proc.returncode,
              "stderr": open(err.name).read().strip()}
    if recording is not None:
        time.sleep(0.3)
        recording.send_signal(signal.SIGINT)
        recording.wait(5)
        result.update(analyse(raw))
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            shutil.copy(raw, os.path.join(args.keep, f"mix-{index}.raw"))
    return result


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default="build-bench")
    p.add_argument("--display", type=int, help="the X display number (default: the first free from 50)")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--keep", help="folder to copy each run's recording to (raw s16le stereo)")
    p.add_argument("--no-server", action="store_true")
    p.add_argument("--bus", action="store_true", help="give the game a session bus of its own")
    p.add_argument("--settle", type=float, default=1.0,
                   help="seconds from the window's showing to New Game (or the close)")
    p.add_argument("--game", help="the program to play (default: orbalon in --build)")
    p.add_argument("--wrap", default="", help="a command to run the game under, split at blanks")
    args = p.parse_args()
    if args.display is None:
        args.display = next(n for n in range(50, 100)
                            if not os.path.exists(f"/tmp/.X11-unix/X{n}")
                            and not os.path.exists(f"/tmp/.X{n}-lock"))
    for run_index in range(args.runs):
        stage = Stage(args.display, not args.no_server, args.bus)
        try:
            r = play_once(args, stage, run_index)
        finally:
            stage.stop()
        print(f"run {run_index + 1}: " + ", ".join(
            f"{k} {v:.2f}" if isinstance(v, float) else f"{k} {v}" for k, v in r.items()
            if k != "stderr"))
        if r["stderr"]:
            print("  stderr: " + r["stderr"].replace("\n", "\n  "))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
