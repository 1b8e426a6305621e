"""The bridge as a page uses it, driven through WebKitWebDriver: answers and rejections of
window.vantrel.invoke in both windows, and foreign pages kept out of every frame."""
import json
import re
import subprocess
import unittest

from harness.catalogue import write_catalogue
from harness.foreign_site import ForeignSite
from harness.host import LAUNCHER_TITLE, HostWorld
from harness.pages import invoke, is_launcher_page, is_main_page
from harness.waiting import stays, wait_until

OMITTED = object()


class BridgeCalls(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)

    def invoke(self, command, args=OMITTED):
        omit = args is OMITTED
        return invoke(self.session, command, None if omit else args, omit)

    def test_answers_and_rejections_in_both_windows(self):
        greeting = "Hello, Ada! "
        # An answer of more than 256 KiB, not all of it ASCII, after which the host trims its heap, comes back whole.
        long_name = "Zoë 東京 " * 25000
        cases = (
            # command, args, answer prefix or None, texts a rejection must name
            ("greet", {"name": "Ada"}, greeting, ()),
            ("greet", {"name": "Ada", "unread": [1, 2]}, greeting, ()),
            ("greet", {"name": "Zoë 東京"}, "Hello, Zoë 東京! ", ()),
            ("greet", {"name": long_name}, f"Hello, {long_name}! ", ()),
            ("Greet", {"name": "Ada"}, None, ("Greet",)),
            ("greet ", {"name": "Ada"}, None, ("greet ",)),
            ("no_such_command", {}, None, ("no_such_command",)),
            ("greet", {}, None, ("greet", "name")),
            ("greet", OMITTED, None, ("greet", "name")),
            ("greet", {"name": None}, None, ("greet", "name")),
            ("greet", {"name": 5}, None, ("greet", "name")),
            ("greet", {"name": ["Ada"]}, None, ("greet", "name")),
            ("greet", None, None, ("greet", "name")),
            ("greet", ["Ada"], None, ("greet", "name")),
        )
        for is_page in (is_main_page, is_launcher_page):
            self.session.switch_to_window_showing(is_page, is_page.__name__)
            self.session.wait_for_load()
            for command, args, answer, named in cases:
                with self.subTest(page=is_page.__name__, command=command, args=str(args)[:60]):
                    outcome = self.invoke(command, args)
                    if answer is not None:
                        self.assertIn("resolved", outcome)
                        self.assertTrue(outcome["resolved"].startswith(answer), outcome)
                        self.assertGreater(len(outcome["resolved"]), len(answer) + 5)
                    else:
                        self.assertIn("rejected", outcome)
                        for text in named:
                            self.assertIn(text, outcome["rejected"])
        self.assertTrue(self.program.is_running())

    def test_a_long_answer_is_fetched_once_from_the_hosts_scheme(self):
        script = """
const done = arguments[arguments.length - 1];
const fetched = [];
const original = window.fetch;
window.fetch = (address, ...rest) => { fetched.push(String(address)); return original(address, ...rest); };
window.vantrel.invoke("greet", {name: "Zoë ".repeat(100000)}).then(async (answer) => {
  window.fetch = original;
  const again = fetched.length ? (await fetch(fetched[0])).status : null;
  done({answer: answer.slice(0, 20), length: answer.length, fetched, again});
}, (error) => done({error: String(error)}));
"""
        outcome = self.session.execute_async(script)
        self.assertEqual(outcome["answer"], "Hello, Zoë Zoë Zoë Z", outcome)
        self.assertGreater(outcome["length"], 400000)
        self.assertEqual(len(outcome["fetched"]), 1, outcome)
        self.assertRegex(outcome["fetched"][0], r"^vantrel://app/answers/[0-9a-f]{32}$")
        self.assertEqual(outcome["again"], 404)
        # A short answer still comes in the reply itself.
        self.assertEqual(self.session.execute_async(script.replace("100000", "2"))["fetched"], [])

    def test_a_lone_surrogate_is_an_argument_error_of_the_key_that_holds_it(self):
        self.session.switch_to_window_showing(is_main_page, "the main page")
        # The strings are made in the page: a lone surrogate cannot travel through the driver's JSON.
        script = r"""
            const done = arguments[arguments.length - 1];
            const calls = [{name: '\ud800'}, {name: 'a', unread: '\udc00'}, {name: 'a\ud83d\ude00'}];
            Promise.all(calls.map(args => window.vantrel.invoke('greet', args)
                .then(value => ({resolved: value.slice(0, 12)}), error => ({rejected: error}))))
              .then(done);
        """
        self.assertEqual(self.session.execute_async(script), [
            {"rejected": "invalid args `name` for command `greet`: lone UTF-16 surrogate in the string, "
                         "expected Unicode text"},
            {"resolved": "Hello, a! Yo"},
            {"resolved": "Hello, a\U0001F600! "},
        ])

    def test_messages_beyond_the_limits_are_refused_by_name_and_the_host_goes_on(self):
        self.session.switch_to_window_showing(is_main_page, "the main page")
        # Posted straight to the message handler, as a page that skips the bridge script could.
        script = """
            const [kind, done] = [arguments[0], arguments[arguments.length - 1]];
            const message = kind === "deep"
              ? '{"cmd":"greet","args":{"name":"a","x":' + '['.repeat(48000) + ']'.repeat(48000) + '}}'
              : '{"cmd":"greet","args":{"name":"' + 'a'.repeat(100 * 1024 * 1024) + '"}}';
            window.webkit.messageHandlers.vantrel.postMessage(message)
              .then(text => done(JSON.parse(text)), error => done({thrown: String(error)}));
        """
        refused = "the call of command `greet` is refused: "
        cases = (
            ("deep", refused + "its arguments are nested more than 32 levels deep"),
            ("large", refused + "its message is longer than the 1048576 bytes accepted"),
        )
        for kind, rejection in cases:
            with self.subTest(kind=kind):
                self.assertEqual(self.session.execute_async(script, kind), {"ok": False, "error": rejection})
                self.assertTrue(self.program.is_running())
                self.assertTrue(self.invoke("greet", {"name": "after"})["resolved"].startswith("Hello, after! "))

    def test_write_log_from_a_page_lands_in_app_log(self):
        self.session.switch_to_window_showing(is_main_page, "the main page")
        line = "] [WARN] [e2e.page]: written from the page\n"
        self.assertEqual(self.invoke("write_log", {"level": "WARN", "location": "e2e.page",
                                                   "message": "written from the page"}), {"resolved": None})
        log = self.world.profile.log_file
        wait_until(lambda: line in log.read_text(), "the page's line in app.log")

    def test_hide_launcher_answers_null_and_hides_the_window(self):
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.session.switch_to_window_showing(is_launcher_page, "the launcher page")
        self.session.wait_for_load()
        for _ in range(2):  # the second call finds it hidden already
            self.assertEqual(self.invoke("hide_launcher", {}), {"resolved": None})
            self.world.wait_viewable(launcher, False)

    def test_hide_launcher_answers_null_once_the_launcher_is_closed(self):
        launcher = self.world.wait_window(LAUNCHER_TITLE)
        self.world.display.request_close(launcher)
        wait_until(lambda: self.world.display.window_named(LAUNCHER_TITLE) is None, "the launcher destroyed")
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.assertEqual(self.invoke("hide_launcher"), {"resolved": None})
        self.assertTrue(self.program.is_running())


