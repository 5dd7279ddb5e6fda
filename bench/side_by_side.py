#!/usr/bin/env python3
"""Our game and a peer trials game (X-Moto) measured in the same minutes under Xvfb with software GL.

Prints, each as the median over --rounds runs taken in turns (ours, peer, ours, peer ...):
  fps at 1280x720 and 1920x1080 on cores 2-14 and pinned to cores 2,3 (timedemo, uncapped, standing at the start),
  CPU of the idle main menu, exec to first menu frame, exec to a level's first frame, peak windowed RSS,
  and our headless level load. Frames are counted by one yardstick for both games: a preloaded library that
  wraps the buffer swap (side_by_side/swap_counter.c).

The peer is optional: where it is missing the script tries `apt-get install -y xmoto` (as root), and
without it prints our figures alone. Cores 0 and 1 are left free for other timing work.

  python3 bench/side_by_side.py [--bin build/ci/tideline] [--rounds 3] [--seconds 8] [--only fps,idle,start,load]
"""
import argparse
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PEER = "/usr/games/xmoto"
PEER_LEVEL = "_iL00_"
ALL_CORES = "2-14"
TWO_CORES = "2,3"


def find_peer():
    if os.path.exists(PEER):
        return PEER
    if os.geteuid() == 0 and shutil.which("apt-get"):
        subprocess.run(["apt-get", "install", "-y", "xmoto"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    return PEER if os.path.exists(PEER) else None


class Bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.counter = os.path.join(work, "swapcount.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", self.counter,
                        os.path.join(HERE, "side_by_side", "swap_counter.c"), "-ldl"], check=True)
        self.launcher = os.path.join(work, "launch.sh")
        with open(self.launcher, "w") as f:
            # The launcher's pid becomes the game's; the clock starts at the exec.
            f.write('#!/bin/sh\necho $$ > "$BENCH_PIDFILE"\nt=$(date +%s%N)\n'
                    'exec env SWAPCOUNT_T0_NS=$t LD_PRELOAD="$BENCH_PRELOAD" "$@"\n')
        os.chmod(self.launcher, 0o755)
        self.peer_home = os.path.join(work, "peer-home")
        os.makedirs(self.peer_home, exist_ok=True)
        self.prefs = os.path.join(work, "prefs.json")
        # A timedemo plays an input file: this one holds still at the start, as the peer's rider does.
        self.still = os.path.join(work, "still.txt")
        with open(self.still, "w") as f:
            f.write("1000000 end\n")

    def ours(self, level, size, timedemo=True):
        with open(self.prefs, "w") as f:
            f.write('{"format": 1}\n')
        cmd = [self.args.bin, "--prefs", self.prefs]
        if level:
            cmd += ["--level", level]
        if timedemo:
            cmd += ["--timedemo", "--inputs", self.still]
        env = {"LIBGL_ALWAYS_SOFTWARE": "1", "TIDELINE_WINDOW": "%dx%d" % size}
        return cmd, env

    def peer(self, level, size, timedemo=True):
        cmd = [self.args.peer, "-res", "%dx%d" % size, "-win", "--nosound", "--nowww", "-p", "bench"]
        if level:
            cmd += ["--level", level]
        if timedemo:
            cmd += ["--timedemo"]
        return cmd, {"HOME": self.peer_home, "LIBGL_ALWAYS_SOFTWARE": "1"}

    def run(self, cmd, env, cores, seconds, skip, patience=15):
        """Runs one windowed game for `seconds`; returns the swap counter's figures, CPU % and peak RSS."""
        out = os.path.join(self.work, "swaps.txt")
        pidfile = os.path.join(self.work, "pid")
        for p in (out, pidfile):
            if os.path.exists(p):
                os.remove(p)
        full_env = dict(os.environ, SWAPCOUNT_OUT=out, SWAPCOUNT_SKIP_S=str(skip), BENCH_PIDFILE=pidfile,
                        BENCH_PRELOAD=self.counter, **env)
        xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", "taskset", "-c", cores, self.launcher] + cmd
        proc = subprocess.Popen(xvfb, env=full_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        figures = {"cpu": None, "rss_mb": None}
        pid, cpu_start, t_start = None, None, None
        deadline = time.time() + seconds + patience
        while time.time() < deadline and proc.poll() is None:
            time.sleep(0.25)
            if pid is None and os.path.exists(pidfile):
                try:
                    pid = int(open(pidfile).read())
                except ValueError:
                    continue
            if pid is None or not os.path.exists(out):
                continue
            if cpu_start is None:
                t_start, cpu_start = time.time(), cpu_seconds(pid)
                first_frame_at = time.time()
            elif time.time() - first_frame_at >= seconds:
                break
        if pid and cpu_start is not None:
            cpu_end = cpu_seconds(pid)
            if cpu_end is not None and cpu_start is not None:
                figures["cpu"] = 100.0 * (cpu_end - cpu_start) / (time.time() - t_start)
            figures["rss_mb"] = peak_rss_mb(pid)
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        # A game that shrugs off the terminate signal outlives xvfb-run: the group goes all the same.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait()
        if os.path.exists(out):
            for line in open(out):
                key, value = line.split()
                figures[key] = float(value)
        return figures


def cpu_seconds(pid):
    try:
        fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_rss_mb(pid):
    try:
        for line in open("/proc/%d/status" % pid):
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def show(label, ours, peer, unit, higher_is_better):
    def fmt(v):
        return "-" if v is None else ("%.1f %s" % (v, unit))
    ratio = ""
    if ours and peer:
        ratio = "  ratio %.2f" % (ours / peer)
    verdict = ""
    if ours is not None and peer is not None:
        good = ours >= peer if higher_is_better else ours <= peer
        verdict = "  (ours %s)" % ("at least the peer's" if good else "short of the peer's")
    print("%-52s ours %-12s peer %-12s%s%s" % (label, fmt(ours), fmt(peer), ratio, verdict), flush=True)


def in_turns(bench, rounds, ours_run, peer_run):
    ours, peer = [], []
    for _ in range(rounds):
        ours.append(ours_run())
        if bench.args.peer:
            peer.append(peer_run())
    return ours, peer


def fps_section(bench, args):
    cases = [((1280, 720), ALL_CORES, "level0Training1"), ((1280, 720), ALL_CORES, "level4Competition7"),
             ((1920, 1080), ALL_CORES, "level4Competition7"), ((1280, 720), TWO_CORES, "level0Training1"),
             ((1280, 720), TWO_CORES, "level4Competition7")]
    for size, cores, level in cases:
        ours, peer = in_turns(bench, args.rounds,
                              lambda: bench.run(*bench.ours(level, size), cores, args.seconds, 3),
                              lambda: bench.run(*bench.peer(PEER_LEVEL, size), cores, args.seconds, 3))
        fps = lambda f: f["frames"] / f["seconds"] if f.get("seconds") else None
        label = "fps %dx%d cores %s, %s" % (size[0], size[1], cores, level)
        show(label, median(map(fps, ours)), median(map(fps, peer)), "fps", True)
        if size == (1280, 720) and cores == ALL_CORES and level == "level0Training1":
            show("peak RSS, windowed 720p", median(f["rss_mb"] for f in ours), median(f["rss_mb"] for f in peer),
                 "MB", False)


def idle_section(bench, args):
    ours, peer = in_turns(bench, args.rounds,
                          lambda: bench.run(*bench.ours(None, (1280, 720), False), ALL_CORES, args.seconds, 3),
                          lambda: bench.run(*bench.peer(None, (1280, 720), False), ALL_CORES, args.seconds, 3))
    show("CPU on the idle main menu (game process)", median(f["cpu"] for f in ours), median(f["cpu"] for f in peer),
         "%", False)
    print("%-52s ours %-12s peer %s" % ("menu frames per second when idle",
          "%.1f" % (median(f["frames"] / f["seconds"] for f in ours if f.get("seconds")) or 0),
          "%.1f" % (median(f["frames"] / f["seconds"] for f in peer if f.get("seconds")) or 0)), flush=True)


def start_section(bench, args):
    for cores in (ALL_CORES, TWO_CORES):
        ours, peer = in_turns(bench, args.rounds,
                              lambda: bench.run(*bench.ours(None, (1280, 720), False), cores, 0.5, 0),
                              lambda: bench.run(*bench.peer(None, (1280, 720), False), cores, 0.5, 0))
        show("exec to first menu frame, cores %s" % cores, median(f.get("first_ms") for f in ours),
             median(f.get("first_ms") for f in peer), "ms", False)
        ours, peer = in_turns(bench, args.rounds,
                              lambda: bench.run(*bench.ours("level4Competition7", (1280, 720), False), cores, 0.5, 0),
                              lambda: bench.run(*bench.peer(PEER_LEVEL, (1280, 720), False), cores, 0.5, 0))
        show("exec to a level's first frame, cores %s" % cores, median(f.get("first_ms") for f in ours),
             median(f.get("first_ms") for f in peer), "ms", False)


def load_section(bench, args):
    # Wall time moves with the machine's load; the process's own CPU time much less.
    for level in ("level0Training1", "level4Competition7"):
        walls, cpus = [], []
        for _ in range(max(7, args.rounds)):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            started = time.perf_counter()
            done = subprocess.run(["taskset", "-c", ALL_CORES, args.bin, "--headless", "--frames", "1", "--level", level,
                                   "--prefs", bench.prefs], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            if done.returncode == 0:
                walls.append(1000.0 * (time.perf_counter() - started))
                cpus.append(1000.0 * (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime))
        show("headless level load, exec to exit, %s" % level, median(walls), None, "ms", False)
        show("  the same, CPU time", median(cpus), None, "ms", False)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "ci", "tideline"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=8.0, help="measured seconds of each windowed run")
    parser.add_argument("--only", default="fps,idle,start,load")
    parser.add_argument("--no-peer", action="store_true")
    args = parser.parse_args()
    if not os.path.exists(args.bin):
        sys.exit("side_by_side: no game at %s (build it first)" % args.bin)
    for tool in ("xvfb-run", "taskset", "cc"):
        if not shutil.which(tool):
            sys.exit("side_by_side: %s is needed" % tool)
    args.peer = None if args.no_peer else find_peer()
    if not args.peer:
        print("side_by_side: X-Moto is not installed; our figures alone", flush=True)
    with tempfile.TemporaryDirectory(prefix="tideline-sbs-") as work:
        bench = Bench(args, work)
        if args.peer:
            # The peer builds its level database on its first start; that is not what is measured.
            subprocess.run(["xvfb-run", "-a", args.peer, "-ll", "--nowww", "--nosound"], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=bench.peer_home), timeout=300)
        sections = {"fps": fps_section, "idle": idle_section, "start": start_section, "load": load_section}
        for name in args.only.split(","):
            sections[name](bench, args)


if __name__ == "__main__":
    main()
