"""A private X server for one test; -displayfd lets Xvfb pick a free display number itself."""
from .processes import spawn_reporting

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024


def start_xvfb(env):
    """Returns (process, display) once the server accepts clients."""
    process, number = spawn_reporting(
        ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
         "-nolisten", "tcp", "-noreset"], env, "Xvfb")
    return process, ":" + number