# Calls invoke and hands back the answer as JSON text, as the page's own JSON.stringify writes it.
INVOKE_AS_TEXT = """
const [command, args, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
window.vantrel.invoke(command, args).then(value => done({resolved: JSON.stringify(value)}),
                                          error => done({rejected: String(error)}));
"""


class AnswersAsTheHostWroteThem(unittest.TestCase):
    """Every command that answers an object (or a list of them) reaches the page with the JSON text
    that the invoker prints for the same call: the same keys in the same order."""

    def setUp(self):
        self.world = HostWorld(self)
        profile = self.world.profile
        write_catalogue(profile, (
            ("AlphaNotes", {"DisplayName": "Alpha Notes", "Publisher": "Acme", "DisplayVersion": "1.2.3"},
             (("alpha.exe", 10),)),
            ("Zed", {"DisplayName": "Zed"}, ()),
        ))
        profile.usage_file.parent.mkdir(parents=True)
        profile.usage_file.write_text(json.dumps({
            "Zed": {"launch_count": 1, "last_launched": None, "total_playtime_secs": 0},
            "AlphaNotes": {"launch_count": 3, "last_launched": "2026-12-14T20:02:25+02:00", "total_playtime_secs": 120},
        }))
        # A folder opener that opens nothing, first on the search path of host and invoker alike.
        tools = profile.root / "bin"
        tools.mkdir()
        (tools / "xdg-open").write_text("#!/bin/sh\nexit 0\n")
        (tools / "xdg-open").chmod(0o755)
        self.world.env["PATH"] = f"{tools}:{self.world.env['PATH']}"
        self.invoker = self.world.binary.with_name("vantrel-invoke")
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.session.wait_for_load()

    def invoked(self, command, args):
        run = subprocess.run([str(self.invoker), command, json.dumps(args)], env=self.world.env,
                             cwd=self.world.profile.home, capture_output=True, timeout=60)
        if run.returncode == 0:
            return {"resolved": run.stdout.decode().removesuffix("\n")}
        return {"rejected": run.stderr.decode().removesuffix("\n")}

    def test_object_answers_keep_the_hosts_key_order(self):
        folder = str(self.world.profile.root / "installs" / "AlphaNotes")
        app = {"appKey": "AlphaNotes", "installLocation": folder, "appName": "Alpha Notes"}
        cases = (
            ("get_installed_apps", None),
            ("open_app_folder", {"installLocation": folder}),
            ("launch_app", dict(app, exePath=folder + "/missing.exe")),
            ("open_log_folder", None),
            ("get_system_diagnostics", None),
            ("get_app_analytics", {"appKey": "AlphaNotes"}),
            ("get_app_analytics", {"appKey": "Unknown"}),
            ("get_all_app_analytics", None),
            ("quit_app", app),
            ("force_quit_app", app),
            ("delete_leftovers", {"paths": []}),
        )
        # The memory still free changes from one call to the next.
        free_memory = re.compile(r"Available: [0-9.]+ GB")
        for command, args in cases:
            with self.subTest(command=command, args=args):
                expected = self.invoked(command, args)
                answer = self.session.execute_async(INVOKE_AS_TEXT, command, args)
                if command == "get_system_diagnostics":
                    expected, answer = ({key: free_memory.sub("Available", text) for key, text in outcome.items()}
                                        for outcome in (expected, answer))
                self.assertEqual(answer, expected)
        self.assertTrue(self.program.is_running())


