#!/usr/bin/python3
"""Start-up figures of the running program under Xvfb; figures, not verdicts.

- Start to first paint: from the exec of the program to the first contentful paint of the main
  window's page (the page's performance timeline, read through WebKitWebDriver, which starts the
  program with automation on); for comparison, the time until the main window is on screen when the
  program is started directly.
- Idle memory: proportional set size (PSS, /proc/<pid>/smaps_rollup) of the host and of every web
  engine process below it, with both windows loaded and the processes idle, started without a driver.

Usage: bench/startup.py [--runs N] [--program PATH]   (default program: build/vantrel)
Needs Debian's python3 (gi), Xvfb, dbus-daemon and WebKitWebDriver, like the end-to-end tests.
"""
import argparse
import os
import statistics
import sys
import time
from contextlib import ExitStack
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld  # noqa: E402
from harness.processes import descendants, process_name  # noqa: E402
from harness.waiting import wait_until  # noqa: E402

# Writes the wall-clock time in nanoseconds to argv[1], then becomes the program (same pid).
STAMP_THEN_EXEC = ("import os, sys, time; open(sys.argv[1], 'w').write(str(time.time_ns())); "
                   "os.execv(sys.argv[2], sys.argv[2:])")

TIMELINE = """
const paint = performance.getEntriesByName("first-contentful-paint")[0];
const navigation = performance.getEntriesByType("navigation")[0];
return paint && navigation && navigation.loadEventEnd > 0 ? {
  origin: performance.timeOrigin, paint: paint.startTime,
  response: navigation.responseEnd, dom: navigation.domContentLoadedEventEnd, load: navigation.loadEventEnd,
} : null;
"""

PAGE_SIZE_KB = os.sysconf("SC_PAGE_SIZE") // 1024
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Cleanups(ExitStack):
    """What HostWorld expects of a test: a place for its clean-up."""

    def addCleanup(self, function, *args):
        self.callback(function, *args)


def first_paint_run():
    """Milliseconds from exec to: navigation start, response end, DOM ready, load, first contentful paint."""
    with Cleanups() as cleanups:
        world = HostWorld(cleanups)
        stamp = world.profile.root / "exec-time"
        _, session = world.start_with_driver(prefix=(sys.executable, "-c", STAMP_THEN_EXEC, str(stamp)))
        cleanups.callback(session.delete)
        session.switch_to_window_showing(lambda url: url.endswith("/index.html"), "the main page")
        timeline = wait_until(lambda: session.execute(TIMELINE), "the main page's first paint")
        exec_ms = int(stamp.read_text()) / 1e6
        start = timeline["origin"] - exec_ms
        return {
            "navigation start": start,
            "response end": start + timeline["response"],
            "DOM ready": start + timeline["dom"],
            "load": start + timeline["load"],
            "first contentful paint": start + timeline["paint"],
        }


def window_mapped_run():
    """Milliseconds from exec to the main window on screen, started without a driver."""
    with Cleanups() as cleanups:
        world = HostWorld(cleanups)
        started = time.monotonic()
        world.start()
        world.wait_window(MAIN_TITLE, timeout=30)
        return (time.monotonic() - started) * 1000


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def wait_idle(pids_of, window=1.0, share=0.03, timeout=30.0):
    """Waits until the processes together use less than `share` of one core over `window` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        before = cpu_ticks(pids_of())
        time.sleep(window)
        if cpu_ticks(pids_of()) - before <= share * window * CLOCK_TICKS:
            return True
    return False


def pss_kb(pid):
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    return 0


def idle_memory_run():
    """(name, pid, PSS in kB) of the host and every process below it, and whether it settled."""
    with Cleanups() as cleanups:
        world = HostWorld(cleanups)
        program = world.start()
        world.wait_window(MAIN_TITLE)
        world.wait_window(LAUNCHER_TITLE)
        processes = lambda: [program.pid] + descendants(program.pid)  # noqa: E731
        wait_until(lambda: sum(process_name(pid) == "WebKitWebProcess" for pid in processes()),
                   "a web process")
        settled = wait_idle(processes)
        rows = [(process_name(pid), pid, pss_kb(pid)) for pid in processes()]
        return rows, settled


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", type=Path, default=REPO / "build" / "vantrel")
    options = parser.parse_args()
    if not options.program.is_file():
        sys.exit(f"no program at {options.program}; build it first (scripts/build.sh)")
    os.environ["VANTREL_BINARY"] = str(options.program.resolve())

    runs = [first_paint_run() for _ in range(options.runs)]
    print(f"Start to first paint, main window, {options.runs} runs (ms after exec; median, min, max):")
    for step in runs[0]:
        values = [run[step] for run in runs]
        print(f"  {step:<24} {statistics.median(values):7.0f} {min(values):7.0f} {max(values):7.0f}")

    mapped = [window_mapped_run() for _ in range(options.runs)]
    print(f"  {'main window on screen':<24} {statistics.median(mapped):7.0f} {min(mapped):7.0f} {max(mapped):7.0f}"
          "   (started without a driver; from spawn)")

    rows, settled = idle_memory_run()
    busy = "" if settled else ", processes still busy after 30 s"
    print(f"Idle memory, both windows loaded (PSS){busy}:")
    for name, pid, kb in rows:
        print(f"  {name:<24} {kb / 1024:7.1f} MiB  (pid {pid})")
    web = sum(name == "WebKitWebProcess" for name, _, _ in rows)
    total = sum(kb for _, _, kb in rows) / 1024
    print(f"  {'total':<24} {total:7.1f} MiB  ({web} web process{'es' if web != 1 else ''})")


if __name__ == "__main__":
    main()
