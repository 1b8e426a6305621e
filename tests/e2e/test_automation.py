"""Automation is for tests only: unless VANTREL_AUTOMATION is exactly "1", a driver that starts the
program gets no session, although the program itself comes up."""
import unittest

from harness.host import MAIN_TITLE, HostWorld
from harness.processes import kill_tree
from harness.webdriver import WebDriverError

# Start-up plus the time a driver is given to take the program over.
SESSION_WAIT_SECONDS = 8


class AutomationSwitch(unittest.TestCase):
    def test_a_driver_gets_no_session_without_the_switch(self):
        world = HostWorld(self)
        for value in ("", "true"):
            with self.subTest(value=value):
                driver_process, driver, _ = world.start_driver(VANTREL_AUTOMATION=value)
                try:
                    with self.assertRaises((WebDriverError, OSError)) as refused:
                        driver.new_session(world.session_capabilities(), timeout=SESSION_WAIT_SECONDS)
                    if isinstance(refused.exception, WebDriverError):
                        self.assertEqual(refused.exception.error, "session not created")
                    # The program did come up: the session was refused, not the start.
                    self.assertIsNotNone(world.program_below(driver_process.pid))
                    world.wait_window(MAIN_TITLE)
                finally:
                    kill_tree(driver_process)


if __name__ == "__main__":
    unittest.main()
