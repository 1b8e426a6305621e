"""One test's world: a throw-away profile, its own X server, session bus and tray watcher, and the
program started in it, directly or through WebKitWebDriver. Everything is torn down at the end."""
import os
import shutil
import socket
import sys
from pathlib import Path

from .processes import become_subreaper, descendants, kill_descendants, kill_tree, on_abort, spawn
from .profile import Profile
from .session_bus import start_session_bus
from .tray import FakeWatcher
from .waiting import wait_until
from .webdriver import Driver, WebDriverError
from .x11 import Display
from .xvfb import start_xvfb

START_LINE = b"=== BACKEND RUN START ===\n"
MAIN_TITLE = "Vantrel"
LAUNCHER_TITLE = "Vantrel Launcher"


def program_path():
    path = os.environ.get("VANTREL_BINARY")
    if not path:
        raise RuntimeError("set VANTREL_BINARY to the program to test (CTest does)")
    return Path(path)


def artifacts_folder():
    folder = os.environ.get("VANTREL_E2E_ARTIFACTS")
    if not folder:
        return None
    Path(folder).mkdir(parents=True, exist_ok=True)
    return Path(folder)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Program:
    """A running host, started by the test or by the driver."""

    def __init__(self, pid, stdout_file, process=None):
        self.pid = pid
        self.stdout_file = stdout_file
        self.process = process

    def is_running(self):
        if self.process is not None:
            return self.process.poll() is None
        try:
            with open(f"/proc/{self.pid}/stat", "rb") as stat:
                return stat.read().rsplit(b")", 1)[1].split()[0] != b"Z"
        except OSError:
            return False

    def wait_exit(self, timeout=20):
        """The exit code; only for a program the test started itself."""
        return self.process.wait(timeout)

    def stdout_bytes(self):
        return self.stdout_file.read_bytes()

    def stderr_bytes(self):
        return self.stdout_file.with_suffix(".err").read_bytes()

    def kill(self):
        """Ends a program the test started itself, with everything below it."""
        kill_tree(self.process)


class HostWorld:
    def __init__(self, test):
        become_subreaper()
        self.binary = program_path()
        self.profile = Profile()
        self._name = test.id() if hasattr(test, "id") else "world"
        on_abort(self.profile.remove)
        test.addCleanup(self.close)
        base_env = self.profile.environment()
        self._xvfb, display = start_xvfb(base_env)
        self.display = Display(display, base_env)
        self._bus, self.bus_address = start_session_bus(self.profile.runtime, base_env)
        self.env = self.profile.environment(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        self.watcher = FakeWatcher(sys.executable, self.bus_address, self.env)
        self._runs = 0

    def _stdout_file(self, name):
        self._runs += 1
        return self.profile.root / f"{name}-{self._runs}.out"

    def start(self, stdout="file", closed=(), unset=(), ignored=(), **env):
        """Starts the program directly. Its standard output goes into a file or to /dev/full ("full",
        every write fails), its standard error into a file; the streams named in `closed` ("stdin",
        "stdout", "stderr") are closed instead. `unset` names variables of the test's environment left
        out, `env` adds some; the signals in `ignored` start ignored."""
        stdout_file = self._stdout_file("program")
        stdout_file.touch()
        target = {"file": stdout_file, "full": "/dev/full"}[stdout]
        environment = {key: value for key, value in dict(self.env, **env).items() if key not in unset}
        descriptors = [("stdin", "stdout", "stderr").index(name) for name in closed]
        with open(target, "wb") as out, open(stdout_file.with_suffix(".err"), "wb") as err:
            process = spawn([str(self.binary)], environment, stdout=out, stderr=err, closed=descriptors,
                            ignored=ignored)
        return Program(process.pid, stdout_file, process)

    def start_driver(self, **env):
        """Starts WebKitWebDriver on 127.0.0.1 with the test's environment (automation on unless `env`
        says otherwise); returns (process, driver, its output file)."""
        port = free_port()
        output = self._stdout_file("driver")
        with open(output, "wb") as out:
            process = spawn(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"],
                            dict(self.env, **{"VANTREL_AUTOMATION": "1", **env}), stdout=out, stderr=out)
        driver = Driver(port)
        wait_until(driver.is_ready, "WebKitWebDriver to listen")
        return process, driver, output

    def session_capabilities(self, prefix=()):
        command = [*prefix, str(self.binary)]
        return {"webkitgtk:browserOptions": {"binary": command[0], "args": command[1:]}}

    def start_with_driver(self, prefix=(), attempts=4, session_timeout=20):
        """Starts WebKitWebDriver, which starts the program with automation on; returns (program, session).
        `prefix` is a command the driver runs with the program's path as its last argument (the benchmark
        uses one that notes the time and then becomes the program).

        A session takes one to three seconds. One the driver fails to create, or that has not come after
        `session_timeout` seconds, is tried again with a fresh driver and program: a guard against the
        race between the session and the first windows that AUTOMATION.md describes."""
        for attempt in range(1, attempts + 1):
            driver_process, driver, output = self.start_driver()
            try:
                session = driver.new_session(self.session_capabilities(prefix), timeout=session_timeout)
            except (WebDriverError, OSError) as failure:
                retried = isinstance(failure, OSError) or failure.error == "session not created"
                if not retried or attempt == attempts:
                    raise
                kill_tree(driver_process)
                continue
            pid = wait_until(lambda: self.program_below(driver_process.pid), "the driver to start the program")
            return Program(pid, output), session

    def program_below(self, pid):
        """The pid of the program among the descendants of pid, or None."""
        binary = self.binary.resolve()
        for candidate in descendants(pid):
            try:
                if Path(os.readlink(f"/proc/{candidate}/exe")) == binary:
                    return candidate
            except OSError:
                continue
        return None

    def wait_window(self, title, viewable=True, timeout=20):
        """The id of the window titled `title`, once it is (or is not) on screen."""
        def probe():
            window = self.display.window_named(title)
            return window if window and self.display.is_viewable(window) == viewable else None
        state = "on screen" if viewable else "hidden"
        return wait_until(probe, f"window {title!r} {state}", timeout)

    def wait_viewable(self, window, viewable, timeout=20):
        state = "shown" if viewable else "hidden"
        wait_until(lambda: self.display.is_viewable(window) == viewable, f"window {window} {state}", timeout)

    def quit_from_tray(self, program):
        item = self.watcher.wait_for_item(program.pid)
        wait_until(lambda: any(e.label == "Quit" for e in item.menu_entries()), "the tray menu")
        item.click("Quit")
        return program.wait_exit(20)

    def close(self):
        kill_descendants()
        self._keep_outputs()
        self.profile.remove()

    def _keep_outputs(self):
        """The program's and the driver's output of this test, for a look after a failure."""
        folder = artifacts_folder()
        if folder is None:
            return
        kept = folder / self._name
        shutil.rmtree(kept, ignore_errors=True)
        kept.mkdir(parents=True)
        for output in list(self.profile.root.glob("*.out")) + list(self.profile.root.glob("*.err")):
            shutil.copyfile(output, kept / output.name)

