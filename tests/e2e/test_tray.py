"""The tray as a panel sees it: the item registers, its menu is Show then Quit, Show brings the main
window back, Quit ends the host with exit code 0."""
import unittest

from harness.host import LAUNCHER_TITLE, MAIN_TITLE, HostWorld
from harness.waiting import wait_until


class TrayMenu(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.display = self.world.display
        self.program = self.world.start()
        self.item = self.world.watcher.wait_for_item(self.program.pid)

    def test_menu_holds_show_above_quit_and_nothing_else(self):
        entries = wait_until(self.item.menu_entries, "the tray menu to be filled")
        self.assertEqual([(e.label, e.enabled, e.visible, e.type) for e in entries],
                         [("Show", True, True, "standard"), ("Quit", True, True, "standard")])

    def test_show_brings_the_closed_main_window_back_where_it_was(self):
        main = self.world.wait_window(MAIN_TITLE)
        before = self.display.geometry(main)
        self.display.request_close(main)
        self.world.wait_viewable(main, False)
        self.item.click("Show")
        self.world.wait_viewable(main, True)
        self.assertEqual(self.display.geometry(main), before)
        wait_until(lambda: self.display.focused_toplevel() == main, "the main window to have the focus")

    def test_quit_ends_the_host_with_exit_code_zero_whether_windows_are_shown_or_hidden(self):
        self.world.wait_window(LAUNCHER_TITLE)
        main = self.world.wait_window(MAIN_TITLE)
        self.display.request_close(main)
        self.world.wait_viewable(main, False)
        self.assertEqual(self.world.quit_from_tray(self.program), 0)


if __name__ == "__main__":
    unittest.main()
