"""The logging facility of the running host: GLib's own records on standard output under the filter
variable, colour codes unless NO_COLOR is set, and a bad filter warned about on standard error."""
import re
import unittest

from harness.host import MAIN_TITLE, START_LINE, HostWorld
from harness.waiting import wait_until

COLOUR = re.compile(rb"\x1b\[[0-9;]*m")
GIO_DEBUG = re.compile(rb"debug(\x1b\[m)? GLib-GIO: ")


class LogFilter(unittest.TestCase):
    def test_filter_colour_and_warnings(self):
        world = HostWorld(self)
        cases = (
            # environment, GIO debug records expected, colour codes expected, warning on stderr
            ({}, False, False, None),
            ({"VANTREL_LOG": "debug"}, True, False, None),
            ({"VANTREL_LOG": "debug", "NO_COLOR": ""}, True, True, None),
            ({"VANTREL_LOG": "GLib-GIO=off,debug"}, False, False, None),
            ({"VANTREL_LOG": "warn,GLib-GIO=DEBUG"}, True, False, None),
            ({"VANTREL_LOG": "a=b=c"}, False, False, b'VANTREL_LOG "a=b=c"'),
        )
        for env, records, colour, warning in cases:
            with self.subTest(env=env):
                program = world.start(**env)
                try:
                    world.wait_window(MAIN_TITLE)
                    if records:
                        wait_until(lambda: GIO_DEBUG.search(program.stdout_bytes()), "GIO's debug records")
                    output = program.stdout_bytes()
                    self.assertTrue(output.startswith(START_LINE))
                    self.assertEqual(bool(GIO_DEBUG.search(output)), records, output[:400])
                    self.assertEqual(bool(COLOUR.search(output)), colour, output[:400])
                    errors = program.stderr_bytes().splitlines()
                    if warning is None:
                        self.assertFalse([line for line in errors if line.startswith(b"warning")], errors)
                    else:
                        self.assertEqual(len(errors), 1, errors)
                        self.assertIn(warning, errors[0])
                        # A filter that does not parse lets no record through at all.
                        self.assertEqual(output, START_LINE)
                finally:
                    program.kill()


if __name__ == "__main__":
    unittest.main()
