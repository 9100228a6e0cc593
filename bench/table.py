#!/usr/bin/env python3
"""What the program costs a user's machine, next to `dialog --msgbox` measured in the same run.

Usage: bench/table.py ZORVIN_BINARY [--idle-seconds=N] [--runs=N]

Peak memory is the peak resident set (VmHWM, or the child's ru_maxrss). Wake-ups are the
context switches of every thread of the process while it waits for a key; idle CPU is the
scheduler's run time of every thread over the same span. The first output byte is timed from
just before the fork to the first byte read on the pseudo-terminal, less the same for
/usr/bin/printf (the fork, the exec and the pty themselves); it is read by the timing thread
itself, since a reader thread would add its wait for Python's interpreter lock (milliseconds,
more than the program's own time, so that the net figure came out below zero). Without a sound
device the "sound on" rows show what loading the audio library costs even when it finds none.
"""

import fcntl
import json
import os
import pty
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
PASSAGES = os.path.join(CONTENT, "passages")


def env():
    e = dict(os.environ)
    e["TERM"] = "xterm-256color"
    e["LANG"] = "C.UTF-8"
    e.pop("SDL_AUDIODRIVER", None)
    return e


class PtyRun:
    """A program on a fresh 80x25 pseudo-terminal; everything it writes is read and counted."""

    def __init__(self, argv, cwd=CONTENT):
        self.master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = bytearray()
        self.first_byte = None
        self.lock = threading.Lock()
        self.started = time.perf_counter()
        self.proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=cwd,
                                     env=env(), start_new_session=True)
        os.close(slave)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                r, _, _ = select.select([self.master], [], [], 0.5)
            except (OSError, ValueError):
                return
            if not r:
                if self.proc.poll() is not None:
                    return
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                if self.first_byte is None:
                    self.first_byte = time.perf_counter()
                self.output += data

    def bytes_sent(self):
        with self.lock:
            return len(self.output)

    def send(self, data):
        os.write(self.master, data)

    def wait_quiet(self, quiet=0.5, limit=20.0):
        """Waits until nothing has been written for `quiet` seconds."""
        end = time.time() + limit
        last = self.bytes_sent()
        since = time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = self.bytes_sent()
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.reader.join(2)
        os.close(self.master)


def tasks(pid):
    return [os.path.join("/proc", str(pid), "task", t)
            for t in os.listdir(os.path.join("/proc", str(pid), "task"))]


def switches(pid):
    n = 0
    for t in tasks(pid):
        with open(os.path.join(t, "status")) as f:
            for line in f:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    n += int(line.split()[1])
    return n


def run_ns(pid):
    ns = 0
    for t in tasks(pid):
        with open(os.path.join(t, "schedstat")) as f:
            ns += int(f.read().split()[0])
    return ns


def peak_kb(pid):
    with open(os.path.join("/proc", str(pid), "status")) as f:
        for line in f:
            if line.startswith("VmHWM"):
                return int(line.split()[1])
    return 0


def libraries(pid):
    libs = set()
    with open(os.path.join("/proc", str(pid), "maps")) as f:
        for line in f:
            parts = line.split(None, 5)
            if len(parts) == 6 and re.search(r"\.so(\.|$)", parts[5].strip()):
                libs.add(parts[5].strip())
    return libs


def idle(run, seconds):
    """Wake-ups and CPU milliseconds of a waiting program over `seconds`."""
    pid = run.proc.pid
    s0, c0 = switches(pid), run_ns(pid)
    time.sleep(seconds)
    return switches(pid) - s0, (run_ns(pid) - c0) / 1e6


def at_menu(binary, variants):
    """Zorvin in a pty for each list of extra arguments, all at once, through the splash, the
    opening screen and help to the passage menu."""
    runs = [PtyRun([binary] + extra + [PASSAGES]) for extra in variants]

    def each(action):
        for run in runs:
            action(run)

    time.sleep(0.3)
    each(lambda r: r.send(b"a"))  # ends the splash after its first whole pass (the tune)
    time.sleep(7.0)
    each(lambda r: r.wait_quiet())
    each(lambda r: r.send(b" "))  # the opening screen
    each(lambda r: r.wait_quiet())
    each(lambda r: r.send(b" "))  # help
    each(lambda r: r.wait_quiet(1.0))
    return runs


def passage_bytes(run):
    """Bytes sent from the menu's Enter until the first passage stands on the screen."""
    mark = run.bytes_sent()
    run.send(b"\r")
    run.wait_quiet(1.0)
    return run.bytes_sent() - mark


