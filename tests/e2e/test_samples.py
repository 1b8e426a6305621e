"""The start that ./run makes (scripts/start.sh) on a machine without a hive of the user's own: one
line says so and the sample catalogue of samples/ fills the main window. A hive in the default folder,
or VANTREL_REGISTRY_DIR, keeps the samples out."""
import unittest
from pathlib import Path

from harness.catalogue import write_catalogue
from harness.host import LAUNCHER_TITLE, HostWorld, artifacts_folder
from harness.pages import DRAWN, is_main_page
from harness.waiting import stays, wait_until

START = Path(__file__).resolve().parents[2] / "scripts" / "start.sh"
NOTICE = b"run: no registry hive in "
CARD_NAMES = "return [...document.querySelectorAll('.app-card .app-name-text')].map(name => name.textContent);"
LOADED = "return document.querySelectorAll('.stat-value').length > 0;"
# Shown at start: every sample but the driver (a system program) and the one without a program.
SAMPLES_SHOWN = ["Aurora Chromium", "Forge Python SDK", "Nebula Game Launcher", "Quill PDF Studio",
                 "Retro Arcade Game", "Sketchpad", "Tally Calculator"]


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
        hives = sorted(path.name for path in world.profile.root.glob("vantrel-samples.*/*"))
        self.assertEqual(hives, ["HKEY_CURRENT_USER.reg", "HKEY_LOCAL_MACHINE.reg"])
        self.assertFalse((world.profile.data / "vantrel" / "registry").exists())

        folder = artifacts_folder()
        if folder is not None:
            launcher = world.wait_window(LAUNCHER_TITLE)
            world.display.key("alt+space")
            world.wait_viewable(launcher, False)
            session.execute_async(DRAWN)
            world.display.screenshot(folder / "sample-catalogue.png")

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
