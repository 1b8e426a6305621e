"""Start-up seen from outside: the start line, a standard output absent or failing, the log banner that
setup appends, files of the profile that are no files, and a second host started beside the first."""
import os
import stat
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, START_LINE, HostWorld
from harness.pages import is_launcher_page, is_main_page
from harness.waiting import stays, wait_until

BANNER = b"=== APPLICATION DIAGNOSTIC SESSION STARTED ==="


class StartUp(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display

    def test_the_launcher_page_starts_loading_after_the_main_page_has_painted(self):
        _, session = self.world.start_with_driver()
        self.addCleanup(session.delete)
        times = {}
        for is_page, script in ((is_main_page, "const p = performance.getEntriesByName('first-contentful-paint')[0];"
                                 " return p ? performance.timeOrigin + p.startTime : null;"),
                                (is_launcher_page, "return performance.timeOrigin;")):
            session.switch_to_window_showing(is_page, is_page.__name__)
            session.wait_for_load()
            times[is_page] = wait_until(lambda: session.execute(script), is_page.__name__)
        self.assertGreaterEqual(times[is_launcher_page], times[is_main_page])

    def test_start_line_is_the_first_output(self):
        program = self.world.start()
        output = wait_until(lambda: len(program.stdout_bytes()) >= len(START_LINE) and program.stdout_bytes(),
                            "the start line")
        self.assertEqual(output[:len(START_LINE)], START_LINE)
        self.world.wait_window(MAIN_TITLE)
        self.assertEqual(program.stdout_bytes().count(START_LINE), 1)

    def test_setup_appends_one_log_banner_per_start_and_writes_no_usage_file(self):
        profile = self.world.profile

        def banners():
            return profile.log_file.read_bytes().count(BANNER) if profile.log_file.is_file() else 0
        for starts in (1, 2):
            program = self.world.start()
            wait_until(lambda: banners() == starts, f"{starts} banners in app.log")
            self.assertEqual(self.world.quit_from_tray(program), 0)
        self.assertFalse(profile.usage_file.exists())

    def test_with_closed_standard_streams_it_starts_and_with_a_failing_output_it_stops(self):
        # Without NO_AT_BRIDGE the accessibility bridge warns at start (no accessibility bus here): a
        # record that must go nowhere, not into whatever the free descriptor 1 or 2 would be given to next.
        cases = (("stdout",), ("stdin", "stdout", "stderr"))
        for closed in cases:
            with self.subTest(closed=closed):
                program = self.world.start(closed=closed, unset=("NO_AT_BRIDGE",))
                try:
                    self.world.wait_window(MAIN_TITLE)
                    self.world.wait_window(LAUNCHER_TITLE)
                    self.world.watcher.wait_for_item(program.pid)
                    self.assertTrue(program.is_running())
                    if "stderr" not in closed:
                        self.assertEqual(program.stderr_bytes(), b"")
                finally:
                    program.kill()

        program = self.world.start(stdout="full")
        try:
            self.assertNotEqual(program.wait_exit(20), 0)
            self.assertEqual(program.stderr_bytes().strip(),
                             b"failed printing to stdout: No space left on device (os error 28)")
            self.assertIsNone(self.display.window_named(MAIN_TITLE))
        finally:
            program.kill()

    def test_files_that_are_no_files_of_ours_hold_nothing_up_and_stay_as_they_were(self):
        # app.log a pipe, the window state a link to a device (a pipe where no device can be made),
        # the user's hive a pipe and analytics.json a 2 GiB file that was never written.
        profile = self.world.profile
        profile.log_file.parent.mkdir(parents=True)
        os.mkfifo(profile.log_file)
        profile.window_state_file.parent.mkdir(parents=True)
        device = profile.root / "device"
        try:
            os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        except PermissionError:
            os.mkfifo(device)
        profile.window_state_file.symlink_to(device)
        os.mkfifo(profile.registry / "HKEY_CURRENT_USER.reg")
        with open(profile.usage_file, "wb") as usage:
            usage.truncate(2 << 30)
        files = (profile.log_file, profile.window_state_file, device, profile.registry / "HKEY_CURRENT_USER.reg",
                 profile.usage_file)

        def looks():
            return [(path, os.lstat(path).st_mode, os.lstat(path).st_ino, os.lstat(path).st_size) for path in files]
        before = looks()
        program = self.world.start()
        self.world.wait_window(MAIN_TITLE)
        self.assertEqual(self.world.quit_from_tray(program), 0)
        self.assertEqual(looks(), before)

    def test_a_second_host_runs_beside_the_first_and_alt_space_stays_with_the_first(self):
        first = self.world.start()
        first_launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.world.watcher.wait_for_item(first.pid)
        # The second host's Alt+Space is refused by the X server; it must carry on without it.
        second = self.world.start()
        self.world.watcher.wait_for_item(second.pid)
        second_launcher = wait_until(
            lambda: next((w for w in self.display.windows_named(LAUNCHER_TITLE) if w != first_launcher), None),
            "the second host's launcher")
        self.world.wait_viewable(second_launcher, True)
        self.assertEqual(len(self.display.windows_named(MAIN_TITLE)), 2)

        self.display.key("alt+space")
        self.world.wait_viewable(first_launcher, False)
        stays(lambda: self.display.is_viewable(second_launcher) and first.is_running() and second.is_running(),
              "the second launcher shown and both hosts running", 0.5)


if __name__ == "__main__":
    unittest.main()
