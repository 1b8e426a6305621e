"""The main window of the running program, driven through WebKitWebDriver: a fixture hive with install
folders on disk, read by the host's registry scan, shown as cards through the real bridge, with sizes
that the host measures."""
import unittest

from harness.catalogue import write_catalogue
from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld, artifacts_folder
from harness.waiting import wait_until

# Subkey, values, files of its install folder (name, bytes).
ENTRIES = (
    ("AlphaNotes", {"DisplayName": "Alpha Notes", "Publisher": "Acme", "DisplayVersion": "1.2.3"},
     (("alpha.exe", 1024), ("notes.dat", 1536))),
    ("Steam", {"DisplayName": "Steam", "Publisher": "Valve"}, (("steam.exe", 3 * 1024 * 1024),)),
    ("Zed", {"DisplayName": "Zed"}, (("zed.exe", 100),)),
    # Hidden at start: a driver (system category) and an application without an executable.
    ("Nvidia", {"DisplayName": "NVIDIA Graphics Driver", "Publisher": "NVIDIA Corporation"}, (("nv.exe", 10),)),
    ("Readme", {"DisplayName": "Readme Viewer", "Publisher": "Acme"}, (("readme.txt", 10),)),
)

CARDS = """
return [...document.querySelectorAll('.app-card')].map(card => ({
  name: card.querySelector('.app-name-text').textContent,
  publisher: card.querySelector('.app-publisher-text').textContent,
  badges: [...card.querySelectorAll('.app-badge-row > span')].map(badge => badge.textContent),
}));
"""
GROUPS = "return [...document.querySelectorAll('.group-title')].map(title => title.textContent);"
STATS = "return [...document.querySelectorAll('.stat-value')].map(value => value.textContent);"
PAINTED = "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));"
STYLED = "return getComputedStyle(document.querySelector('.sidebar')).width;"


class MainWindowCatalogue(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        write_catalogue(self.world.profile, ENTRIES)
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)

    def test_cards_come_from_the_registry_scan_with_sizes_from_the_host(self):
        self.session.switch_to_window_showing(lambda url: url.endswith("/index.html"), "the main page")
        self.session.wait_for_load()
        wait_until(lambda: self.session.execute("return document.querySelectorAll('.size-badge').length") == 3,
                   "the three size badges")
        self.assertEqual(self.session.execute(CARDS), [
            {"name": "Alpha Notes", "publisher": "Acme", "badges": ["Other Utilities", "1.2.3", "2 KB"]},
            {"name": "Steam", "publisher": "Valve", "badges": ["Games", "3.0 MB"]},
            {"name": "Zed", "publisher": "Unknown Publisher", "badges": ["Other Utilities", "100 B"]},
        ])
        self.assertEqual(self.session.execute(GROUPS), ["A", "S", "Z"])
        self.assertEqual(self.session.execute(STATS), ["3", "5"])
        # The stylesheet arrived through the program's own scheme.
        self.assertEqual(self.session.execute(STYLED), "300px")

        folder = artifacts_folder()
        if folder is not None:
            self.save_main_window(folder / "main-window.png")

    def save_main_window(self, path):
        """The main window as the screen shows it, with the launcher (shown at a first start) put away."""
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.world.display.key("alt+space")
        self.world.wait_viewable(launcher, False)
        wait_until(lambda: self.session.execute("return document.querySelector('img.brand-icon').complete"),
                   "the brand image")
        self.session.execute_async(PAINTED)
        self.world.display.window_screenshot(self.world.wait_window(MAIN_TITLE), path)


if __name__ == "__main__":
    unittest.main()
