"""Both windows with their pages painted, captured once from the screen (kept in the artifacts folder
when CTest runs the suite) and checked: the main page shows content, the launcher at least its
page's background (an undrawn area shows the black root window)."""
import subprocess
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld, artifacts_folder
from harness.pages import DRAWN, is_launcher_page, is_main_page

def pixel_statistic(image, crop, statistic, env):
    """mean or standard_deviation of the pixels in `crop` (WxH+X+Y), from 0 to 1."""
    text = subprocess.run(["convert", str(image), "-crop", crop, "+repage", "-format",
                           f"%[fx:{statistic}]", "info:"],
                          capture_output=True, text=True, check=True, timeout=30, env=env).stdout
    return float(text)


class Screens(unittest.TestCase):
    def test_both_windows_show_their_pages(self):
        world = HostWorld(self)
        _, session = world.start_with_driver()
        self.addCleanup(session.delete)
        session.set_timeouts(script=20000)
        for is_page in (is_main_page, is_launcher_page):
            session.switch_to_window_showing(is_page, is_page.__name__)
            session.wait_for_load()
        main = world.wait_window(MAIN_TITLE)
        launcher = world.wait_window(LAUNCHER_TITLE)
        # Hide and show again: the launcher comes back centred, off the main window's upper part.
        for shown in (False, True):
            world.display.key("alt+space")
            world.wait_viewable(launcher, shown)
        # Both pages have drawn what the move uncovered.
        for is_page in (is_main_page, is_launcher_page):
            session.switch_to_window_showing(is_page, is_page.__name__)
            session.execute_async(DRAWN)

        shot = (artifacts_folder() or world.profile.root) / "windows.png"
        world.display.screenshot(shot)
        main_area = world.display.geometry(main)
        launcher_area = world.display.geometry(launcher)
        uncovered = launcher_area["y"] - main_area["y"]
        for what, crop, statistic in (
            ("main", f"{main_area['width']}x{uncovered}+{main_area['x']}+{main_area['y']}", "standard_deviation"),
            ("launcher", "{width}x{height}+{x}+{y}".format(**launcher_area), "mean"),
        ):
            with self.subTest(what):
                self.assertGreater(pixel_statistic(shot, crop, statistic, world.env), 0.01,
                                   f"the {what} window looks undrawn")


if __name__ == "__main__":
    unittest.main()
