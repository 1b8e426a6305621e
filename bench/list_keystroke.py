"""The main window's list in the product's engine: the built interface in a bare WebKitGTK window,
answered by a stand-in host from the generated catalogue of ui_filter_catalogue.mjs, and the time from
the keystroke that clears the search to the next painted frame."""
import json
import subprocess
import sys
import tempfile
import threading
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

import paint_probe

HERE = Path(__file__).resolve().parent

# Answers the three catalogue commands; sizes never come, so the list stays as loaded.
FAKE_HOST = """<script>
(() => {
  const apps = %s;
  window.vantrel = {
    invoke(cmd) {
      if (cmd === "get_installed_apps") return Promise.resolve(apps);
      if (cmd === "get_all_app_analytics") return Promise.resolve({});
      return new Promise(() => {});
    },
    listen() { return () => {}; },
  };
})();
</script>"""

# The page's own measure (bench/keystroke_rounds.js); the result is left on the page to be read.
MEASURE = "window.__keystrokes = null; (%s)(%d, %s).then((result) => { window.__keystrokes = result; }); 'started'"
ROUNDS_SCRIPT = (HERE / "keystroke_rounds.js").read_text()

NARROWING_QUERY = "visual studio"


def generated_catalogue(records):
    script = (f"import('{(HERE / 'ui_filter_catalogue.mjs').as_uri()}')"
              f".then((m) => process.stdout.write(JSON.stringify(m.generated_catalogue({records}))))")
    return subprocess.run(["node", "--input-type=module", "-e", script], check=True, capture_output=True, text=True).stdout


class _Quiet(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve_page(bundle, records):
    """Serves a copy of the built bundle whose page installs the stand-in host first; returns
    (server, its page's address, the folder to remove)."""
    folder = Path(tempfile.mkdtemp(prefix="vantrel-bench-list-"))
    subprocess.run(["cp", "-r", f"{bundle}/.", str(folder)], check=True)
    index = (folder / "index.html").read_text()
    (folder / "index.html").write_text(index.replace("<head>", "<head>" + FAKE_HOST % generated_catalogue(records), 1))
    server = ThreadingHTTPServer(("127.0.0.1", 0), partial(_Quiet, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/index.html", folder


def measure(page, wait_until, rounds=30):
    """Clearing keystrokes in the page (a paint_probe.Page): (ms to the next frame, ms until every
    card is on the page, cards shown after clearing)."""
    wait_until(lambda: page.evaluate('document.querySelectorAll(".app-card").length > 0'), "the cards", timeout=60)
    page.evaluate(MEASURE % (ROUNDS_SCRIPT, rounds, json.dumps(NARROWING_QUERY)))
    result = wait_until(lambda: json.loads(page.evaluate("JSON.stringify(window.__keystrokes)")),
                        "the keystrokes", timeout=300, interval=0.2)
    return result["times"], result["whole"], result["cards"]


if __name__ == "__main__":
    sys.exit("run through bench/speed_report.py")
