"""The X side of a test: find windows by title, read their geometry and hints, press keys, move, resize,
click, ask a window to close (WM_DELETE_WINDOW, as a window manager's close button does) and take screenshots."""
import ctypes
import re
import subprocess


class Display:
    def __init__(self, name, env):
        self.name = name
        self.env = dict(env, DISPLAY=name)

    def _run(self, *argv, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed: {result.stderr.strip()}")
        return result

    def windows_named(self, title):
        """Ids of the windows whose title is exactly `title`, mapped or not. GTK's client leader, an
        unmapped helper window that carries the application name as its title, is left out."""
        result = self._run("xdotool", "search", "--name", f"^{re.escape(title)}$", check=False)
        return [window for window in map(int, result.stdout.split()) if not self._is_client_leader(window)]

    def _is_client_leader(self, window):
        text = self._run("xprop", "-id", str(window), "WM_CLIENT_LEADER", check=False).stdout
        leader = re.search(r"window id # (0x[0-9a-f]+)", text)
        return bool(leader) and int(leader.group(1), 16) == window

    def window_named(self, title):
        found = self.windows_named(title)
        if len(found) > 1:
            raise AssertionError(f"{len(found)} windows are titled {title!r}")
        return found[0] if found else None

    def geometry(self, window):
        """x, y, width, height and whether the window is viewable; None once it is gone."""
        result = self._run("xwininfo", "-id", str(window), check=False)
        if result.returncode != 0:
            return None
        fields = dict(re.findall(r"^\s*([^:\n]+):\s*(.*)$", result.stdout, re.M))
        return {
            "x": int(fields["Absolute upper-left X"]),
            "y": int(fields["Absolute upper-left Y"]),
            "width": int(fields["Width"]),
            "height": int(fields["Height"]),
            "viewable": fields["Map State"] == "IsViewable",
        }

    def is_viewable(self, window):
        geometry = self.geometry(window)
        return bool(geometry and geometry["viewable"])

    def depth(self, window):
        """Bits per pixel of the window's visual: 32 for one with an alpha channel."""
        text = self._run("xwininfo", "-id", str(window)).stdout
        return int(re.search(r"Depth: (\d+)", text).group(1))

    def size_limits(self, window):
        """(minimum, maximum) size from WM_NORMAL_HINTS, each (width, height) or None."""
        text = self._run("xprop", "-id", str(window), "WM_NORMAL_HINTS").stdout
        limits = []
        for kind in ("minimum", "maximum"):
            found = re.search(rf"{kind} size: (\d+) by (\d+)", text)
            limits.append((int(found.group(1)), int(found.group(2))) if found else None)
        return tuple(limits)

    def atoms(self, window, prop):
        """The atom names of an ATOM-list property such as _NET_WM_STATE."""
        text = self._run("xprop", "-id", str(window), prop).stdout
        return set(re.findall(r"_[A-Z_]+", text.split("=", 1)[1])) if "=" in text else set()

    def cardinals(self, window, prop):
        text = self._run("xprop", "-id", str(window), prop).stdout
        return [int(v, 0) for v in re.findall(r"0x[0-9a-f]+|\d+", text.split("=", 1)[1])] if "=" in text else None

    def key(self, *keys):
        self._run("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, text):
        """Types text into the window that has the focus, one key press per character."""
        self._run("xdotool", "type", "--delay", "50", text)

    def click(self, x, y):
        """A left click at a point of the screen."""
        self._run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def keydown(self, *keys):
        self._run("xdotool", "keydown", *keys)

    def keyup(self, *keys):
        self._run("xdotool", "keyup", *keys)

    def set_key_repeat(self, delay_ms, per_second):
        self._run("xset", "r", "rate", str(delay_ms), str(per_second))

    def focused_toplevel(self):
        """The top-level window holding the keyboard focus (GTK focuses a child of its toplevel)."""
        window = int(self._run("xdotool", "getwindowfocus").stdout.split()[0])
        while True:
            tree = self._run("xwininfo", "-tree", "-id", str(window), check=False).stdout
            root = re.search(r"Root window id: (0x[0-9a-f]+)", tree)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
            if not root or not parent or parent.group(1) == root.group(1):
                return window
            window = int(parent.group(1), 16)

    def focus(self, window):
        self._run("xdotool", "windowfocus", "--sync", str(window))

    def move(self, window, x, y):
        self._run("xdotool", "windowmove", str(window), str(x), str(y))

    def resize(self, window, width, height):
        self._run("xdotool", "windowsize", str(window), str(width), str(height))

    def screenshot(self, path):
        self._run("import", "-window", "root", str(path))

    def window_screenshot(self, window, path):
        """The window's area as the screen shows it (what lies over it included)."""
        area = self.geometry(window)
        self._run("import", "-window", "root", "-crop", "{width}x{height}+{x}+{y}".format(**area), "+repage", str(path))

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW. xdotool's windowclose destroys the window instead, which is not a
        close request the program could refuse."""
        _send_delete_window(self.name.encode(), window)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_NO_EVENT_MASK = 0


def _send_delete_window(display_name, window):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name)
    if not display:
        raise RuntimeError(f"cannot open display {display_name.decode()}")
    try:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
        event.client.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, window, False, _NO_EVENT_MASK, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)
