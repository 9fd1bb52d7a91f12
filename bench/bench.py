#!/usr/bin/env python3
"""Orbalon beside the music floor, the paint floor and a do-nothing Qt window,
on one virtual display.

Started by bench/run.sh, which builds the programs first (bench/README.md
tells the method). Each run starts a program through bench_window (which
times its first painted pixels) with a runtime folder, a session bus and a
sound server of its own, leaves it at its first screen for the idle interval, then plays:
New Game, the pointer moving over the field, a left click every half second
and New Round every second. The yardsticks get the same input. Runs
alternate (game, music floor, paint floor, window, game, ...); the table
gives the median of each figure over the runs.
"""

import argparse
import ctypes
import math
import os
import platform
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# Places in the game window's client area, in pixels, for a window of
# 520 x 456 (scaled when the window is larger).
BASE_SIZE = (520, 456)
FIELD = (49, 31, 420, 325)
NEW_ROUND = (77, 415)
NEW_GAME = (77, 441)

STEP_S = 0.1          # the pointer moves every 100 ms
CLICK_EVERY = 5       # a left click every 500 ms
NEW_ROUND_EVERY = 10  # New Round every second
SETTLE_S = 1.0        # after the first paint, before the idle interval
# After New Game, before the play interval: the piece's one-off load (and,
# on the music floor, FluidSynth's OpenMP team loading the samples, some
# 0.3 s of a core on 15 cores) is over by then.
PLAY_SETTLE_S = 1.0

CLK_TCK = os.sysconf("SC_CLK_TCK")


class BenchError(Exception):
    pass


def log(text):
    print(text, file=sys.stderr, flush=True)


