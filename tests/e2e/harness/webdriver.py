"""A small W3C WebDriver client for WebKitWebDriver: sessions, windows and scripts."""
import json
import urllib.error
import urllib.request

from .waiting import wait_until


class WebDriverError(RuntimeError):
    def __init__(self, error, message):
        super().__init__(f"{error}: {message}")
        self.error = error


def _request(method, url, body=None, timeout=60):
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(url, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as response:
            return json.load(response)["value"]
    except urllib.error.HTTPError as failure:
        value = json.load(failure).get("value", {})
        raise WebDriverError(value.get("error", str(failure.code)), value.get("message", "")) from None


class Driver:
    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"

    def is_ready(self):
        try:
            return _request("GET", f"{self.base}/status", timeout=2).get("ready", False)
        except (OSError, WebDriverError, ValueError):
            return False

    def new_session(self, capabilities, timeout=60):
        value = _request("POST", f"{self.base}/session",
                         {"capabilities": {"alwaysMatch": capabilities}}, timeout=timeout)
        return Session(f"{self.base}/session/{value['sessionId']}")


class Session:
    def __init__(self, url):
        self.url = url

    def _call(self, method, path, body=None, timeout=60):
        return _request(method, f"{self.url}{path}", body, timeout)

    def execute(self, script, *args):
        return self._call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        """The script ends by calling its last argument with the result."""
        return self._call("POST", "/execute/async", {"script": script, "args": list(args)})

    def set_timeouts(self, **milliseconds):
        self._call("POST", "/timeouts", milliseconds)

    def window_handles(self):
        return self._call("GET", "/window/handles")

    def switch_to_window(self, handle):
        self._call("POST", "/window", {"handle": handle})

    def current_url(self):
        return self._call("GET", "/url")

    def switch_to_window_showing(self, predicate, what):
        """Switches to the first top-level window whose URL satisfies predicate."""
        def probe():
            for handle in self.window_handles():
                self.switch_to_window(handle)
                if predicate(self.current_url()):
                    return handle
            return None
        return wait_until(probe, what)

    def wait_for_load(self):
        wait_until(lambda: self.execute("return document.readyState") == "complete", "the page to load")

    def delete(self):
        try:
            self._call("DELETE", "", timeout=20)
        except (OSError, WebDriverError):
            pass
