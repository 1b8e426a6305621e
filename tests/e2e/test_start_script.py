"""What ./run's script (scripts/start.sh) leaves behind on a display without a session bus: nothing.
The program gets a bus of its own, the accessibility bus and the notification daemon start on it, and
all of them end with the program, whether the program ends, the script gets SIGTERM or the terminal's
Ctrl+C reaches both."""
import os
import signal
import subprocess
import unittest
from pathlib import Path

from harness.host import MAIN_TITLE, HostWorld
from harness.processes import descendants, process_name, spawn
from harness.waiting import WaitTimeout, wait_until

START = Path(__file__).resolve().parents[2] / "scripts" / "start.sh"
NOTIFY = ("gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
          "--object-path", "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify",
          "start-script-test", "0", "", "A toast", "on the program's bus", "[]", "{}", "1000")

ENDS = {
    "the program ends": lambda script, program: os.kill(program, signal.SIGTERM),
    "SIGTERM to the script": lambda script, program: os.kill(script, signal.SIGTERM),
    "Ctrl+C": lambda script, program: os.killpg(script, signal.SIGINT),
}


def living(pids):
    alive = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                if stat.read().rsplit(b")", 1)[1].split()[0] != b"Z":
                    alive.append(pid)
        except OSError:
            continue
    return alive


def bus_address(pid):
    """The session bus the program was given, or None when it was given none."""
    with open(f"/proc/{pid}/environ", "rb") as environ:
        for entry in environ.read().split(b"\0"):
            if entry.startswith(b"DBUS_SESSION_BUS_ADDRESS="):
                return entry.split(b"=", 1)[1].decode()
    return None


class StartScriptOnADisplayWithoutABus(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        # The display of the test's own world, and no bus: as a remote X session or a test driver has it.
        self.env = {key: value for key, value in self.world.env.items()
                    if key not in ("DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE")}

    def test_nothing_it_started_is_left_when_the_program_ends(self):
        for case, end in ENDS.items():
            with self.subTest(ended_by=case):
                # This test is the subreaper: whatever leaves the script's session still ends up below it.
                before = set(descendants(os.getpid()))
                output = self.world.profile.root / "start-script.out"
                with open(output, "wb") as out:
                    script = spawn([str(START), str(self.world.binary)], self.env, stdout=out, stderr=out)
                program = wait_until(lambda: self.world.program_below(script.pid), "the program to start")
                self.world.wait_window(MAIN_TITLE)
                wait_until(lambda: "at-spi-bus-launcher" in map(process_name, descendants(os.getpid())),
                           "the accessibility bus")
                # A toast on the program's bus starts the notification daemon; without a bus of its own,
                # the one the libraries started for the display is found the same way.
                address = bus_address(program)
                notify_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=address) if address else self.env
                subprocess.run(NOTIFY, env=notify_env, check=True, stdout=subprocess.DEVNULL, timeout=20)
                wait_until(lambda: "dunst" in map(process_name, descendants(os.getpid())), "the notification daemon")

                end(script.pid, program)
                script.wait(30)

                def left():
                    return [(pid, process_name(pid)) for pid in living(descendants(os.getpid())) if pid not in before]
                try:
                    wait_until(lambda: not left(), "nothing the script started to be left", timeout=10)
                except WaitTimeout:
                    self.fail(f"left behind: {left()}; the script said: {output.read_bytes()!r}")
                self.assertIsNotNone(address, "the program was given no session bus")


if __name__ == "__main__":
    unittest.main()
