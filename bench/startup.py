#!/usr/bin/python3
"""Start-up figures of the running program under Xvfb; figures, not verdicts.

- Start to first paint: from the exec of the program to the first contentful paint of the main
  window's page (the page's performance timeline, read through WebKitWebDriver, which starts the
  program with automation on); for comparison, the time until the main window is on screen when the
  program is started directly.
- Idle memory: proportional set size (PSS, /proc/<pid>/smaps_rollup) of the host and of every web
  engine process below it, once both windows' pages have loaded and drawn and the processes are idle.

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

from harness.host import MAIN_TITLE, HostWorld  # noqa: E402
from harness.processes import descendants, process_name  # noqa: E402
from harness.waiting import wait_until  # noqa: E402
from process_figures import cpu_ticks, pss_kb  # noqa: E402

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
DRAWN = "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));"

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


class Cleanups(ExitStack):
    """What HostWorld expects of a test: a place for its clean-up."""

    def addCleanup(self, function, *args):
        self.callback(function, *args)


def wait_idle(pids_of, window=1.0, share=0.03, timeout=30.0):
    """Waits until the processes together use less than `share` of one core over `window` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        before = cpu_ticks(pids_of())
        time.sleep(window)
        if cpu_ticks(pids_of()) - before <= share * window * CLOCK_TICKS:
            return True
    return False


def driven_run():
    """Milliseconds from exec to the main page's steps, and {process name: [PSS kB]} once idle."""
    with Cleanups() as cleanups:
        world = HostWorld(cleanups)
        stamp = world.profile.root / "exec-time"
        program, session = world.start_with_driver(prefix=(sys.executable, "-c", STAMP_THEN_EXEC, str(stamp)))
        cleanups.callback(session.delete)
        session.set_timeouts(script=20000)
        session.switch_to_window_showing(lambda url: url.endswith("/index.html"), "the main page")
        timeline = wait_until(lambda: session.execute(TIMELINE), "the main page's first paint")
        start = timeline["origin"] - int(stamp.read_text()) / 1e6
        steps = {
            "navigation start": start,
            "response end": start + timeline["response"],
            "DOM ready": start + timeline["dom"],
            "load": start + timeline["load"],
            "first contentful paint": start + timeline["paint"],
        }

        session.switch_to_window_showing(lambda url: "view=launcher" in url, "the launcher page")
        session.wait_for_load()
        session.execute_async(DRAWN)
        processes = lambda: [program.pid] + descendants(program.pid)  # noqa: E731
        settled = wait_idle(processes)
        memory = {}
        for pid in processes():
            memory.setdefault(process_name(pid), []).append(pss_kb(pid))
        return steps, memory, settled


def window_mapped_run():
    """Milliseconds from spawn to the main window on screen, started without a driver."""
    with Cleanups() as cleanups:
        world = HostWorld(cleanups)
        started = time.monotonic()
        world.start()
        world.wait_window(MAIN_TITLE, timeout=30)
        return (time.monotonic() - started) * 1000


def row(label, values, unit=""):
    return f"  {label:<24} {statistics.median(values):7.0f} {min(values):7.0f} {max(values):7.0f}{unit}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--program", type=Path, default=REPO / "build" / "vantrel")
    options = parser.parse_args()
    if not options.program.is_file():
        sys.exit(f"no program at {options.program}; build it first (scripts/build.sh)")
    os.environ["VANTREL_BINARY"] = str(options.program.resolve())

    runs = [driven_run() for _ in range(options.runs)]
    mapped = [window_mapped_run() for _ in range(options.runs)]

    print(f"Start to first paint, main window, {options.runs} runs (ms after exec; median, min, max):")
    for step in runs[0][0]:
        print(row(step, [steps[step] for steps, _, _ in runs]))
    print(row("main window on screen", mapped, "   (started without a driver; from spawn)"))

    busy = sum(not settled for _, _, settled in runs)
    print("Idle memory, both pages loaded, PSS in MiB (median, min, max)"
          + (f"; {busy} runs still busy after 30 s" if busy else "") + ":")
    names = sorted({name for _, memory, _ in runs for name in memory})
    for name in names:
        totals = [sum(memory.get(name, [0])) / 1024 for _, memory, _ in runs]
        counts = {len(memory.get(name, [])) for _, memory, _ in runs}
        print(row(f"{name} ×{'/'.join(map(str, sorted(counts)))}", totals))
    print(row("total", [sum(map(sum, memory.values())) / 1024 for _, memory, _ in runs]))


if __name__ == "__main__":
    main()
