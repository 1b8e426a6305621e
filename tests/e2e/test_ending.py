"""The host ended from outside, as a session's end, a closed terminal or Ctrl+C ends it where no tray
offers Quit: it ends through its event loop as Quit does, with exit code 0 and the window state
written, so the next start is no first start. A signal it was started with ignored stays ignored."""
import json
import os
import signal
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, START_LINE, HostWorld
from harness.waiting import stays, wait_until

MOVED = {"x": 140, "y": 70, "width": 880, "height": 640, "viewable": True}


class EndedFromOutside(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display
        self.saved = self.world.profile.window_state_file

    def launcher_on_screen(self):
        # A launcher that was never shown may have no X window yet.
        window = self.display.window_named(LAUNCHER_TITLE)
        return window is not None and self.display.is_viewable(window)

    def start_and_arrange(self):
        """Starts the host and, once its setup is over, moves and resizes the main window and hides the
        launcher that the first start opened."""
        program = self.world.start()
        main = self.world.wait_window(MAIN_TITLE)
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.world.watcher.wait_for_item(program.pid)
        self.display.move(main, MOVED["x"], MOVED["y"])
        self.display.resize(main, MOVED["width"], MOVED["height"])
        wait_until(lambda: self.display.geometry(main) == MOVED, "the main window moved and resized")
        self.display.key("alt+space")
        self.world.wait_viewable(launcher, False)
        return program

    def test_each_end_signal_writes_the_window_state_and_exits_with_0(self):
        # A session's end may send two at once: still one end.
        cases = ((signal.SIGTERM,), (signal.SIGHUP,), (signal.SIGINT,), (signal.SIGTERM, signal.SIGHUP))
        for signals in cases:
            with self.subTest(signals=[number.name for number in signals]):
                self.saved.unlink(missing_ok=True)
                program = self.start_and_arrange()
                for number in signals:
                    os.kill(program.pid, number)
                self.assertEqual(program.wait_exit(20), 0)
                self.assertTrue(self.saved.is_file(), "no window-state file after the signal")
                states = json.loads(self.saved.read_text())
                self.assertEqual(sorted(states), ["launcher", "main"])
                self.assertFalse(states["launcher"]["visible"])

                again = self.world.start()
                try:
                    main = self.world.wait_window(MAIN_TITLE)
                    wait_until(lambda: self.display.geometry(main) == MOVED, "the saved geometry applied")
                    stays(lambda: not self.launcher_on_screen(), "the launcher hidden as it was saved", 1.0)
                finally:
                    again.kill()

    def test_a_signal_before_the_loop_runs_ends_it_with_0_and_loses_no_saved_state(self):
        self.assertEqual(self.world.quit_from_tray(self.start_and_arrange()), 0)
        kept = self.saved.read_text()

        program = self.world.start()
        # As soon as it is out: the windows and setup come well after it.
        wait_until(lambda: program.stdout_bytes().startswith(START_LINE), "the start line", interval=0.001)
        os.kill(program.pid, signal.SIGTERM)
        self.assertEqual(program.wait_exit(20), 0)
        self.assertEqual(json.loads(self.saved.read_text()), json.loads(kept))

    def test_a_signal_ignored_at_start_stays_ignored(self):
        for number in (signal.SIGINT, signal.SIGHUP):
            with self.subTest(ignored=number.name):
                program = self.world.start(ignored=(number,))
                self.world.watcher.wait_for_item(program.pid)
                os.kill(program.pid, number)
                stays(program.is_running, f"the host running after {number.name}", 1.0)
                os.kill(program.pid, signal.SIGTERM)
                self.assertEqual(program.wait_exit(20), 0)


if __name__ == "__main__":
    unittest.main()
