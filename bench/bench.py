#!/usr/bin/env python3
"""Orbalon against a do-nothing Qt window, side by side on one virtual display.

Started by bench/run.sh, which builds the programs first. Each run starts a
program through bench_window (which times its first painted pixels),
leaves it at its first screen for the idle interval, then plays: New Game,
the pointer moving over the field, a left click every half second and New
Round every second. The do-nothing window gets the same input. Runs of the
two programs alternate (game, window, game, window, ...); the table gives the
median of each figure over the runs.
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

    def start(self, ticks_file):
        env = dict(self.bench.env, ORBALON_BENCH_TICKS=ticks_file)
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
        c0, t0 = cpu_seconds(self.pid), time.monotonic()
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
        c1, t1 = cpu_seconds(self.pid), time.monotonic()
        self.play_to = time.monotonic_ns()
        self.figures["cpu_play"] = 100 * (c1 - c0) / (t1 - t0)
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
        t1, gt, cpu = [], [], []
        try:
            with open(ticks_file) as f:
                for line in f:
                    name, ns, value = line.split()
                    {"Timer1": t1, "GameTimer": gt, "cpu": cpu}[name].append((int(ns), int(value)))
        except FileNotFoundError:
            return

        def cpu_share(lo, hi):
            # From the first sample in the interval to the last one in it.
            inside = [s for s in cpu if lo <= s[0] <= hi]
            if len(inside) < 2 or inside[-1][0] - inside[0][0] < (hi - lo) / 2:
                return None
            (ta, ca), (tb, cb) = inside[0], inside[-1]
            return 100 * (cb - ca) / (tb - ta)

        if self.idle_from is not None:
            self.figures["cpu_idle_clock"] = cpu_share(self.idle_from, self.idle_to)
        # (In play the game's clock readings begin only after New Game's start
        # sound, so this one covers less than the /proc figure; logged only.)
        self.figures["cpu_play_clock"] = cpu_share(self.play_from, self.play_to)
        lo, hi = self.play_from, self.play_to
        # Timer1 counts from the first game tick on: New Game's start sound
        # holds the event thread (and every timer) before it.
        first_tick = next((ns for ns, _ in gt if ns >= lo), None)
        begin = first_tick if first_tick is not None and first_tick < hi else lo
        in_play = [ns for ns, _ in t1 if begin <= ns <= hi]
        self.figures["timer1_per_s"] = len(in_play) / ((hi - begin) / 1e9) if in_play else None
        # A period runs from one GameTimer tick to the next that the timer's
        # 50 ms countdown brought (not the first tick of a round, 500 ms
        # after its start).
        periods = [(b[0] - a[0]) / 1e6 for a, b in zip(gt, gt[1:])
                   if lo <= a[0] and b[0] <= hi and b[1] == 50]
        self.figures["gametimer_median"] = statistics.median(periods) if periods else None
        self.figures["gametimer_p95"] = percentile(periods, 95)
        self.figures["gametimer_periods"] = len(periods)
        if self.is_game:
            self.figures["rounds"] = sum(1 for ns, iv in gt if lo <= ns <= hi and iv == 500)
            self.figures["new_games"] = 1 + self.new_games


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.tmp = tempfile.mkdtemp(prefix="orbalon-bench-")
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"):
            env.pop(name, None)
        env.update(QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        self.base_env = env
        self.env = env
        self.display = None
        self.current = None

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
        try:
            run.start(ticks)
            if idle_s > 0:
                run.idle(idle_s)
            if play_s > 0:
                run.play(play_s, shot)
        except (FileNotFoundError, ProcessLookupError) as e:
            raise BenchError(f"{name} ended during its run ({e})") from e
        finally:
            run.close()
            self.current = None
        if play_s > 0:
            run.read_ticks(ticks)
        return run

    def main(self):
        a = self.args
        need_tools(["Xvfb", "openbox", "xdotool", "xprop", "import"])
        game = [self.program("bench_orbalon")]
        self.program("bench_idle_window")
        self.program("bench_window")
        if a.shots:
            os.makedirs(a.shots, exist_ok=True)
        become_subreaper()
        number = a.display if a.display is not None else free_display(80)
        self.display = Display(number, self.base_env)
        self.env = self.display.env
        started = time.monotonic()
        load_before = os.getloadavg()
        log(f"bench: display :{number}, {a.rounds} runs of each program, "
            f"{a.idle:g} s idle, {a.play:g} s play")
        self.display.start()

        # A first start of each, not counted: warms the file cache, and the
        # game's window gives the do-nothing window its size.
        warm = self.one_run("warmup-game", game, 0, 0, 0)
        w, h = warm.size
        window = [self.program("bench_idle_window"), str(w), str(h)]
        self.one_run("warmup-window", window, 0, 0, 0)

        results = {"game": [], "window": []}
        for i in range(1, a.rounds + 1):
            for name, argv in (("game", game), ("window", window)):
                log(f"bench: run {i} of {a.rounds}: {name}")
                run = self.one_run(name, argv, i, a.idle, a.play)
                results[name].append(run.figures)
                log("  " + ", ".join(f"{k} {fmt(v)}" for k, v in run.figures.items()))
        # More starts, for the first paint alone: it varies most.
        for i in range(1, a.starts + 1):
            for name, argv in (("game", game), ("window", window)):
                run = self.one_run(name, argv, a.rounds + i, 0, 0)
                results[name].append({"first_paint_ms": run.figures.get("first_paint_ms")})
        log("bench: first paint over all starts: " + "; ".join(
            f"{name} " + " ".join(fmt(f.get("first_paint_ms"), 1) for f in results[name])
            for name in ("game", "window")))
        load_after = os.getloadavg()
        report = make_report(results, (w, h), load_before, load_after,
                             time.monotonic() - started, a)
        print(report)
        if a.out:
            with open(a.out, "w") as f:
                f.write(report + "\n")
            log(f"bench: written to {a.out}")
        return report

    def cleanup(self):
        if self.current is not None and self.current.pid is not None:
            stop(self.current.pid)
        if self.display is not None:
            self.display.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def fmt(v, digits=2):
    if v is None:
        return "–"
    if isinstance(v, float):
        return f"{v:.{digits}f}"
    return str(v)


def at_most(limit):
    return lambda g, w, r: r <= limit


ROWS = [
    # key, figure, unit, digits, goal text, goal test on (game, window, ratio)
    ("cpu_play", "CPU in play", "% of a core", 2, "≤ 4×", at_most(4)),
    ("cpu_idle", "CPU idle at the title", "% of a core", 3, "≤ 1.1×", at_most(1.1)),
    ("cpu_idle_clock", "CPU idle at the title, process's own clock", "% of a core", 3, "≤ 1.1×",
     at_most(1.1)),
    ("rss_mb", "peak RSS (VmHWM)", "MB", 1, "≤ 2×", at_most(2)),
    ("first_paint_ms", "exec to first painted pixels", "ms", 1, "≤ 1.25×", at_most(1.25)),
    ("timer1_per_s", "`Timer1` ticks in play", "per s", 1, "100 per s",
     lambda g, w, r: abs(g - 100) <= 2),
    ("gametimer_median", "`GameTimer` period in play, median", "ms", 1, "50 ms",
     lambda g, w, r: abs(g - 50) <= 2.5),
    ("gametimer_p95", "`GameTimer` period in play, p95", "ms", 1, "—", None),
    ("threads", "threads at the end of play", "", 0, "—", None),
]


def make_report(results, size, load_before, load_after, elapsed, args):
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

    lines = ["| figure | game | do-nothing window | ratio | goal | met |",
             "|---|---|---|---|---|---|"]
    for key, label, unit, digits, goal, test in ROWS:
        g = median([f.get(key) for f in results["game"]])
        w = median([f.get(key) for f in results["window"]])
        ratio = g / w if g is not None and w else None
        met = "—"
        if test is not None and g is not None and w is not None and ratio is not None:
            met = "yes" if test(g, w, ratio) else "**no**"
        unit_text = f" ({unit})" if unit else ""
        lines.append(f"| {label}{unit_text} | {fmt(g, digits)} | {fmt(w, digits)} | "
                     f"{fmt(ratio, 2) + '×' if ratio is not None else '–'} | {goal} | {met} |")
    lines.append("")
    lines.append(f"Median of {args.rounds} runs of each program, alternating "
                 f"(first paint: of {args.rounds + args.starts} starts); "
                 f"{args.idle:g} s idle at the first screen, {args.play:g} s of play; "
                 f"window {size[0]} × {size[1]}; {elapsed:.0f} s in all.")
    lines.append(f"Machine: {cpu_model()}, nproc {os.cpu_count()}; load average "
                 f"{load_before[0]:.1f} before, {load_after[0]:.1f} after; "
                 f"commit {commit()}; {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}.")
    lines.append("")
    lines.append("Each run (game, then do-nothing window): "
                 + "; ".join(
                     f"{name} {i + 1}: play {fmt(f.get('cpu_play'))} %, idle {fmt(f.get('cpu_idle'))} % "
                     f"({fmt(f.get('cpu_idle_clock'), 3)} %), "
                     f"{fmt(f.get('rss_mb'), 1)} MB, {fmt(f.get('first_paint_ms'), 1)} ms"
                     for i in range(args.rounds) for name in ("game", "window")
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
    p.add_argument("--out", help="also write the report to this file")
    p.add_argument("--shots", help="directory for a screenshot at the end of each run's play")
    args = p.parse_args()

    bench = Bench(args)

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