def need_tools(names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise BenchError("missing tools: " + ", ".join(missing) +
                         " (scripts/setup.sh installs them)")


def become_subreaper():
    # The measured programs are started by bench_window, which ends
    # before them; as a subreaper we inherit them and can wait for them.
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    except OSError:
        pass


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime + stime


def thread_run_times(pid):
    """Each thread's time on a processor so far, in seconds, by thread id:
    the scheduler's own count in nanoseconds, where utime and stime come in
    10 ms steps. A thread that has ended is no longer listed."""
    times = {}
    task_dir = f"/proc/{pid}/task"
    for tid in os.listdir(task_dir):
        try:
            with open(f"{task_dir}/{tid}/schedstat") as f:
                times[tid] = int(f.read().split()[0]) / 1e9
        except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
            pass
    return times


def thread_times(pid):
    """Like thread_run_times, with each thread's name: {tid: (name, s)}."""
    times = {}
    for tid, seconds in thread_run_times(pid).items():
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                times[tid] = (f.read().strip(), seconds)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return times


def is_audio_thread(name):
    # SDL's device thread (SDLAudioP<n>), its PulseAudio threads
    # (PulseHotplug) and any thread of FluidSynth's or PulseAudio's.
    return name.startswith(("SDLAudio", "Pulse")) or name.lower().startswith(("fluid", "pulse"))


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split()[1]
    return None


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def reap(pid, timeout):
    """Waits for our child (or inherited orphan) `pid`; True once it is gone."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            done, _ = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            return not alive(pid)
        if done == pid:
            return True
        time.sleep(0.05)
    return False


def stop(pid):
    if not alive(pid) and reap(pid, 0.1):
        return
    for sig, wait in ((signal.SIGTERM, 3), (signal.SIGKILL, 3)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            pass
        if reap(pid, wait):
            return


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def percentile(values, p):
    if not values:
        return None
    s = sorted(values)
    k = (len(s) - 1) * p / 100
    lo, hi = math.floor(k), math.ceil(k)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


class Display:
    """Xvfb with openbox on a free display number; stopped by close()."""

    def __init__(self, number, env):
        self.number = number
        self.env = dict(env, DISPLAY=f":{number}")
        self.procs = []

    def start(self):
        xvfb = subprocess.Popen(
            ["Xvfb", f":{self.number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-wr"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        if not self.wait(lambda: self.xprop_root("_NET_SUPPORTED") is not None, 10, xvfb):
            raise BenchError(f"Xvfb did not start on :{self.number}")
        wm = subprocess.Popen(["openbox"], env=self.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(wm)
        if not self.wait(lambda: "window id" in (self.xprop_root("_NET_SUPPORTING_WM_CHECK") or ""),
                         10, wm):
            raise BenchError("openbox did not start")

    def xprop_root(self, prop):
        r = subprocess.run(["xprop", "-root", prop], env=self.env, capture_output=True,
                           text=True, timeout=10)
        return r.stdout if r.returncode == 0 else None

    @staticmethod
    def wait(condition, timeout, proc):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if proc.poll() is not None:
                return False
            if condition():
                return True
            time.sleep(0.1)
        return False

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs = []


def free_display(first):
    for n in range(first, first + 20):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise BenchError(f"no free X display from :{first} to :{first + 19}")


# The sound servers a run can have, the first installed one taken: the
# machine's own kind, started afresh for each run (the benchmark installs
# none). Without one, SDL's disk driver.
SOUND_SERVERS = {"pulseaudio": ["pulseaudio"],
                 "pipewire": ["pipewire", "wireplumber", "pipewire-pulse"]}
PIPEWIRE_SINK = """context.objects = [
    { factory = adapter
      args = { factory.name = support.null-audio-sink node.name = bench
               media.class = Audio/Sink audio.position = [ FL FR ] object.linger = true } }
]
"""


def sound_server(wanted):
    if wanted == "disk":
        return None
    kinds = [wanted] if wanted else list(SOUND_SERVERS)
    for kind in kinds:
        if all(shutil.which(tool) for tool in SOUND_SERVERS[kind]):
            return kind
    if wanted:
        missing = [t for t in SOUND_SERVERS[wanted] if not shutil.which(t)]
        raise BenchError(f"--sound {wanted}: {' '.join(missing)} not installed")
    return None


class Session:
    """What a desktop session gives a program: a private runtime folder
    (mode 0700) with a session bus in it (dbus-daemon listening on
    $XDG_RUNTIME_DIR/bus) and, with `sound`, a sound server of the kind the
    machine has installed (SOUND_SERVERS) on a null sink, serving
    $XDG_RUNTIME_DIR/pulse/native, its own files in the folder. stop() ends
    them and whatever the bus started, and removes the folder."""

    def __init__(self, folder, env, sound):
        self.folder = folder
        self.procs = []
        os.mkdir(folder)
        os.chmod(folder, 0o700)
        env = dict(env, XDG_RUNTIME_DIR=folder)
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--address=unix:path={folder}/bus", "--print-address=1"],
                         env, stdout=subprocess.PIPE)
        ready, _, _ = select.select([bus.stdout], [], [], 10)
        self.address = bus.stdout.readline().strip() if ready else ""
        bus.stdout.close()
        if not self.address:
            self.stop()
            raise BenchError("dbus-daemon did not start")
        if sound:
            socket = os.path.join(folder, "pulse", "native")
            env = dict(env, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                       DBUS_SESSION_BUS_ADDRESS=self.address)
            if sound == "pipewire":
                # The graph with a null sink as its only output, the session
                # manager that links a stream to it, and the PulseAudio
                # protocol's server that SDL speaks to.
                conf = os.path.join(folder, "config", "pipewire", "pipewire.conf.d")
                os.makedirs(conf)
                with open(os.path.join(conf, "bench-sink.conf"), "w") as f:
                    f.write(PIPEWIRE_SINK)
                servers = [self.spawn([tool], env) for tool in ("pipewire", "wireplumber", "pipewire-pulse")]
            else:
                servers = [self.spawn(
                    ["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                     "--realtime=no", "--high-priority=no",
                     "-L", "module-native-protocol-unix auth-anonymous=1",
                     "-L", "module-null-sink sink_name=bench"], env)]
            if not Display.wait(lambda: os.path.exists(socket), 10, servers[-1]):
                self.stop()
                raise BenchError(f"{sound} did not start")

    def spawn(self, argv, env, stdout=subprocess.DEVNULL):
        # In a process group of its own: services the bus starts share it.
        proc = subprocess.Popen(argv, env=env, stdout=stdout, stderr=subprocess.DEVNULL,
                                text=True, start_new_session=True)
        self.procs.append(proc)
        return proc

    def env(self):
        """What the measured program is given on top of the display's."""
        return {"XDG_RUNTIME_DIR": self.folder, "DBUS_SESSION_BUS_ADDRESS": self.address}

    def stop(self):
        for proc in reversed(self.procs):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(proc.pid, sig)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(5)
                    break
                except subprocess.TimeoutExpired:
                    pass
        self.procs = []
        shutil.rmtree(self.folder, ignore_errors=True)


def reap_orphans(keep):
    """Waits for what ended among the processes we inherited as a subreaper
    (pids other than `keep`), and stops those still running."""
    me = os.getpid()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in keep:
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except (FileNotFoundError, ProcessLookupError, ValueError):
            continue
        if ppid == me:
            stop(int(entry))


class Run:
    """One program, started, left idle, played and closed."""

    def __init__(self, bench, name, argv):
        self.bench = bench
        self.name = name
        self.argv = argv
        self.pid = None
        self.window = None
        self.origin = (0, 0)
        self.size = BASE_SIZE
        self.figures = {}
        self.is_game = name.endswith("game")
        self.idle_from = self.idle_to = None
        self.new_games = 0

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.bench.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)

    def at(self, point):
        sx = self.size[0] / BASE_SIZE[0]
        sy = self.size[1] / BASE_SIZE[1]
        return (self.origin[0] + round(point[0] * sx), self.origin[1] + round(point[1] * sy))

    def start(self, ticks_file, own_env):
        env = dict(self.bench.env, ORBALON_BENCH_TICKS=ticks_file, **own_env)
        helper = subprocess.Popen([self.bench.program("bench_window"), "start", *self.argv],
                                  env=env, stdout=subprocess.PIPE, text=True)
        end = time.monotonic() + 25
        first_paint = None
        try:
            while time.monotonic() < end:
                ready, _, _ = select.select([helper.stdout], [], [], 0.5)
                if not ready:
                    continue
                line = helper.stdout.readline()
                if not line:
                    break
                words = line.split()
                if words[0] == "pid":
                    self.pid = int(words[1])
                elif words[0] == "window":
                    self.window = int(words[1], 16)
                    x, y, w, h = map(int, words[2:6])
                    self.origin, self.size = (x, y), (w, h)
                elif words[0] == "first_paint_ms":
                    first_paint = None if words[1] == "none" else float(words[1])
                    break
        finally:
            if helper.poll() is None:
                helper.kill()
            helper.wait()
        if self.pid is None or not alive(self.pid):
            raise BenchError(f"{self.name} did not start ({' '.join(self.argv)})")
        if self.window is None:
            raise BenchError(f"{self.name} showed no window")
        self.figures["first_paint_ms"] = first_paint

    def idle(self, seconds):
        time.sleep(SETTLE_S)
        r0, c0, t0 = thread_run_times(self.pid), cpu_seconds(self.pid), time.monotonic()
        self.idle_from = time.monotonic_ns()
        time.sleep(seconds)
        r1, c1, t1 = thread_run_times(self.pid), cpu_seconds(self.pid), time.monotonic()
        self.idle_to = time.monotonic_ns()
        # About 1 % of a core over 10 s is some ten 10 ms steps of utime and
        # stime, too coarse for a goal of 1.1 times: the threads' own run
        # times are summed instead, as long as the same threads ran from the
        # start of the interval to its end (one that ended in between would
        # take its time with it).
        if r0 and set(r0) == set(r1):
            used = sum(r1[tid] - r0[tid] for tid in r1)
        else:
            log(f"  {self.name}: threads came or went while idle; utime + stime counted")
            used = c1 - c0
        self.figures["cpu_idle"] = 100 * used / (t1 - t0)

    def play(self, seconds, shot):
        fx, fy, fw, fh = FIELD
        self.xdotool("mousemove", *self.at(NEW_GAME), "click", "1")
        time.sleep(PLAY_SETTLE_S)
        r0, c0, t0 = thread_times(self.pid), cpu_seconds(self.pid), time.monotonic()
        self.play_from = time.monotonic_ns()
        step = 0
        while time.monotonic() - t0 < seconds:
            step += 1
            # A slow figure of eight over the field, inside its border.
            a = step * STEP_S * 0.9
            x = fx + fw / 2 + (fw / 2 - 40) * math.sin(a)
            y = fy + fh / 2 + (fh / 2 - 40) * math.sin(2 * a) * 0.9
            args = ["mousemove", *self.at((x, y))]
            if step % CLICK_EVERY == 0:
                args += ["click", "1"]
            self.xdotool(*args)
            if step % NEW_ROUND_EVERY == 0:
                self.xdotool("mousemove", *self.at(NEW_ROUND), "click", "1")
                if self.is_game and self.game_over():
                    self.xdotool("mousemove", *self.at(NEW_GAME), "click", "1")
                    self.new_games += 1
            next_step = t0 + step * STEP_S
            time.sleep(max(0.0, next_step - time.monotonic()))
        r1, c1, t1 = thread_times(self.pid), cpu_seconds(self.pid), time.monotonic()
        self.play_to = time.monotonic_ns()
        # Each thread's own run time (one that began in play counts from
        # zero); utime + stime, in 10 ms steps but keeping the time of
        # threads that ended, stand in for the sum when a thread ended.
        span = t1 - t0
        by_kind = {"event": 0.0, "audio": 0.0, "other": 0.0}
        for tid, (name, seconds) in r1.items():
            kind = "event" if int(tid) == self.pid else \
                "audio" if is_audio_thread(name) else "other"
            by_kind[kind] += seconds - r0.get(tid, (name, 0.0))[1]
        total = sum(by_kind.values())
        if not set(r0) <= set(r1) or (c1 - c0) - total > 2 / CLK_TCK:
            log(f"  {self.name}: a thread ended in play; utime + stime counted")
            by_kind["other"] += (c1 - c0) - total
            total = c1 - c0
        self.figures["cpu_play"] = 100 * total / span
        for kind, seconds in by_kind.items():
            self.figures["cpu_" + kind] = 100 * seconds / span
        self.figures["thread_names"] = sorted({name for name, _ in r1.values()})
        self.figures["threads"] = int(status_field(self.pid, "Threads") or 0)
        self.figures["rss_mb"] = int(status_field(self.pid, "VmHWM") or 0) / 1024
        if shot:
            subprocess.run(["import", "-window", "root", shot], env=self.bench.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)

    def window_tool(self, *args):
        return subprocess.run([self.bench.program("bench_window"), *map(str, args)],
                              env=self.bench.env, capture_output=True, text=True,
                              timeout=10).stdout.split()

    def game_over(self):
        """True when the field shows a picture, not the black field of a round:
        the result picture after the tenth round."""
        fx, fy, fw, fh = FIELD
        points = [self.at((fx + fw * i / 6, fy + fh * j / 4))
                  for i in range(1, 6) for j in range(1, 4)]
        coords = [c for (x, y) in points for c in (x - self.origin[0], y - self.origin[1])]
        colours = self.window_tool("pixels", self.window, *coords)
        lit = sum(1 for c in colours if int(c, 16) != 0)
        return len(colours) == len(points) and lit >= len(points) * 2 // 3

    def close(self):
        """Closes the window as its close box does."""
        if self.pid is None:
            return
        if alive(self.pid):
            self.window_tool("close", self.window)
            if not reap(self.pid, 5):
                log(f"  {self.name} did not close; stopping it")
                stop(self.pid)
        else:
            reap(self.pid, 1)
        self.pid = None

    def read_ticks(self, ticks_file):
        ticks = {}
        try:
            with open(ticks_file) as f:
                for line in f:
                    name, ns, interval = line.split()
                    ticks.setdefault(name, []).append((int(ns), int(interval)))
        except FileNotFoundError:
            return
        lo, hi = self.play_from, self.play_to
        gt = ticks.get("GameTimer", [])
        # Timer1 counts from the first game tick on: New Game's start sound
        # holds the event thread (and every timer) before it.
        first_tick = next((ns for ns, _ in gt if ns >= lo), None)
        begin = first_tick if first_tick is not None and first_tick < hi else lo
        in_play = [ns for ns, _ in ticks.get("Timer1", []) if begin <= ns <= hi]
        self.figures["timer1_per_s"] = len(in_play) / ((hi - begin) / 1e9) if in_play else None
        repaints = [ns for ns, _ in ticks.get("Repaint", []) if lo <= ns <= hi]
        self.figures["repaints_per_s"] = len(repaints) / ((hi - lo) / 1e9)

        def periods(name):
            # From one tick to the next that came at the same interval (not
            # the first tick of a round, 500 ms after its start), with that
            # interval: (period ms, interval ms).
            t = [tick for tick in ticks.get(name, []) if lo <= tick[0] <= hi]
            return [((b[0] - a[0]) / 1e6, b[1]) for a, b in zip(t, t[1:]) if a[1] == b[1]]

        game = [p for p, interval in periods("GameTimer") if interval == 50]
        self.figures["gametimer_min"] = min(game) if game else None
        self.figures["gametimer_median"] = statistics.median(game) if game else None
        self.figures["gametimer_periods"] = len(game)
        for name in ("PhaserMove", "Phaser2Move"):
            shots = periods(name)
            if shots:
                # The shortest period and its margin over the interval.
                self.figures[f"{name}_min"] = min(p for p, _ in shots)
                self.figures[f"{name}_margin"] = min(p - interval for p, interval in shots)
            self.figures[f"{name}_periods"] = len(shots)
        if self.is_game:
            self.figures["rounds"] = sum(1 for ns, iv in gt if lo <= ns <= hi and iv == 500)
            self.figures["new_games"] = 1 + self.new_games


