"""The two windows as the desktop sees them: titles, sizes, hints, and what a close request does."""
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld
from harness.waiting import stays, wait_until


class WindowsAtFirstStart(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display
        self.program = self.world.start()

    def test_both_windows_are_shown_with_their_titles_and_sizes(self):
        # A fresh profile has no saved state, so both windows are shown at once.
        for title, width, height in ((MAIN_TITLE, 800, 600), (LAUNCHER_TITLE, 600, 380)):
            with self.subTest(title):
                geometry = self.display.geometry(self.world.wait_window(title))
                self.assertEqual((geometry["width"], geometry["height"]), (width, height))

    def test_launcher_is_frameless_transparent_fixed_on_top_and_out_of_the_taskbar_unlike_main(self):
        launcher_states = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR"}
        cases = (
            # title, _NET_WM_STATE atoms, Motif decorations (None: system frame), depth, fixed size
            (LAUNCHER_TITLE, launcher_states, 0, 32, (600, 380)),
            (MAIN_TITLE, set(), None, 24, None),
        )
        for title, states, decorations, depth, fixed in cases:
            with self.subTest(title):
                window = self.world.wait_window(title)
                found = self.display.atoms(window, "_NET_WM_STATE")
                self.assertEqual(launcher_states & found, states)
                # Motif hints: flags, functions, decorations, ...; GTK sets them only for a frameless window.
                hints = self.display.cardinals(window, "_MOTIF_WM_HINTS")
                self.assertEqual(hints[2] if hints else None, decorations)
                # An alpha channel for the transparent launcher.
                self.assertEqual(self.display.depth(window), depth)
                minimum, maximum = self.display.size_limits(window)
                if fixed:
                    self.assertEqual((minimum, maximum), (fixed, fixed))
                else:
                    self.assertIsNone(maximum)

    def test_closing_main_hides_it_and_the_host_keeps_running(self):
        main = self.world.wait_window(MAIN_TITLE)
        self.display.request_close(main)
        self.world.wait_viewable(main, False)
        stays(self.program.is_running, "the host running after the close", 1.0)
        self.assertEqual(self.display.window_named(MAIN_TITLE), main)

    def test_closing_the_launcher_destroys_it_and_alt_space_then_finds_nothing(self):
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.display.request_close(launcher)
        wait_until(lambda: self.display.window_named(LAUNCHER_TITLE) is None, "the launcher destroyed")
        self.display.key("alt+space")
        stays(lambda: self.display.window_named(LAUNCHER_TITLE) is None and self.program.is_running(),
              "no launcher and a running host after Alt+Space", 1.0)


if __name__ == "__main__":
    unittest.main()
