#!/usr/bin/python3
"""The speed figures of the catalogue, the start-up and the main window's list, each beside the
reference it is judged against, taken in the same run (A, B, A, B ...) and given as medians and as a
ratio, because the machines are shared and a time alone says little. Figures, not verdicts.

  scan in-process      get_installed_apps over the benchmark's machine (1,000 entries), inside one process
  scan, whole invoker  `vantrel-invoke get_installed_apps` against bench_io_floor, which reads the same
                       hives, lists the same folders and reads each executable whole
  system calls         per catalogue entry, the invoker's against the floor's (strace -c)
  first paint          exec to the main page's first contentful paint against a bare WebKitGTK window
                       loading one page, both read through the engine's remote inspector (no driver)
  idle memory          PSS of the host and every web process once both pages have loaded and gone quiet,
                       their private memory (what no other process shares) and the CPU time they used
                       until then (for a full catalogue, mostly the size task's answers landing)
  clearing keystroke   the keystroke that clears the search over 5,000 records to the next painted
                       frame, in chromium (bench/ui_keystroke.mjs) and in WebKitGTK; and to the last
                       frame that adds cards below the view
  discovery            discover_launchers over one folder of 1,000 and of 4,000 programs

Usage: bench/speed_report.py [--build DIR] [--before DIR] [--runs N] [--only NAME,...]
  --before DIR  a build of the earlier code (same layout as build/): its figures are taken in the same
                run, interleaved with these, and shown beside them.
Needs Debian's python3 (gi), Xvfb, dbus-daemon, strace, node and chromium, like the tests.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from contextlib import ExitStack
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent
sys.path.insert(0, str(REPO / "tests" / "e2e"))
sys.path.insert(0, str(HERE))

import list_keystroke  # noqa: E402
import paint_probe  # noqa: E402
from process_figures import cpu_ticks, private_kb, pss_kb  # noqa: E402

ENTRIES = 1000
# Writes the wall-clock time in nanoseconds to argv[1], then becomes the program (same pid).
STAMP_THEN_EXEC = ("import os, sys, time; open(sys.argv[1], 'w').write(str(time.time_ns())); "
                   "os.execv(sys.argv[2], sys.argv[2:])")
BARE_PAGE = ("<!doctype html><html><head><meta charset=\"utf-8\"><title>Bare</title></head>"
             "<body><h1>Bare window</h1><p>One page, nothing more.</p></body></html>")


def median(values):
    return statistics.median(values) if values else float("nan")


def p99(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))] if ordered else float("nan")


class Cleanups(ExitStack):
    """What HostWorld expects of a test: a place for its clean-up."""

    def addCleanup(self, function, *args):
        self.callback(function, *args)


class Build:
    def __init__(self, folder):
        self.folder = Path(folder).resolve()

    def path(self, *parts):
        return self.folder.joinpath(*parts)

    def has(self, *parts):
        return self.path(*parts).exists()


# ---------------------------------------------------------------------------------------------- scan

def scan_in_process(build):
    """Median ms of one get_installed_apps over the benchmark's machine, inside the process."""
    out = subprocess.run([str(build.path("bench", "bench_catalogue_scan")), "--benchmark_format=json",
                          "--benchmark_repetitions=5", "--benchmark_min_time=1"],
                         check=True, capture_output=True, text=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("run_type") == "iteration"]
    return median([b["real_time"] for b in runs])


def fixture_environment(root):
    home = root / "home"
    return dict(os.environ, HOME=str(home), XDG_DATA_HOME=str(home / ".local/share"),
                XDG_CONFIG_HOME=str(home / ".config"), VANTREL_REGISTRY_DIR=str(root / "registry"))


def timed(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - start) * 1000


