"""Reads a running WebKitGTK program's pages through the engine's remote inspector, without a driver:
a program started with WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:PORT lists its pages on that port, and
each page answers inspector commands over a WebSocket. Used by the benchmarks for the first paint of
the program and of the bare window they compare it with."""
import base64
import json
import os
import re
import socket
import struct
import urllib.request

# The page's timeline in milliseconds from its time origin, once it has painted and loaded.
TIMELINE = """JSON.stringify((() => {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  const navigation = performance.getEntriesByType("navigation")[0];
  return paint && navigation && navigation.loadEventEnd > 0 ? {
    origin: performance.timeOrigin, paint: paint.startTime, response: navigation.responseEnd,
    dom: navigation.domContentLoadedEventEnd, load: navigation.loadEventEnd,
  } : null;
})())"""


class _WebSocket:
    """Just enough of RFC 6455 for text messages to and from a local server."""

    def __init__(self, port, path, timeout=10.0):
        self._sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self._sock.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self._sock.recv(4096)
            if not chunk:
                raise ConnectionError("the inspector closed the connection")
            head += chunk
        head, self._buffer = head.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError(head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        size = len(data)
        if size < 126:
            header = bytes([0x81, 0x80 | size])
        elif size < 65536:
            header = bytes([0x81, 0x80 | 126]) + struct.pack(">H", size)
        else:
            header = bytes([0x81, 0x80 | 127]) + struct.pack(">Q", size)
        self._sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _take(self, size):
        while len(self._buffer) < size:
            chunk = self._sock.recv(65536)
            if not chunk:
                raise ConnectionError("the inspector closed the connection")
            self._buffer += chunk
        out, self._buffer = self._buffer[:size], self._buffer[size:]
        return out

    def receive(self):
        message = b""
        while True:
            first, second = self._take(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack(">H", self._take(2))[0]
            elif size == 127:
                size = struct.unpack(">Q", self._take(8))[0]
            message += self._take(size)
            if first & 0x80:
                return json.loads(message)

    def close(self):
        self._sock.close()


def pages(port):
    """[(url, socket path)] of the program's inspectable pages; [] while it does not listen yet."""
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=2) as response:
            listing = response.read().decode(errors="replace")
    except OSError:
        return []
    found = []
    for row in listing.split("<tr>")[1:]:
        url = re.search(r"class=\"targeturl\">([^<]*)<", row)
        path = re.search(r"(/socket/\d+/\d+/WebPage)", row)
        if url and path:
            found.append((url.group(1).replace("&amp;", "&"), path.group(1)))
    return found


class Page:
    """One inspector connection to a page, for any number of evaluations."""

    def __init__(self, port, path, timeout=60.0):
        self._ws = _WebSocket(port, path, timeout)
        self._target = None
        self._next_id = 0
        while self._target is None:
            message = self._ws.receive()
            if message.get("method") == "Target.targetCreated":
                self._target = message["params"]["targetInfo"]["targetId"]

    def evaluate(self, expression):
        """The value of a script expression in the page (its text when the expression gives text)."""
        self._next_id += 1
        inner = {"id": self._next_id, "method": "Runtime.evaluate",
                 "params": {"expression": expression, "returnByValue": True}}
        self._ws.send(json.dumps({"id": self._next_id, "method": "Target.sendMessageToTarget",
                                  "params": {"targetId": self._target, "message": json.dumps(inner)}}))
        while True:
            message = self._ws.receive()
            if message.get("method") == "Target.dispatchMessageFromTarget":
                answer = json.loads(message["params"]["message"])
                if answer.get("id") == self._next_id:
                    return answer.get("result", {}).get("result", {}).get("value")

    def timeline(self):
        """The page's timeline (see TIMELINE) once it has painted and loaded, else None."""
        text = self.evaluate(TIMELINE)
        return json.loads(text) if isinstance(text, str) else None

    def close(self):
        self._ws.close()