class ForeignPages(unittest.TestCase):
    def setUp(self):
        self.world = HostWorld(self)
        self.site = ForeignSite(self)
        self.program, self.session = self.world.start_with_driver()
        self.addCleanup(self.session.delete)
        self.session.set_timeouts(script=20000)
        self.session.switch_to_window_showing(is_main_page, "the main page")
        self.session.wait_for_load()

    def test_a_foreign_frame_never_loads_and_never_reaches_the_host(self):
        # Three ways in: a frame of the foreign site, a data: frame posting straight to the message
        # handler, and a frame of our own that then navigates itself to the site. A frame of our own
        # page loads as a control, so the foreign ones had every chance to.
        outcome = self.session.execute_async("""
            const [site, done] = [arguments[0], arguments[arguments.length - 1]];
            window.foreignMessages = [];
            window.addEventListener("message", e => window.foreignMessages.push(String(e.data)));
            const raw = "<script>webkit.messageHandlers.vantrel.postMessage(JSON.stringify("
              + "{cmd: 'greet', args: {name: 'data'}})).then(r => parent.postMessage('answered ' "
              + "+ JSON.stringify(r), '*'), e => parent.postMessage('refused', '*'));<\\/script>";
            const frame = (src, onload) => {
              const element = document.createElement("iframe");
              element.src = src;
              if (onload) element.onload = () => onload(element);
              document.body.appendChild(element);
            };
            frame(site + "/frame");
            frame("data:text/html," + encodeURIComponent(raw));
            const wandered = new Promise(resolve => frame("index.html?view=wanderer", element => {
              element.onload = null;
              element.contentWindow.location.href = site + "/from-our-frame";
              resolve();
            }));
            const control = new Promise(resolve => frame("index.html?view=control",
              element => resolve(String(element.contentWindow.location.href))));
            Promise.all([control, wandered]).then(([href]) => done(href));
        """, self.site.origin)
        self.assertTrue(outcome.endswith("index.html?view=control"), outcome)
        stays(lambda: not self.site.requests, "no request to the foreign site", 1.5)
        self.assertEqual(self.session.execute("return window.foreignMessages"), [])

    def test_the_top_page_is_not_navigated_to_a_foreign_page(self):
        page = self.session.current_url()
        self.session.execute("window.sameDocument = true; location.href = arguments[0];",
                             self.site.url("/top"))
        stays(lambda: not self.site.requests, "no request to the foreign site", 1.5)
        self.assertEqual(self.session.current_url(), page)
        self.assertTrue(self.session.execute("return window.sameDocument === true"))
        self.assertEqual(self.invoke_greet(), "Hello, still here! ")

    def invoke_greet(self):
        outcome = invoke(self.session, "greet", {"name": "still here"})
        return outcome.get("resolved", "")[:len("Hello, still here! ")]


if __name__ == "__main__":
    unittest.main()
