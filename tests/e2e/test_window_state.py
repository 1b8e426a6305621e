"""The window-state file: written at Quit with every window, applied when the windows are created at
the next start."""
import json
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld
from harness.waiting import stays, wait_until
from harness.pages import invoke


class WindowStateAcrossStarts(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display

    def launcher_on_screen(self):
        # A launcher that was never shown may have no X window yet.
        window = self.display.window_named(LAUNCHER_TITLE)
        return window is not None and self.display.is_viewable(window)

    def test_geometry_and_visibility_come_back_at_each_next_start(self):
        program = self.world.start()
        main = self.world.wait_window(MAIN_TITLE)
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        moved = {"x": 130, "y": 90, "width": 912, "height": 655, "viewable": True}
        self.display.move(main, moved["x"], moved["y"])
        self.display.resize(main, moved["width"], moved["height"])
        wait_until(lambda: self.display.geometry(main) == moved, "the main window moved and resized")
        self.display.key("alt+space")
        self.world.wait_viewable(launcher, False)
        self.assertFalse(self.world.profile.window_state_file.exists())

        self.assertEqual(self.world.quit_from_tray(program), 0)
        saved = self.world.profile.window_state_file
        self.assertTrue(saved.is_file(), "no window-state file after Quit")
        text = saved.read_text()
        json.loads(text)
        for label in ("main", "launcher"):
            self.assertIn(f'"{label}"', text)

        program = self.world.start()
        main = self.world.wait_window(MAIN_TITLE)
        wait_until(lambda: self.display.geometry(main) == moved, "the saved geometry applied")
        stays(lambda: not self.launcher_on_screen(), "the launcher hidden as it was saved", 1.0)
        # Shown (and centred) by Alt+Space at this start: shown there at the next one, untouched.
        self.display.key("alt+space")
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        centred = self.display.geometry(launcher)
        self.assertEqual(self.world.quit_from_tray(program), 0)

        program = self.world.start()
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        wait_until(lambda: self.display.geometry(launcher) == centred, "the launcher where it was saved")
        self.assertEqual(self.display.geometry(self.world.wait_window(MAIN_TITLE)), moved)

    def test_a_launcher_saved_hidden_loads_its_page_while_hidden(self):
        program = self.world.start()
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.display.key("alt+space")
        self.world.wait_viewable(launcher, False)
        self.assertEqual(self.world.quit_from_tray(program), 0)

        _, session = self.world.start_with_driver()
        self.addCleanup(session.delete)
        session.switch_to_window_showing(lambda url: "view=launcher" in url, "the launcher page")
        session.wait_for_load()
        session.set_timeouts(script=20000)
        answer = invoke(session, "greet", {"name": "hidden"})
        self.assertTrue(answer.get("resolved", "").startswith("Hello, hidden! "), answer)
        self.assertFalse(self.launcher_on_screen())

    def test_a_damaged_file_is_reported_and_taken_as_no_saved_state(self):
        saved = self.world.profile.window_state_file
        saved.parent.mkdir(parents=True)
        for text in ("{not json", "[]", '{"main": {"width": "wide", "height": null}}', "\u0000" * 8):
            with self.subTest(text=text):
                saved.write_text(text)
                program = self.world.start()
                try:
                    for title, size in ((MAIN_TITLE, (800, 600)), (LAUNCHER_TITLE, (600, 380))):
                        geometry = self.display.geometry(self.world.wait_window(title))
                        self.assertEqual((geometry["width"], geometry["height"]), size)
                    self.assertTrue(program.is_running())
                    # Said once on standard error, naming the file.
                    self.assertEqual(program.stderr_bytes().count(str(saved).encode()), 1)
                finally:
                    program.kill()


if __name__ == "__main__":
    unittest.main()
