"""The start that ./run makes (scripts/start.sh) on a machine without a hive of the user's own: one
line says so and the sample catalogue of samples/ fills the main window, and a sample can be launched,
quit, uninstalled and its leftovers cleaned up, all within the copy made for that start. A hive in the
default folder, or VANTREL_REGISTRY_DIR, keeps the samples out."""
import unittest
from pathlib import Path

from harness.catalogue import write_catalogue
from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld, artifacts_folder
from harness.pages import DRAWN, is_main_page
from harness.waiting import stays, wait_until
from test_app_flows import BANNERS, CLICK_BUTTON, DIALOG, DRAWER, SELECT_CARD, SETTLED, running_program

START = Path(__file__).resolve().parents[2] / "scripts" / "start.sh"
NOTICE = b"run: no registry hive in "
CARD_NAMES = "return [...document.querySelectorAll('.app-card .app-name-text')].map(name => name.textContent);"
LOADED = "return document.querySelectorAll('.stat-value').length > 0;"
# Shown at start: every sample but the driver (a system program) and the one without a program.
SAMPLES_SHOWN = ["Aurora Chromium", "Forge Python SDK", "Nebula Game Launcher", "Quill PDF Studio",
                 "Retro Arcade Game", "Sketchpad", "Tally Calculator"]