# The programs side by side, in the order their runs alternate.
PROGRAMS = ("game", "floor", "paint", "window")
TITLES = {"game": "game", "floor": "music floor", "paint": "paint floor",
          "window": "do-nothing window"}
PAINT_RATE = 60  # repaints a second
# The first paint is timed on further starts of these (the paint floor
# starts as the music floor does).
STARTED = ("game", "floor", "window")


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.server = sound_server(args.sound)
        self.tmp = tempfile.mkdtemp(prefix="orbalon-bench-")
        # The programs get what a player's session gives them, and no
        # variable that tunes Qt, SDL or the game: what the caller's shell
        # holds of them is left out, and each run brings its own runtime
        # folder, bus and sound server (Session). Without a sound server,
        # SDL writes the mixed sound to /dev/null through its disk driver,
        # at the device's pace, for all three programs alike: the one
        # variable given then.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "SDL_", "PULSE_", "ORBALON_", "DBUS_",
                                    "XDG_RUNTIME_DIR", "WAYLAND_", "SESSION_MANAGER",
                                    "DESKTOP_SESSION"))}
        self.sound = self.server or "SDL's disk driver"
        if not self.server:
            env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        self.base_env = env
        self.env = env
        self.display = None
        self.current = None
        self.session = None
        self.keep = set()

    def program(self, name):
        path = os.path.join(self.build, name)
        if not os.access(path, os.X_OK):
            raise BenchError(f"{path} is missing: bench/run.sh builds it")
        return path

    def one_run(self, name, argv, index, idle_s, play_s):
        run = Run(self, name, argv)
        self.current = run
        ticks = os.path.join(self.tmp, f"{name}-{index}.ticks")
        shot = os.path.join(self.args.shots, f"{name}-{index}.png") if self.args.shots else None
        self.session = Session(os.path.join(self.tmp, f"runtime-{name}-{index}"), self.env,
                               self.server)
        try:
            run.start(ticks, self.session.env())
            if idle_s > 0:
                run.idle(idle_s)
            if play_s > 0:
                run.play(play_s, shot)
        except (FileNotFoundError, ProcessLookupError) as e:
            raise BenchError(f"{name} ended during its run ({e})") from e
        finally:
            run.close()
            self.current = None
            self.session.stop()
            self.session = None
            reap_orphans(self.keep)
        if play_s > 0:
            run.read_ticks(ticks)
        return run

    def main(self):
        a = self.args
        need_tools(["Xvfb", "openbox", "xdotool", "xprop", "import", "dbus-daemon"])
        music = os.path.join(self.build, "data", "music.mid")
        if not os.path.isfile(music):
            raise BenchError(f"{music} is missing: bench/run.sh builds it")
        argvs = {"game": [self.program("bench_orbalon")]}
        for tool in ("bench_idle_window", "bench_music_floor", "bench_window"):
            self.program(tool)
        if a.shots:
            os.makedirs(a.shots, exist_ok=True)
        become_subreaper()
        number = a.display if a.display is not None else free_display(80)
        self.display = Display(number, self.base_env)
        self.env = self.display.env
        started = time.monotonic()
        load_before = os.getloadavg()
        log(f"bench: display :{number}, {a.rounds} runs of each program, "
            f"{a.idle:g} s idle, {a.play:g} s play, sound through {self.sound}")
        self.display.start()
        self.keep = {p.pid for p in self.display.procs}

        # A first start of each, not counted: warms the file cache, and the
        # game's window gives the others their size.
        warm = self.one_run("warmup-game", argvs["game"], 0, 0, 0)
        w, h = warm.size
        argvs["floor"] = [self.program("bench_music_floor"), str(w), str(h), music]
        # The paint floor asks for as many repaints a second as the game
        # did in its run just before (PAINT_RATE for the warm-up).
        argvs["paint"] = argvs["floor"] + ["--moving", str(PAINT_RATE)]
        argvs["window"] = [self.program("bench_idle_window"), str(w), str(h)]
        for name in ("floor", "paint", "window"):
            self.one_run("warmup-" + name, argvs[name], 0, 0, 0)

        results = {name: [] for name in PROGRAMS}
        for i in range(1, a.rounds + 1):
            for name in PROGRAMS:
                log(f"bench: run {i} of {a.rounds}: {name}")
                run = self.one_run(name, argvs[name], i, a.idle, a.play)
                results[name].append(run.figures)
                if name == "game" and run.figures.get("repaints_per_s"):
                    argvs["paint"][-1] = f"{run.figures['repaints_per_s']:.1f}"
                log("  " + ", ".join(f"{k} {fmt(v)}" for k, v in run.figures.items()))
        # More starts, for the first paint alone: it varies most.
        for i in range(1, a.starts + 1):
            for name in STARTED:
                run = self.one_run(name, argvs[name], a.rounds + i, 0, 0)
                results[name].append({"first_paint_ms": run.figures.get("first_paint_ms")})
        log("bench: first paint over all starts: " + "; ".join(
            f"{name} " + " ".join(fmt(f.get("first_paint_ms"), 1) for f in results[name])
            for name in STARTED))
        load_after = os.getloadavg()
        report = make_report(results, (w, h), load_before, load_after,
                             time.monotonic() - started, a, self.sound)
        print(report)
        if a.out:
            with open(a.out, "w") as f:
                f.write(report + "\n")
            log(f"bench: written to {a.out}")
        return report

    def cleanup(self):
        if self.current is not None and self.current.pid is not None:
            stop(self.current.pid)
        if self.session is not None:
            self.session.stop()
        if self.display is not None:
            self.display.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def fmt(v, digits=2):
    if v is None:
        return "–"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    if isinstance(v, list):
        return " ".join(v)
    return str(v)


