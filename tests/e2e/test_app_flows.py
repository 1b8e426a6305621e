"""A user's flows through the running program with fixture applications: real install folders holding
a real program that the build makes, started from the launcher with Alt+Space, watched and quit from the
details drawer, its folder opened through the desktop's opener, uninstalled by its own uninstaller with
the leftovers of a private profile offered and cleaned up. Each flow leaves a screenshot of what it
showed in the artifacts folder."""
import json
import os
import shutil
import unittest
from pathlib import Path

from harness.catalogue import hive_text, install_folder, write_catalogue
from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld, artifacts_folder
from harness.pages import DRAWN, is_launcher_page, is_main_page
from harness.waiting import stays, wait_for_value, wait_until

# A program that runs until a signal ends it, built with the tests.
FIXTURE_PROGRAM = os.environ.get("VANTREL_FIXTURE_RUNS")

# Subkey, display name, publisher, the file name of its program. Typing "tal" leaves only Tally Counter;
# with an empty query Quill Notes comes first, so Enter launches what was typed for.
APPS = (
    ("TallyCounter", "Tally Counter", "Vantrel Fixtures", "tally-counter.exe"),
    ("QuillNotes", "Quill Notes", "Vantrel Fixtures", "quill-notes.exe"),
)

# The opener the host starts for Open Folder: it notes its argument and ends.
OPENER = """#!/bin/sh
printf '%s' "$1" > "$0.called"
"""

UNINSTALLER = """#!/bin/sh
mv "{remaining}" "{hive}"
rm -rf "{folder}"
"""

# Every animation but the endless ones (the loading spinner) has ended.
SETTLED = "return document.getAnimations().every(a => a.playState !== 'running' || a.effect.getTiming().iterations === Infinity);"

LAUNCHER_STATE = """
return {query: document.querySelector('.launcher-input').value,
        rows: [...document.querySelectorAll('.launcher-item-name')].map(name => name.textContent),
        focused: document.activeElement === document.querySelector('.launcher-input')};
"""
SELECT_CARD = """
const card = [...document.querySelectorAll('.app-card')].find(card => card.querySelector('.app-name-text').textContent === arguments[0]);
if (!card) return false;
card.click();
return true;
"""
DRAWER = """
const drawer = document.querySelector('.details-drawer');
if (!drawer) return null;
return {name: drawer.querySelector('.drawer-app-name').textContent,
        pill: drawer.querySelector('.drawer-hero > span:last-child').textContent,
        buttons: [...drawer.querySelectorAll('.drawer-actions button')].map(button => button.textContent.trim())};
"""
CLICK_BUTTON = """
const button = [...document.querySelectorAll('button')].find(button => button.textContent.trim() === arguments[0]);
if (!button || button.disabled) return false;
button.click();
return true;
"""
CARD_NAMES = "return [...document.querySelectorAll('.app-card .app-name-text')].map(name => name.textContent);"
DIALOG = """
const dialog = document.querySelector('.modal-content');
if (!dialog) return null;
return {text: dialog.querySelector('.modal-body > p').textContent,
        folders: [...dialog.querySelectorAll('.leftover-item')].map(item => item.textContent)};
"""
# The red and green banners stand between the apps page's header and its cards.
BANNERS = """
return [...document.querySelectorAll('.main-content > .header ~ div:not(.cards-scroll-container) > span')]
  .map(text => text.textContent);
"""


def running_program(folder, name):
    """The pid of a process running the program `name` of the install folder, or None."""
    wanted = (folder / name).resolve()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if Path(os.readlink(f"/proc/{entry}/exe")) == wanted:
                    return int(entry)
            except OSError:
                continue
    return None


