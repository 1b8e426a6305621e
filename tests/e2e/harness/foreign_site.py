"""A tiny web site of the test on 127.0.0.1 that records every request it gets: a foreign origin the
program's pages must never load."""
import http.server
import threading

_PAGE = b"""<!doctype html><title>foreign</title>
<script>
  window.foreignLoaded = true;
  try { window.vantrel && window.vantrel.invoke('greet', {name: 'foreign'}); } catch (e) {}
  try { parent.postMessage('foreign page ran', '*'); } catch (e) {}
</script>"""


class ForeignSite:
    def __init__(self, test):
        self.requests = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(_PAGE)))
                self.end_headers()
                self.wfile.write(_PAGE)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self._server.server_address[1]}"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()
        test.addCleanup(self._server.shutdown)

    def url(self, path):
        return self.origin + path