# key, figure, unit, digits, goal: None or (against, most), "against" the
# program whose figure the game's is divided by.
ROWS = [
    ("cpu_play", "CPU in play", "% of a core", 2, ("floor", 1.25)),
    ("cpu_event", "… of it the event thread", "% of a core", 2, None),
    ("cpu_audio", "… of it the audio threads", "% of a core", 2, None),
    ("cpu_other", "… of it the other threads", "% of a core", 2, None),
    ("cpu_idle", "CPU idle at the title", "% of a core", 3, ("window", 1.1)),
    ("rss_mb", "peak RSS (VmHWM)", "MB", 1, ("floor", 1.0)),
    ("first_paint_ms", "exec to first painted pixels", "ms", 1, ("window", 1.25)),
    ("repaints_per_s", "repaints asked for in play", "per s", 0, None),
    ("threads", "threads at the end of play", "", 0, None),
]


def ratio_text(r):
    return f"{r:.2f}×" if r is not None else "–"


def make_report(results, size, load_before, load_after, elapsed, args, sound):
    def cpu_model():
        try:
            with open("/proc/cpuinfo") as f:
                for line in f:
                    if line.startswith("model name"):
                        return line.split(":", 1)[1].strip()
        except OSError:
            pass
        return platform.processor() or "unknown"

    def commit():
        here = os.path.dirname(os.path.abspath(__file__))
        r = subprocess.run(["git", "-C", here, "describe", "--always", "--dirty"],
                           capture_output=True, text=True)
        return r.stdout.strip() or "unknown"

    def med(name, key):
        return median([f.get(key) for f in results[name]])

    yardsticks = ("floor", "paint", "window")
    lines = ["| figure | " + " | ".join(TITLES[n] for n in PROGRAMS) + " | " +
             " | ".join(f"game ÷ {TITLES[n]}" for n in yardsticks) + " | goal | met |",
             "|---" * (len(PROGRAMS) + len(yardsticks) + 3) + "|"]
    for key, label, unit, digits, goal in ROWS:
        values = {name: med(name, key) for name in PROGRAMS}
        g = values["game"]
        ratios = {name: g / values[name] if g is not None and values[name] else None
                  for name in yardsticks}
        goal_text = met = "—"
        if goal is not None:
            against, most = goal
            goal_text = f"≤ {most:g}× {TITLES[against]}"
            if ratios[against] is not None:
                met = "met" if ratios[against] <= most else "**not met**"
        unit_text = f" ({unit})" if unit else ""
        lines.append(f"| {label}{unit_text} | " +
                     " | ".join(fmt(values[n], digits) for n in PROGRAMS) +
                     " | " + " | ".join(ratio_text(ratios[n]) for n in yardsticks) +
                     f" | {goal_text} | {met} |")

    # The game's ticks in play, over all its runs.
    game = results["game"][:args.rounds]

    def over_runs(key, how):
        values = [f.get(key) for f in game if f.get(key) is not None]
        return how(values) if values else None

    tick_rows = [
        ("`GameTimer` period, shortest", over_runs("gametimer_min", min), "ms", 2,
         lambda v: v >= 50.0, "≥ 50.0 ms"),
        ("`GameTimer` period, median", over_runs("gametimer_median", statistics.median), "ms", 2,
         None, "—"),
    ]
    for name in ("PhaserMove", "Phaser2Move"):
        tick_rows.append((f"`{name}` period, shortest", over_runs(f"{name}_min", min), "ms", 2,
                          None, "—"))
        margin = over_runs(f"{name}_margin", min)
        tick_rows.append((f"`{name}` period less its interval, least", margin, "ms", 2,
                          lambda v: v >= 0, "≥ 0 ms"))
    tick_rows.append(("`Timer1` ticks", over_runs("timer1_per_s", statistics.median), "per s", 1,
                      lambda v: abs(v - 100) <= 1, "100 per s"))
    lines += ["", "| the game's ticks in play | value | goal | met |", "|---|---|---|---|"]
    for label, value, unit, digits, test, goal_text in tick_rows:
        met = "—" if test is None or value is None else ("met" if test(value) else "**not met**")
        lines.append(f"| {label} ({unit}) | {fmt(value, digits)} | {goal_text} | {met} |")
    counts = {key: sum(f.get(key) or 0 for f in game)
              for key in ("gametimer_periods", "PhaserMove_periods", "Phaser2Move_periods",
                          "rounds")}

    lines.append("")
    lines.append(f"Median of {args.rounds} runs of each program, alternating "
                 f"(first paint: of {args.rounds + args.starts} starts, the paint floor's "
                 f"of {args.rounds}); "
                 f"{args.idle:g} s idle at the first screen, {args.play:g} s of play; "
                 f"window {size[0]} × {size[1]}; sound through {sound}; ticks over {counts['rounds']} rounds: "
                 f"{counts['gametimer_periods']} `GameTimer` periods, "
                 f"{counts['PhaserMove_periods']} and {counts['Phaser2Move_periods']} shot "
                 f"periods; {elapsed:.0f} s in all.")
    lines.append(f"Machine: {cpu_model()}, nproc {os.cpu_count()}; load average "
                 f"{load_before[0]:.1f} before, {load_after[0]:.1f} after; "
                 f"commit {commit()}; {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}.")
    lines.append("")
    lines.append("Each run: " + "; ".join(
        f"{name} {i + 1}: play {fmt(f.get('cpu_play'))} % (event {fmt(f.get('cpu_event'))}, "
        f"audio {fmt(f.get('cpu_audio'))}), idle {fmt(f.get('cpu_idle'), 3)} %, "
        f"{fmt(f.get('rss_mb'), 1)} MB, {fmt(f.get('first_paint_ms'), 1)} ms"
        for i in range(args.rounds) for name in PROGRAMS
        for f in [results[name][i]]) + ".")
    return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build-bench", help="build directory with the bench programs")
    # The CPU figures of one run move by up to a fifth from one run to the
    # next on a shared machine; a median of five leans less on any one run.
    p.add_argument("--rounds", type=int, default=5, help="runs of each program (default 5)")
    p.add_argument("--idle", type=float, default=10, help="seconds idle at the title (default 10)")
    p.add_argument("--play", type=float, default=20, help="seconds of play (default 20)")
    # The time to a first paint swings between about 35 and 150 ms from one
    # start to the next on a shared machine, for either program; the median
    # of a handful moves by a quarter from one benchmark to the next.
    p.add_argument("--starts", type=int, default=15,
                   help="further starts of each for the first paint alone (default 15)")
    p.add_argument("--display", type=int, help="X display number (default: the first free from :80)")
    p.add_argument("--sound", choices=["pulseaudio", "pipewire", "disk"],
                   help="each run's sound server, started for it (default: pulseaudio if installed, "
                        "else pipewire with wireplumber and pipewire-pulse, else SDL's disk driver)")
    p.add_argument("--out", help="also write the report to this file")
    p.add_argument("--shots", help="directory for a screenshot at the end of each run's play")
    args = p.parse_args()

    try:
        bench = Bench(args)
    except BenchError as e:
        log(f"bench: {e}")
        return 2

    def interrupted(signum, _frame):
        raise KeyboardInterrupt

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, interrupted)
    try:
        bench.main()
    except BenchError as e:
        log(f"bench: {e}")
        return 2
    except KeyboardInterrupt:
        log("bench: interrupted")
        return 130
    finally:
        bench.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