def child_usage(argv, cwd=CONTENT):
    """(peak KB, CPU ms) of a program run to its end. A child's peak resident set counts what
    its process held before the exec, and a child of this Python starts out as big as Python:
    the peak comes from GNU time, whose own child starts small."""
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv, cwd=cwd,
                       env=env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        peak = int(report.read().split()[-1])
    proc = subprocess.Popen(argv, cwd=cwd, env=env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, ru = os.wait4(proc.pid, 0)
    proc.returncode = 0
    return peak, (ru.ru_utime + ru.ru_stime) * 1000.0


def median_usage(argv, runs):
    got = [child_usage(argv) for _ in range(runs)]
    return statistics.median(g[0] for g in got), statistics.median(g[1] for g in got)


def first_byte_once(argv):
    """Milliseconds from just before the fork to the first byte on a fresh pty, read in this
    thread: the time is taken as soon as select() returns, with no other thread to wait for."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    started = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, cwd=CONTENT,
                            env=env(), start_new_session=True)
    os.close(slave)
    ready, _, _ = select.select([master], [], [], 5.0)
    got = time.perf_counter()
    if proc.poll() is None:
        proc.kill()
    proc.wait()
    os.close(master)
    return (got - started) * 1000.0 if ready else None


def first_byte_ms(programs, runs):
    """Median milliseconds from the fork to the first byte on the pty, for each program; the
    programs take turns, so that a change in the machine's load falls on all of them alike.
    One round first is thrown away: it pays for cold caches, the first program more than the
    others."""
    times = [[] for _ in programs]
    for round_ in range(runs + 1):
        for i, argv in enumerate(programs):
            ms = first_byte_once(argv)
            if round_ > 0 and ms is not None:
                times[i].append(ms)
    return [statistics.median(t) if t else float("nan") for t in times]


GAPS = 50


def fifty_gap_passage(directory):
    """The largest passage the loader takes: 254 text lines (the "^^^" line among them) and 50
    gaps, on an 80-column screen."""
    lines = ["T" * 45]
    gap = 0
    for n in range(1, 254):
        text = f"words of line {n} and more words to fill it out"
        if n % 5 == 0 and gap < GAPS:
            gap += 1
            text = f"tail []region{gap}[{gap}] " + text
        lines.append(text.rjust(76))
    lines.append("^^^")
    assert gap == GAPS and len(lines) == 1 + 254
    for g in range(1, gap + 1):
        lines += [f"[{g}]", "RIGHT.1", "WRONGA.2", "why not a!", "WRONGB.3", "why not b!"]
    lines += ["^^^", "closing words"]
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "BIG.TXT"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("ascii"))


def headless_exercise(binary, scratch):
    """A whole 50-gap exercise over pipes, each gap's right window read from its screen, then
    back at the menu. Returns (peak KB, libraries mapped), both read while it waits there.
    Stops the figures when the passage was not run through all its gaps at the first try (its
    results record says how it went), so that the row never times anything else."""
    lessons = os.path.join(scratch, "lessons")
    fifty_gap_passage(lessons)
    results = os.path.join(scratch, "results.jsonl")
    proc = subprocess.Popen([binary, "--display=headless", f"--results={results}", lessons],
                            cwd=CONTENT, env=env(), stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def dump():
        proc.stdin.write(b"snap\n")
        proc.stdin.flush()
        rows = []
        while True:
            line = proc.stdout.readline()
            if not line or line == b"end\n":
                return rows
            rows.append(line.decode("utf-8", "replace"))

    proc.stdin.write(b"Space Space Space Enter\n")
    for gap in range(1, GAPS + 1):
        rows = dump()
        right = next((i for i in (1, 2, 3) if len(rows) > 22 and "RIGHT." in rows[16 + 2 * i]),
                     None)
        if right is None:
            proc.kill()
            sys.exit(f"the 50-gap exercise shows no answer windows at gap {gap}:\n"
                     + "".join(rows[1:26]))
        proc.stdin.write(f"{right} Space\n".encode())
    proc.stdin.write(b"Space Space Space Esc\n")
    dump()
    peak, libs = peak_kb(proc.pid), libraries(proc.pid)
    proc.stdin.close()
    proc.stdout.read()
    proc.wait()
    with open(results, encoding="utf-8") as f:
        records = [json.loads(line) for line in f]
    if (len(records) != 1 or not records[0]["finished"] or records[0]["gaps"] != GAPS
            or records[0]["firstTry"] != GAPS):
        sys.exit(f"the 50-gap exercise did not run through all its gaps: {records}")
    return peak, libs


def dialog_box():
    run = PtyRun(["dialog", "--msgbox", "Hello", "6", "30"])
    run.wait_quiet(1.0)
    return run


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    if len(args) != 1:
        sys.exit(__doc__)
    binary = os.path.abspath(args[0])
    seconds = float(opts.get("idle-seconds", 10))
    runs = int(opts.get("runs", 15))
    if shutil.which("dialog") is None:
        sys.exit("dialog is needed (scripts/deps.sh bench installs it)")

    rows = []

    def row(name, zorvin, dialog="", unit=""):
        rows.append((name, zorvin, dialog, unit))

    mb = lambda kb: f"{kb / 1024:.1f}"
    ms = lambda v: f"{v:.1f}"

    peak, cpu = median_usage([binary, "--version"], runs)
    dpeak, dcpu = median_usage(["dialog", "--version"], runs)

    # The three waiting programs side by side, so the idle spans overlap.
    sound, muted, unpaced, paced = at_menu(binary, [[], ["--mute"], ["--mute", "--anim-ms=0"],
                                                    ["--mute"]])
    box = dialog_box()
    try:
        screen_unpaced, screen_paced = passage_bytes(unpaced), passage_bytes(paced)
        unpaced.stop()
        paced.stop()
        splash = PtyRun([binary, "--mute", PASSAGES])
        time.sleep(7.0)  # past the tune, into the passes that wait for a key
        b0 = splash.bytes_sent()
        time.sleep(3.0)
        splash_rate = (splash.bytes_sent() - b0) / 3.0
        splash.stop()
        peaks = [peak_kb(r.proc.pid) for r in (sound, muted, box)]
        libs = [libraries(r.proc.pid) for r in (sound, muted, box)]
        results = {}
        threads = [threading.Thread(target=lambda r=r: results.__setitem__(r, idle(r, seconds)))
                   for r in (sound, muted, box)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        for r in (sound, muted, box):
            r.stop()

    with tempfile.TemporaryDirectory() as scratch:
        epeak, hlibs = headless_exercise(binary, scratch)

    base, first, dfirst = first_byte_ms([["/usr/bin/printf", "x"], [binary, "--mute", PASSAGES],
                                         ["dialog", "--msgbox", "Hello", "6", "30"]], runs)
    first -= base
    dfirst -= base

    row("peak memory, --version", mb(peak), mb(dpeak), "MB")
    row("peak memory at the menu, sound on", mb(peaks[0]), mb(peaks[2]), "MB")
    row("peak memory at the menu, --mute", mb(peaks[1]), "", "MB")
    row("peak memory, whole 50-gap exercise, headless", mb(epeak), "", "MB")
    row("shared libraries mapped, muted", str(len(libs[1])), str(len(libs[2])), "")
    row("shared libraries mapped, headless", str(len(hlibs)), "", "")
    row("shared libraries mapped, sound on", str(len(libs[0])), "", "")
    row(f"wake-ups in {seconds:g} s idle, sound on", str(results[sound][0]),
        str(results[box][0]), "")
    row(f"wake-ups in {seconds:g} s idle, --mute", str(results[muted][0]), "", "")
    row(f"CPU in {seconds:g} s idle, sound on", ms(results[sound][1]), ms(results[box][1]), "ms")
    row(f"CPU in {seconds:g} s idle, --mute", ms(results[muted][1]), "", "ms")
    row("first output byte after exec (net of the pty)", ms(first), ms(dfirst), "ms")
    row("  (the fork, exec and pty taken off: /usr/bin/printf's)", ms(base), "", "ms")
    row("CPU, --version", ms(cpu), ms(dcpu), "ms")
    row("bytes per second while the splash waits", f"{splash_rate:.0f}", "", "B/s")
    row("bytes to show the first passage, --anim-ms=0", str(screen_unpaced), "", "B")
    row("bytes to show the first passage, paced", str(screen_paced), "", "B")

    width = max(len(r[0]) for r in rows)
    print(f"{'figure':<{width}}  {'zorvin':>8}  {'dialog':>8}")
    for name, z, d, unit in rows:
        print(f"{name:<{width}}  {z:>8}  {d:>8}  {unit}")


if __name__ == "__main__":
    main()
