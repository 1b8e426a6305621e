"""Uninstalling from the main page: uninstall_app runs the registered command through the command
processor and answers the leftover folders of the profile, which delete_leftovers then removes;
a path outside the profile's roots is refused."""
import shlex
import unittest

from harness.host import HostWorld
from harness.pages import invoke, is_main_page
from harness.profile import IDENTIFIER
from harness.waiting import wait_until


class Uninstall(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        root = self.world.profile.root
        self.local, self.roaming, self.user = root / "local", root / "roaming", root / "user"
        self.documents = self.user / "Documents"
        for folder in (self.local, self.roaming, self.documents):
            folder.mkdir(parents=True)
        self.world.env.update(LOCALAPPDATA=str(self.local), APPDATA=str(self.roaming), USERPROFILE=str(self.user))
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.session.wait_for_load()

    def log(self):
        path = self.local / IDENTIFIER / "logs" / "app.log"
        return path.read_text() if path.exists() else ""

    def test_uninstall_answers_the_leftovers_and_delete_removes_them(self):
        for folder in (self.local / "Mira Notes", self.roaming / "Acme" / "Mira", self.documents / "Mira",
                       self.world.profile.root / "Mira elsewhere"):
            folder.mkdir(parents=True)
        made_by_uninstaller = self.local / "Mira Cache"
        command = f"mkdir {shlex.quote(str(made_by_uninstaller))}; exit 3"
        outcome = invoke(self.session, "uninstall_app",
                         {"uninstallString": command, "appName": "Mira", "publisher": "Acme Inc"})
        self.assertIn("resolved", outcome)
        leftovers = outcome["resolved"]
        expected = [self.local / "Mira Cache", self.local / "Mira Notes", self.roaming / "Acme" / "Mira",
                    self.documents / "Mira"]
        self.assertEqual(sorted(leftovers), sorted(str(path) for path in expected))
        roots = [self.local, self.roaming, self.documents]
        order = [next(i for i, root in enumerate(roots) if path.startswith(str(root) + "/")) for path in leftovers]
        self.assertEqual(order, sorted(order), "roots in their order")

        elsewhere = str(self.world.profile.root / "Mira elsewhere")
        refusal = f"Path is not in a safe directory: {elsewhere}"
        outcome = invoke(self.session, "delete_leftovers", {"paths": leftovers + [elsewhere]})
        self.assertEqual(outcome, {"resolved": {"success": True, "error": refusal}})
        for path in expected:
            self.assertFalse(path.exists(), path)
        self.assertTrue((self.world.profile.root / "Mira elsewhere").is_dir())
        self.assertTrue(self.roaming.joinpath("Acme").is_dir())
        wait_until(lambda: f"] [WARNING] [delete_leftovers]: {refusal}\n" in self.log(), "the refusal in app.log")
        self.assertTrue(self.program.is_running())

    def test_a_blank_command_is_rejected_and_logged(self):
        outcome = invoke(self.session, "uninstall_app", {"uninstallString": "  ", "appName": "Mira"})
        self.assertEqual(outcome, {"rejected": "No uninstaller command specified."})
        wait_until(lambda: "] [ERROR] [uninstall_app]: No uninstaller command specified.\n" in self.log(),
                   "the failure in app.log")


if __name__ == "__main__":
    unittest.main()
