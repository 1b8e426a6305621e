"""What the host writes before anything else."""
import unittest

from harness.host import MAIN_TITLE, START_LINE, HostWorld
from harness.waiting import wait_until


class StartLine(unittest.TestCase):
    def test_start_line_is_the_first_output(self):
        world = HostWorld(self)
        program = world.start()
        output = wait_until(lambda: len(program.stdout_bytes()) >= len(START_LINE) and program.stdout_bytes(),
                            "the start line")
        self.assertEqual(output[:len(START_LINE)], START_LINE)
        world.wait_window(MAIN_TITLE)
        self.assertEqual(program.stdout_bytes().count(START_LINE), 1)


if __name__ == "__main__":
    unittest.main()