@unittest.skipUnless(FIXTURE_PROGRAM, "set VANTREL_FIXTURE_RUNS to the fixture program (CTest does)")
class AppFlows(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        profile = self.world.profile
        entries = [(subkey, {"DisplayName": name, "Publisher": publisher}, ()) for subkey, name, publisher, _ in APPS]
        # Tally Counter's uninstaller takes its entry out of the hive and its install folder off the disk.
        uninstaller = install_folder(profile, "TallyCounter") / "unins000.exe"
        entries[0][1]["UninstallString"] = f'"{uninstaller}" /SILENT'
        write_catalogue(profile, entries)
        remaining = profile.root / "hive-after-uninstall.reg"
        remaining.write_text(hive_text(profile, entries[1:]), encoding="utf-8")
        uninstaller.write_text(UNINSTALLER.format(remaining=remaining, hive=profile.registry / "HKEY_LOCAL_MACHINE.reg",
                                                  folder=uninstaller.parent))
        uninstaller.chmod(0o755)
        self.installs = {}
        for subkey, name, _, program in APPS:
            folder = install_folder(profile, subkey)
            shutil.copy(FIXTURE_PROGRAM, folder / program)
            self.installs[name] = (folder, program)
        # The desktop's opener, found first on the program search path.
        opener_folder = profile.root / "bin"
        opener_folder.mkdir()
        self.opener = opener_folder / "xdg-open"
        self.opener.write_text(OPENER)
        self.opener.chmod(0o755)
        self.world.env["PATH"] = f"{opener_folder}{os.pathsep}{self.world.env['PATH']}"
        # The profile's application-data folders and home, where leftovers are looked for (in its Documents).
        self.roots = {"LOCALAPPDATA": profile.data, "APPDATA": profile.config, "USERPROFILE": profile.home}
        for variable, folder in self.roots.items():
            self.world.env[variable] = str(folder)

        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        for is_page in (is_launcher_page, is_main_page):
            self.session.switch_to_window_showing(is_page, is_page.__name__)
            self.session.wait_for_load()
        self.main = self.world.wait_window(MAIN_TITLE)
        self.launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.shots = artifacts_folder() or profile.root

    def on_page(self, is_page):
        self.session.switch_to_window_showing(is_page, is_page.__name__)

    def shoot(self, window, name):
        """The window once its sliding and fading has ended and the page has drawn the result."""
        wait_until(lambda: self.session.execute(SETTLED), "the page's animations to end")
        self.session.execute_async(DRAWN)
        self.world.display.window_screenshot(window, self.shots / name)

    def launch_from_the_launcher(self, typed, name):
        """Alt+Space shows the focused launcher (it is shown at a first start: put it away first), the
        typed letters leave one row, Enter starts it and the launcher hides."""
        display = self.world.display
        display.key("alt+space")
        self.world.wait_viewable(self.launcher, False)
        display.key("alt+space")
        self.world.wait_viewable(self.launcher, True)
        wait_until(lambda: display.focused_toplevel() == self.launcher, "the launcher to have the focus")
        self.on_page(is_launcher_page)
        display.type(typed)
        wait_for_value(lambda: self.session.execute(LAUNCHER_STATE), {"query": typed, "rows": [name], "focused": True},
                       f"the launcher to show only {name}")
        self.shoot(self.launcher, "launcher.png")

        display.key("Return")
        folder, program = self.installs[name]
        pid = wait_until(lambda: running_program(folder, program), f"{program} to run")
        self.world.wait_viewable(self.launcher, False)
        self.assertEqual(self.session.execute(LAUNCHER_STATE)["query"], "")
        return pid

    def open_drawer(self, name):
        self.on_page(is_main_page)
        wait_until(lambda: self.session.execute(SELECT_CARD, name), f"the card of {name}")
        return wait_until(lambda: self.session.execute(DRAWER), "the drawer")

    def click(self, text):
        self.assertTrue(self.session.execute(CLICK_BUTTON, text), f"no enabled button {text!r}")

    def pill(self):
        return self.session.execute(DRAWER)["pill"]

    def test_launched_from_the_launcher_then_watched_and_quit_in_the_drawer(self):
        pid = self.launch_from_the_launcher("tal", "Tally Counter")
        self.assertIsNone(running_program(*self.installs["Quill Notes"]))

        self.assertEqual(self.open_drawer("Tally Counter")["name"], "Tally Counter")
        wait_until(lambda: self.pill() == "Running", "the pill to read Running")
        self.assertIn("🛑 Quit", self.session.execute(DRAWER)["buttons"])
        # The monitor counted the launch (the drawer's poll reads the figure; no view shows it).
        usage = wait_until(lambda: json.loads(self.world.profile.usage_file.read_text()), "analytics.json")
        self.assertEqual(usage["TallyCounter"]["launch_count"], 1)
        self.shoot(self.main, "drawer.png")

        self.click("🛑 Quit")
        wait_until(lambda: not os.path.exists(f"/proc/{pid}"), f"process {pid} to end and be reaped")
        wait_until(lambda: self.pill() == "Stopped", "the pill to read Stopped")
        # The poll's next answers agree: it is not running.
        stays(lambda: self.pill() == "Stopped", "Stopped", 2.0)
        self.assertNotIn("🛑 Quit", self.session.execute(DRAWER)["buttons"])
        self.assertEqual(self.session.execute(BANNERS), [])

    def test_open_folder_hands_the_install_folder_to_the_opener(self):
        self.open_drawer("Quill Notes")
        self.click("📂 Open Folder")
        called = self.opener.with_name("xdg-open.called")
        folder, _ = self.installs["Quill Notes"]
        self.assertEqual(wait_until(lambda: called.exists() and called.read_text(), "the opener"), str(folder))
        self.assertEqual(self.session.execute(BANNERS), [])

    def test_an_uninstall_offers_the_leftover_folders_and_clean_up_deletes_them(self):
        local, roaming, user = self.roots["LOCALAPPDATA"], self.roots["APPDATA"], self.roots["USERPROFILE"]
        leftovers = [local / "Tally Counter", roaming / "Vantrel Fixtures" / "Tally Counter",
                     user / "Documents" / "tally counter saves"]
        kept = [local / "Quill Notes", roaming / "Vantrel Fixtures" / "Shared", user / "Documents" / "Tally Counterfeit"]
        for folder in leftovers + kept:
            (folder / "data").mkdir(parents=True)
            (folder / "data" / "settings.ini").write_text("[x]\n")
        self.world.display.key("alt+space")
        self.world.wait_viewable(self.launcher, False)

        self.open_drawer("Tally Counter")
        self.click("🗑️ Uninstall")
        # The host answers once the uninstaller has ended and the search is done; a failure shows in a banner.
        outcome = wait_until(lambda: self.session.execute(DIALOG) or self.session.execute(BANNERS),
                             "the leftovers dialog or a banner", 30)
        self.assertEqual(outcome, {
            "text": "The uninstaller for 'Tally Counter' finished, but leftover folders were detected on your system."
                    " We can safely remove them for you:",
            "folders": [str(folder) for folder in leftovers],
        })
        self.assertIsNone(self.session.execute(DRAWER))
        self.assertFalse(self.installs["Tally Counter"][0].exists())
        # The catalogue is read again: the uninstaller took the entry away.
        wait_until(lambda: self.session.execute(CARD_NAMES) == ["Quill Notes"], "the catalogue without Tally Counter")
        self.shoot(self.main, "leftovers.png")

        self.click("Clean Up Leftovers")
        wait_until(lambda: self.session.execute(DIALOG) is None, "the dialog to close")
        self.assertEqual(self.session.execute(BANNERS), ["Leftovers cleaned successfully!"])
        self.assertEqual([folder for folder in leftovers if folder.exists()], [])
        self.assertEqual([folder for folder in kept if not folder.exists()], [])

    def test_the_settings_page_shows_the_hosts_diagnostics(self):
        self.world.display.key("alt+space")
        self.world.wait_viewable(self.launcher, False)
        self.on_page(is_main_page)
        self.click("⚙️ Settings")
        wait_until(lambda: "Loading..." not in self.session.execute("return document.body.textContent"),
                   "the diagnostics")
        self.shoot(self.main, "settings.png")


if __name__ == "__main__":
    unittest.main()