def syscall_count(argv, env):
    with tempfile.NamedTemporaryFile(prefix="vantrel-strace-") as summary:
        subprocess.run(["strace", "-f", "-c", "-o", summary.name, *argv], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        text = Path(summary.name).read_text()
    total = re.search(r"^100\.00\s+\S+\s+\S+\s+(\d+)", text, re.M)
    return int(total.group(1))


def scan_figures(builds, runs, only):
    """{build name: {...}} for the scan lines; the floor is timed between every program run."""
    fixture_writer = builds["after"].path("bench", "bench_catalogue_fixture")
    floor = builds["after"].path("bench", "bench_io_floor")
    work = Path(tempfile.mkdtemp(prefix="vantrel-bench-scan-"))
    try:
        full, empty = work / "full", work / "empty"
        records = int(subprocess.run([str(fixture_writer), str(full), str(ENTRIES)], check=True,
                                     capture_output=True, text=True).stdout)
        subprocess.run([str(fixture_writer), str(empty), "0"], check=True, stdout=subprocess.DEVNULL)
        figures = {name: {} for name in builds}
        if "scan" in only:
            for name, build in builds.items():
                figures[name]["in_process"] = scan_in_process(build)
        if "invoker" in only:
            env = fixture_environment(full)
            floor_argv = [str(floor), str(full / "registry")]
            times = {name: [] for name in builds}
            floor_times = []
            for _ in range(runs):
                for name, build in builds.items():
                    times[name].append(timed([str(build.path("vantrel-invoke")), "get_installed_apps"], env))
                    floor_times.append(timed(floor_argv, env))
            for name in builds:
                figures[name]["invoker"] = median(times[name])
                figures[name]["floor"] = median(floor_times)
        if "syscalls" in only:
            floor_per_entry = (syscall_count([str(floor), str(full / "registry")], fixture_environment(full))
                               - syscall_count([str(floor), str(empty / "registry")], fixture_environment(empty))) / records
            for name, build in builds.items():
                argv = [str(build.path("vantrel-invoke")), "get_installed_apps"]
                calls = syscall_count(argv, fixture_environment(full)) - syscall_count(argv, fixture_environment(empty))
                figures[name]["syscalls"] = calls / records
                figures[name]["floor_syscalls"] = floor_per_entry
        return figures
    finally:
        shutil.rmtree(work, ignore_errors=True)


# ---------------------------------------------------------------------------------- windowed programs

def page_path(port, want, wait_until):
    return wait_until(lambda: next((path for url, path in paint_probe.pages(port) if want(url)), None),
                      "the page", timeout=30, interval=0.02)


def start_probed(world, argv, spawn, free_port, extra_env=None):
    """Starts argv with the remote inspector on a free port; (process, port, exec time in ms)."""
    port = free_port()
    stamp = world.profile.root / f"exec-{port}"
    env = dict(world.env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{port}", **(extra_env or {}))
    process = spawn([sys.executable, "-c", STAMP_THEN_EXEC, str(stamp), *argv], env)
    return process, port, stamp


def first_paint(world, argv, want, harness):
    """ms from exec to (navigation start, first contentful paint) of the page whose URL satisfies want."""
    spawn, kill_tree, wait_until, free_port = harness
    process, port, stamp = start_probed(world, argv, spawn, free_port)
    try:
        page = paint_probe.Page(port, page_path(port, want, wait_until))
        timeline = wait_until(page.timeline, "the first paint", timeout=30, interval=0.02)
        page.close()
        start = timeline["origin"] - int(stamp.read_text()) / 1e6
        return start, start + timeline["paint"]
    finally:
        kill_tree(process)


def idle_memory(world, argv, wants, harness, descendants):
    """(PSS MiB, private MiB, CPU ms used until then) of the program and its web processes once every
    wanted page has loaded and the processes have used under 3 % of a core for a second."""
    spawn, kill_tree, wait_until, free_port = harness
    process, port, _ = start_probed(world, argv, spawn, free_port)
    try:
        for want in wants:
            page = paint_probe.Page(port, page_path(port, want, wait_until))
            wait_until(lambda: page.evaluate("document.readyState") == "complete", "the page to load", timeout=30)
            page.close()
        pids = lambda: [process.pid] + descendants(process.pid)  # noqa: E731
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            before = cpu_ticks(pids())
            time.sleep(1.0)
            if cpu_ticks(pids()) - before <= 0.03 * os.sysconf("SC_CLK_TCK"):
                break
        now = pids()
        cpu_ms = cpu_ticks(now) * 1000 / os.sysconf("SC_CLK_TCK")
        return sum(pss_kb(pid) for pid in now) / 1024, sum(private_kb(pid) for pid in now) / 1024, cpu_ms
    finally:
        kill_tree(process)


def keystrokes_in_webkit(world, bundle, bare, harness):
    spawn, kill_tree, wait_until, free_port = harness
    server, url, folder = list_keystroke.serve_page(bundle, 5000)
    process = None
    try:
        port = free_port()
        process = spawn([str(bare), url], dict(world.env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{port}"))
        page = paint_probe.Page(port, page_path(port, lambda u: "index.html" in u, wait_until))
        figures = list_keystroke.measure(page, wait_until)
        page.close()
        return figures
    finally:
        if process:
            kill_tree(process)
        server.shutdown()
        shutil.rmtree(folder, ignore_errors=True)


def keystrokes_in_chromium(bundle):
    out = subprocess.run(["node", str(HERE / "ui_keystroke.mjs"), str(bundle), "30"], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def windowed_figures(builds, runs, only):
    from harness.host import HostWorld, free_port
    from harness.processes import descendants, kill_tree, spawn
    from harness.waiting import wait_until

    harness = (spawn, kill_tree, wait_until, free_port)
    bare = builds["after"].path("bench", "bench_bare_window")
    figures = {name: {} for name in builds}
    reference = {}
    with Cleanups() as cleanups:
        os.environ.setdefault("VANTREL_BINARY", str(builds["after"].path("vantrel")))
        world = HostWorld(cleanups)
        # Without a GPU the engine's DMA-BUF renderer only costs: the host turns it off itself, the
        # bare window gets the same setting, so that both draw the same way.
        if not any(name.startswith("renderD") for name in (os.listdir("/dev/dri") if os.path.isdir("/dev/dri") else [])):
            world.env["WEBKIT_DISABLE_DMABUF_RENDERER"] = "1"
        page_file = world.profile.root / "bare.html"
        page_file.write_text(BARE_PAGE)
        bare_argv = [str(bare), page_file.as_uri()]
        is_main = lambda url: url.endswith("/index.html")  # noqa: E731
        is_launcher = lambda url: "view=launcher" in url  # noqa: E731

        catalogue = world.profile.root / "catalogue"
        subprocess.run([str(builds["after"].path("bench", "bench_catalogue_fixture")), str(catalogue), str(ENTRIES)],
                       check=True, stdout=subprocess.DEVNULL)
        registries = {"empty profile": world.profile.registry, f"{ENTRIES} entries": catalogue / "registry"}

        if "paint" in only:
            for label, registry in registries.items():
                world.env["VANTREL_REGISTRY_DIR"] = str(registry)
                paints = {name: [] for name in builds}
                bare_paints = []
                for _ in range(runs):
                    for name, build in builds.items():
                        paints[name].append(first_paint(world, [str(build.path("vantrel"))], is_main, harness))
                        bare_paints.append(first_paint(world, bare_argv, lambda url: True, harness))
                for name in builds:
                    figures[name][f"paint {label}"] = (median([p[0] for p in paints[name]]), median([p[1] for p in paints[name]]))
                reference[f"paint {label}"] = (median([p[0] for p in bare_paints]), median([p[1] for p in bare_paints]))
            world.env["VANTREL_REGISTRY_DIR"] = str(world.profile.registry)

        if "memory" in only:
            for label, registry in registries.items():
                world.env["VANTREL_REGISTRY_DIR"] = str(registry)
                sizes = {name: [] for name in builds}
                bare_sizes = []
                for _ in range(max(3, runs // 2)):
                    for name, build in builds.items():
                        sizes[name].append(idle_memory(world, [str(build.path("vantrel"))], (is_main, is_launcher), harness, descendants))
                        bare_sizes.append(idle_memory(world, bare_argv, (lambda url: True,), harness, descendants))
                for name in builds:
                    pss = [size[0] for size in sizes[name]]
                    figures[name][f"memory {label}"] = (median(pss), max(pss), median([size[1] for size in sizes[name]]),
                                                        median([size[2] for size in sizes[name]]))
                reference[f"memory {label}"] = tuple(median([size[i] for size in bare_sizes]) for i in range(3))
            world.env["VANTREL_REGISTRY_DIR"] = str(world.profile.registry)

        if "keystroke" in only:
            for name, build in builds.items():
                times, whole, cards = keystrokes_in_webkit(world, build.path("ui-dist"), bare, harness)
                figures[name]["keystroke webkit"] = (median(times), p99(times), cards, median(whole))
                chromium = keystrokes_in_chromium(build.path("ui-dist"))
                figures[name]["keystroke chromium"] = (chromium["median_ms"], chromium["p99_ms"], chromium["cards"],
                                                       chromium["whole_median_ms"])
    return figures, reference


def discovery_figures(builds):
    figures = {}
    for name, build in builds.items():
        program = build.path("bench", "bench_discovery")
        if not program.exists():
            continue
        out = subprocess.run([str(program), "1000", "4000"], check=True, capture_output=True, text=True).stdout
        times = dict(line.split() for line in out.strip().splitlines())
        figures[name] = (float(times["1000"]), float(times["4000"]))
    return figures


# --------------------------------------------------------------------------------------------- table

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, default=REPO / "build")
    parser.add_argument("--before", type=Path)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--only", default="scan,invoker,syscalls,paint,memory,keystroke,discovery")
    options = parser.parse_args()
    only = set(options.only.split(","))
    builds = {"after": Build(options.build)}
    if options.before:
        builds = {"before": Build(options.before), "after": Build(options.build)}
    for name, build in builds.items():
        if not build.has("vantrel-invoke"):
            sys.exit(f"no build at {build.folder}; build it first (scripts/build.sh)")

    scan = scan_figures(builds, options.runs, only)
    windowed, reference = windowed_figures(builds, options.runs, only) if only & {"paint", "memory", "keystroke"} else ({n: {} for n in builds}, {})
    discovery = discovery_figures(builds) if "discovery" in only else {}

    columns = list(builds)
    print(f"medians of {options.runs} runs, each beside its reference in the same run" + (" (before | after)" if len(columns) > 1 else ""))
    print(f"{'measure':<44} {'figure':>22} {'reference':>22} {'ratio':>16}   goal")

    def row(label, figures, reference_value, unit, goal, ratio=True):
        shown = " | ".join(f"{f:.1f}" if isinstance(f, float) else str(f) for f in figures)
        ratios = " | ".join(f"{f / reference_value:.2f}x" for f in figures) if ratio and reference_value else "—"
        ref = f"{reference_value:.1f}" if isinstance(reference_value, float) else (reference_value or "—")
        print(f"{label:<44} {shown + ' ' + unit:>22} {str(ref) + (' ' + unit if reference_value else ''):>22} {ratios:>16}   {goal}")

    if "scan" in only:
        row(f"get_installed_apps in-process, {ENTRIES} entries", [scan[c]["in_process"] for c in columns],
            scan["after"].get("floor"), "ms", "≤ 60 ms")
    if "invoker" in only:
        row("whole vantrel-invoke get_installed_apps", [scan[c]["invoker"] for c in columns], scan["after"]["floor"], "ms", "≤ 2 × the floor")
    if "syscalls" in only:
        row("system calls per entry", [scan[c]["syscalls"] for c in columns], scan["after"]["floor_syscalls"], "", "≤ 22")
    for key in [k for k in reference if k.startswith("paint")]:
        label = key.replace("paint ", "")
        row(f"first contentful paint from exec, {label}", [windowed[c][key][1] for c in columns], reference[key][1], "ms", "≤ 600 ms quiet, ≤ 1.0 × bare")
        row("  of which before navigation starts", [windowed[c][key][0] for c in columns], reference[key][0], "ms", "")
    for key in [k for k in reference if k.startswith("memory")]:
        label = key.replace("memory ", "")
        row(f"idle PSS, both windows, {label}", [windowed[c][key][0] for c in columns], reference[key][0], "MiB", "≤ 160 MiB every run")
        row("  largest run", [windowed[c][key][1] for c in columns], None, "MiB", "", ratio=False)
        row("  private, median", [windowed[c][key][2] for c in columns], reference[key][1], "MiB", "")
        row("  CPU used until quiet, median", [windowed[c][key][3] for c in columns], reference[key][2], "ms", "")
    for engine in ("chromium", "webkit"):
        key = f"keystroke {engine}"
        if key in windowed[columns[-1]]:
            cards = windowed[columns[-1]][key][2]
            row(f"clearing keystroke, {cards} cards, {engine}, p99", [windowed[c][key][1] for c in columns], 50.0, "ms", "≤ 50 ms p99")
            row("  median", [windowed[c][key][0] for c in columns], 50.0, "ms", "")
            row("  until every card is on the page, median", [windowed[c][key][3] for c in columns], None, "ms", "", ratio=False)
    if discovery:
        shown = [c for c in columns if c in discovery]
        row("discovery, 1,000 programs in one folder", [discovery[c][0] for c in shown], None, "ms", "", ratio=False)
        row("discovery, 4,000 programs (ratio to 1,000)", [discovery[c][1] for c in shown], None, "ms", "linear: 4×", ratio=False)
        print(f"{'':<44} {' | '.join(f'{discovery[c][1] / discovery[c][0]:.1f}x' for c in shown):>22}")


if __name__ == "__main__":
    main()
