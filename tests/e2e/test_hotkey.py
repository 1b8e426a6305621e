"""Alt+Space as the desktop delivers it: one toggle per press, centred and focused when shown, and a
held combination (the server repeating the press) toggling only once."""
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld
from harness.waiting import stays, wait_until
from harness.xvfb import SCREEN_HEIGHT, SCREEN_WIDTH


class AltSpace(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display
        self.program = self.world.start()
        # At the first start on a profile the launcher is shown at once.
        self.launcher = self.world.wait_window(LAUNCHER_TITLE)

    def assert_centred_and_focused(self):
        geometry = self.display.geometry(self.launcher)
        centre = (geometry["x"] + geometry["width"] // 2, geometry["y"] + geometry["height"] // 2)
        self.assertLessEqual(abs(centre[0] - SCREEN_WIDTH // 2), 2, geometry)
        self.assertLessEqual(abs(centre[1] - SCREEN_HEIGHT // 2), 2, geometry)
        wait_until(lambda: self.display.focused_toplevel() == self.launcher, "the launcher to have the focus")

    def test_each_press_toggles_the_launcher(self):
        for shown in (False, True, False, True):
            with self.subTest(shown=shown):
                self.display.key("alt+space")
                self.world.wait_viewable(self.launcher, shown)
                if shown:
                    self.assert_centred_and_focused()

    def test_a_shown_launcher_without_the_focus_is_hidden(self):
        # Visibility decides, not focus.
        main = self.world.wait_window(MAIN_TITLE)
        self.display.focus(main)
        wait_until(lambda: self.display.focused_toplevel() == main, "the main window to have the focus")
        self.display.key("alt+space")
        self.world.wait_viewable(self.launcher, False)

    def test_holding_the_keys_toggles_once(self):
        # Short delay and fast rate, so a held key repeats many times within half a second.
        self.display.set_key_repeat(150, 50)
        for shown in (False, True):
            with self.subTest(shown=shown):
                self.display.keydown("alt", "space")
                try:
                    self.world.wait_viewable(self.launcher, shown)
                    stays(lambda: self.display.is_viewable(self.launcher) == shown,
                          "one toggle while the keys are held", 0.6)
                finally:
                    self.display.keyup("space", "alt")
                stays(lambda: self.display.is_viewable(self.launcher) == shown,
                      "the toggle after the keys are released", 0.4)

    def test_other_keys_with_alt_do_nothing(self):
        self.display.key("alt+Return")
        self.display.key("space")
        stays(lambda: self.display.is_viewable(self.launcher), "the launcher shown", 0.5)


if __name__ == "__main__":
    unittest.main()
