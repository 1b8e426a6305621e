"""The launcher keeps the keyboard: whatever the mouse or Tab did the last time, each Alt+Space shows it
with the search box taking the keys, the first one typed included; Enter on a focused bar button acts
once. Keys and clicks go through the X server, as a user's do."""
import json
import os
import shutil
import signal
import unittest
from contextlib import contextmanager

from harness.catalogue import install_folder, write_catalogue
from harness.host import LAUNCHER_TITLE, HostWorld, artifacts_folder
from harness.pages import DRAWN, is_launcher_page
from harness.processes import descendants, process_name
from harness.waiting import stays, wait_for_value, wait_until

FIXTURE_PROGRAM = os.environ.get("VANTREL_FIXTURE_RUNS")

# Subkey, display name, program. With an empty query and no recent list Quill Notes is the first row.
APPS = (
    ("QuillNotes", "Quill Notes", "quill-notes.exe"),
    ("TallyCounter", "Tally Counter", "tally-counter.exe"),
)

SAVED_HIDDEN = {"width": 600, "height": 380, "x": 340, "y": 322, "maximized": False, "visible": False,
                "decorated": False, "fullscreen": False}

LAUNCHER_STATE = """
return {query: document.querySelector('.launcher-input').value,
        rows: [...document.querySelectorAll('.launcher-item-name')].map(name => name.textContent),
        focused: document.activeElement === document.querySelector('.launcher-input')};
"""
# The middle of a row's name, in the page's pixels.
ROW_NAME_CENTRE = """
const name = [...document.querySelectorAll('.launcher-item-name')].find(name => name.textContent === arguments[0]);
if (!name) return null;
const box = name.getBoundingClientRect();
return [box.x + box.width / 2, box.y + box.height / 2];
"""
FOCUSED_TEXT = "return document.activeElement.textContent.trim();"


def processes_of(folder, program):
    """The pids of the processes running the program of the install folder."""
    wanted = os.path.realpath(folder / program)
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == wanted:
                    found.append(int(entry))
            except OSError:
                continue
    return found


@unittest.skipUnless(FIXTURE_PROGRAM, "set VANTREL_FIXTURE_RUNS to the fixture program (CTest does)")
class LauncherKeepsTheKeyboard(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display
        profile = self.world.profile
        write_catalogue(profile, [(subkey, {"DisplayName": name}, ()) for subkey, name, _ in APPS])
        self.installs = {}
        for subkey, name, program in APPS:
            folder = install_folder(profile, subkey)
            shutil.copy(FIXTURE_PROGRAM, folder / program)
            self.installs[name] = (folder, program)

        # Put away at the last Quit: the launcher starts hidden, its page never drawn before the first
        # Alt+Space.
        saved = profile.window_state_file
        saved.parent.mkdir(parents=True)
        saved.write_text(json.dumps({"launcher": SAVED_HIDDEN}))

        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        # The session stays on the launcher's page: nothing the test does needs the other one.
        self.session.switch_to_window_showing(is_launcher_page, "the launcher's page")
        self.session.wait_for_load()
        self.launcher = self.world.wait_window(LAUNCHER_TITLE, viewable=False)
        wait_for_value(lambda: self.session.execute(LAUNCHER_STATE)["rows"], ["Quill Notes", "Tally Counter"],
                       "the launcher's rows")

    def show_and_type(self, typed, rows, kept=""):
        """Alt+Space, and the letters typed as soon as the X server gives the launcher the focus; `kept`
        is what the box held when the launcher was put away."""
        wait_until(lambda: self.session.execute(LAUNCHER_STATE)["focused"], "the box to have the focus before the show")
        self.display.key("alt+space")
        self.world.wait_viewable(self.launcher, True)
        wait_until(lambda: self.display.focused_toplevel() == self.launcher, "the launcher to have the focus")
        self.display.type(typed)
        wanted = {"query": kept + typed, "rows": rows, "focused": True}
        wait_for_value(lambda: self.session.execute(LAUNCHER_STATE), wanted, f"the box to read {kept + typed!r}")

    def tab_to_launch(self):
        self.display.key("Tab")
        wait_until(lambda: self.session.execute(FOCUSED_TEXT) == "🚀 Launch", "the Launch button to have the focus")

    def shoot(self, name):
        """The launcher as the screen shows it, into the artifacts folder (kept there when one is set)."""
        self.session.execute_async(DRAWN)
        self.display.window_screenshot(self.launcher, (artifacts_folder() or self.world.profile.root) / name)

    @contextmanager
    def pages_stopped(self):
        """The web process of both pages stopped: the keys it gets meanwhile are answered after the block."""
        web = [pid for pid in descendants(self.program.pid) if process_name(pid) == "WebKitWebProcess"]
        self.assertTrue(web, "no web process")
        for pid in web:
            os.kill(pid, signal.SIGSTOP)
        try:
            yield
        finally:
            for pid in web:
                os.kill(pid, signal.SIGCONT)

    def wait_started_once(self, name):
        folder, program = self.installs[name]
        wait_until(lambda: processes_of(folder, program), f"{name} to run")
        self.world.wait_viewable(self.launcher, False)
        stays(lambda: len(processes_of(folder, program)) == 1, f"one process of {name}", 1.5)

    def test_after_a_click_on_a_row_the_next_show_takes_the_keys(self):
        self.display.key("alt+space")
        self.world.wait_viewable(self.launcher, True)
        x, y = self.session.execute(ROW_NAME_CENTRE, "Tally Counter")
        window = self.display.geometry(self.launcher)
        self.display.click(window["x"] + round(x), window["y"] + round(y))
        self.wait_started_once("Tally Counter")

        # Typing, Enter and Escape all reach the page again.
        self.show_and_type("qui", ["Quill Notes"])
        self.shoot("launcher-after-a-click.png")
        self.display.key("Escape")
        self.world.wait_viewable(self.launcher, False)
        self.display.key("alt+space")
        wait_until(lambda: self.display.focused_toplevel() == self.launcher, "the launcher to have the focus")
        self.display.key("Return")
        self.wait_started_once("Quill Notes")

    def test_tab_then_enter_launches_once_and_the_next_show_takes_the_keys(self):
        self.show_and_type("tal", ["Tally Counter"])
        self.tab_to_launch()
        self.shoot("launcher-tab.png")
        self.display.key("Return")
        self.wait_started_once("Tally Counter")

        self.show_and_type("qu", ["Quill Notes"])
        # Put away by Alt+Space with the button focused, and shown again: the box has the keys.
        self.tab_to_launch()
        self.display.key("alt+space")
        self.world.wait_viewable(self.launcher, False)
        self.show_and_type("il", ["Quill Notes"], kept="qu")

    def test_the_first_key_after_a_show_lands_when_the_page_answered_the_keys_before_the_hide_late(self):
        # Under load the page answers a letter's release and the Alt of Alt+Space after the hot key
        # has already hidden the launcher.
        self.show_and_type("q", ["Quill Notes"])
        with self.pages_stopped():
            self.display.type("u")
            self.display.key("alt+space")
            self.world.wait_viewable(self.launcher, False)
        self.show_and_type("il", ["Quill Notes"], kept="qu")


if __name__ == "__main__":
    unittest.main()
