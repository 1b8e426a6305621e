"""A throw-away user profile: home, data, config, cache, runtime and registry folders under one temp dir."""
import os
import shutil
import tempfile
from pathlib import Path

IDENTIFIER = "com.pellucor.vantrel"

# Variables of the test runner's own desktop that must not reach the program.
_DROPPED = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "SESSION_MANAGER",
            "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "VANTREL_AUTOMATION", "VANTREL_LOG")


class Profile:
    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="vantrel-e2e-"))
        self.home = self.root / "home"
        self.data = self.root / "data"
        self.config = self.root / "config"
        self.cache = self.root / "cache"
        self.runtime = self.root / "runtime"
        self.registry = self.root / "registry"
        for folder in (self.home, self.data, self.config, self.cache, self.runtime, self.registry):
            folder.mkdir(mode=0o700)

    @property
    def window_state_file(self):
        return self.config / IDENTIFIER / ".window-state.json"

    @property
    def log_file(self):
        return self.data / IDENTIFIER / "logs" / "app.log"

    @property
    def usage_file(self):
        return self.config / IDENTIFIER / "analytics.json"

    def environment(self, **extra):
        env = {key: value for key, value in os.environ.items() if key not in _DROPPED}
        env.update(
            HOME=str(self.home),
            XDG_DATA_HOME=str(self.data),
            XDG_CONFIG_HOME=str(self.config),
            XDG_CACHE_HOME=str(self.cache),
            XDG_RUNTIME_DIR=str(self.runtime),
            VANTREL_REGISTRY_DIR=str(self.registry),
            GDK_BACKEND="x11",
            GSETTINGS_BACKEND="memory",
            NO_AT_BRIDGE="1",
            NO_COLOR="1",
        )
        env.update({key: str(value) for key, value in extra.items()})
        return env

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