def has_ended(pid):
    """Whether the process is gone or only waits to be reaped (the test's subreaper inherits it)."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            return stat.read().rsplit(b")", 1)[1].split()[0] == b"Z"
    except OSError:
        return True


class FirstRun(unittest.TestCase):
    def start(self, registry):
        """Starts the program through start.sh with the registry as the case has it; answers the world,
        the cards of its main window and what start.sh and the program wrote."""
        world = HostWorld(self)
        profile = world.profile
        world.env["TMPDIR"] = str(profile.root)
        del world.env["VANTREL_REGISTRY_DIR"]
        if registry == "own hive in the default folder":
            write_catalogue(profile, (("Own", {"DisplayName": "Own App"}, (("own.exe", 10),)),))
            default = profile.data / "vantrel" / "registry"
            default.mkdir(parents=True)
            (profile.registry / "HKEY_LOCAL_MACHINE.reg").rename(default / "HKEY_CURRENT_USER.reg")
            text = (default / "HKEY_CURRENT_USER.reg").read_text().replace("HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_CURRENT_USER\\Software")
            (default / "HKEY_CURRENT_USER.reg").write_text(text)
        elif registry == "VANTREL_REGISTRY_DIR":
            world.env["VANTREL_REGISTRY_DIR"] = str(profile.registry)
        program, session = world.start_with_driver(prefix=(str(START),))
        self.addCleanup(session.delete)
        session.switch_to_window_showing(is_main_page, "the main page")
        session.wait_for_load()
        wait_until(lambda: session.execute(LOADED), "the catalogue")
        return world, session, program

    def test_without_a_hive_of_ones_own_the_sample_catalogue_shows(self):
        world, session, program = self.start("none")
        wait_until(lambda: session.execute(CARD_NAMES) == SAMPLES_SHOWN, "the sample cards")
        output = program.stdout_bytes()
        self.assertEqual(output.count(NOTICE), 1, output)
        line = output[output.index(NOTICE):].split(b"\n")[0]
        self.assertEqual(line, NOTICE + bytes(world.profile.data / "vantrel" / "registry")
                         + b"; showing the sample catalogue of samples/ (set VANTREL_REGISTRY_DIR to the folder of"
                         b" your own hive files)")
        # The hive files are written for this start, below the temporary folder, and none in the default one.
        hives = sorted(path.name for path in world.profile.root.glob("vantrel-samples.*/registry/*"))
        self.assertEqual(hives, ["HKEY_CURRENT_USER.reg", "HKEY_LOCAL_MACHINE.reg"])
        self.assertFalse((world.profile.data / "vantrel" / "registry").exists())

        folder = artifacts_folder()
        if folder is not None:
            launcher = world.wait_window(LAUNCHER_TITLE)
            world.display.key("alt+space")
            world.wait_viewable(launcher, False)
            session.execute_async(DRAWN)
            world.display.screenshot(folder / "sample-catalogue.png")

    def test_a_sample_runs_quits_uninstalls_and_its_leftovers_are_cleaned_up(self):
        world, session, program = self.start("none")
        (copy,) = world.profile.root.glob("vantrel-samples.*")
        installs, profile = copy / "installs", copy / "profile"
        main = world.wait_window(MAIN_TITLE)
        launcher = world.wait_window(LAUNCHER_TITLE)
        world.display.key("alt+space")
        world.wait_viewable(launcher, False)
        shots = artifacts_folder() or world.profile.root

        def shoot(name):
            wait_until(lambda: session.execute(SETTLED), "the page's animations to end")
            session.execute_async(DRAWN)
            world.display.screenshot(shots / name)

        def click(text):
            self.assertTrue(session.execute(CLICK_BUTTON, text), f"no enabled button {text!r}")

        def pill():
            return session.execute(DRAWER)["pill"]

        wait_until(lambda: session.execute(SELECT_CARD, "Nebula Game Launcher"), "the card of Nebula Game Launcher")
        click("🚀 Launch App")
        pid = wait_until(lambda: running_program(installs / "Nebula Games", "nebula.exe"), "nebula.exe to run")
        wait_until(lambda: pill() == "Running", "the pill to read Running")
        world.wait_window("nebula.exe")
        shoot("sample-running.png")
        click("🛑 Quit")
        wait_until(lambda: has_ended(pid), f"process {pid} to end")
        wait_until(lambda: pill() == "Stopped", "the pill to read Stopped")

        local, roaming = profile / "AppData" / "Local", profile / "AppData" / "Roaming"
        leftovers = [local / "Nebula Game", roaming / "Starlit Studios" / "Nebula Game"]
        kept = [roaming / "Starlit Studios" / "Retro Arcade Game", roaming / "Starlit Studios" / "Crash Reports",
                profile / "Documents" / "Notes"]
        # The user's own data folder is no place the sample profile searches or cleans.
        own = world.profile.data / "Nebula Game"
        own.mkdir()
        click("🗑️ Uninstall")
        outcome = wait_until(lambda: session.execute(DIALOG) or session.execute(BANNERS),
                             "the leftovers dialog or a banner", 30)
        self.assertEqual(outcome, {
            "text": "The uninstaller for 'Nebula Game Launcher' finished, but leftover folders were detected on"
                    " your system. We can safely remove them for you:",
            "folders": [str(folder) for folder in leftovers],
        })
        self.assertFalse((installs / "Nebula Games").exists())
        # The list is empty for a moment while the catalogue reloads: wait for the whole reloaded list.
        remaining = [name for name in SAMPLES_SHOWN if name != "Nebula Game Launcher"]
        wait_until(lambda: session.execute(CARD_NAMES) == remaining, "the catalogue without Nebula")
        shoot("sample-leftovers.png")

        click("Clean Up Leftovers")
        wait_until(lambda: session.execute(DIALOG) is None, "the dialog to close")
        self.assertEqual(session.execute(BANNERS), ["Leftovers cleaned successfully!"])
        self.assertEqual([folder for folder in leftovers if folder.exists()], [])
        self.assertEqual([folder for folder in kept if not folder.exists()], [])
        self.assertTrue(own.is_dir())

        # At exit a sample still running is ended and the copy is removed.
        wait_until(lambda: session.execute(SELECT_CARD, "Sketchpad"), "the card of Sketchpad")
        click("🚀 Launch App")
        sketchpad = wait_until(lambda: running_program(installs / "Sketchpad", "sketchpad.exe"), "sketchpad.exe to run")
        item = world.watcher.wait_for_item(program.pid)
        wait_until(lambda: any(entry.label == "Quit" for entry in item.menu_entries()), "the tray menu")
        item.click("Quit")
        wait_until(lambda: has_ended(program.pid), "the program to end")
        wait_until(lambda: not copy.exists(), "the sample copy to be removed")
        wait_until(lambda: has_ended(sketchpad), "sketchpad.exe to end")
        # The web view's storage, with Nebula on the recent list, went with the copy: the user's own
        # data folder holds only what the test put there.
        self.assertEqual(sorted(path.name for path in world.profile.data.iterdir()), [own.name])

    def test_a_hive_of_ones_own_keeps_the_samples_out(self):
        for registry, cards in (("own hive in the default folder", ["Own App"]), ("VANTREL_REGISTRY_DIR", [])):
            with self.subTest(registry=registry):
                world, session, program = self.start(registry)
                wait_until(lambda: session.execute(CARD_NAMES) == cards, f"the cards {cards}")
                stays(lambda: session.execute(CARD_NAMES) == cards, "no other card", 1.0)
                self.assertNotIn(NOTICE, program.stdout_bytes())
                self.assertEqual(list(world.profile.root.glob("vantrel-samples.*")), [])


if __name__ == "__main__":
    unittest.main()
