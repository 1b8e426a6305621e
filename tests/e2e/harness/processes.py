"""Child processes of a test: each in its own session, and every descendant killed at the end.

The test process becomes a child subreaper, so processes whose parent died (the web engine's helpers
after the host, the host after the driver) are re-parented to it and can still be found and killed.
Should the test process itself be stopped (a CTest time-out), its direct children die with it.
"""
import atexit
import ctypes
import os
import select
import signal
import subprocess
import time

_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36
_libc = ctypes.CDLL(None, use_errno=True)
_guarded = False
_abort_hooks = []


def on_abort(hook):
    """Runs hook (a folder's removal) should the test process be stopped by a signal."""
    _abort_hooks.append(hook)


def become_subreaper():
    global _guarded
    if _guarded:
        return
    _guarded = True
    _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    atexit.register(kill_descendants)

    def on_signal(number, _frame):
        kill_descendants(timeout=2.0)
        for hook in _abort_hooks:
            hook()
        os._exit(128 + number)
    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def _children_map():
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    return children


def descendants(pid):
    """Every living descendant of pid, parents before children."""
    children = _children_map()
    found, queue = [], [pid]
    while queue:
        for child in children.get(queue.pop(0), []):
            found.append(child)
            queue.append(child)
    return found


def process_name(pid):
    """The file name of the process's program (comm is cut at 15 characters: "WebKitWebProces")."""
    try:
        return os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    except OSError:
        return None


_spawned = []


def spawn(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(), closed=(), ignored=()):
    """Starts argv in a session of its own; the descriptors in `closed` (0, 1, 2) are closed in it, as
    for a program started without a console, and the signals in `ignored` are ignored, as nohup or a
    shell's background job hands them on."""
    def prepare_child():
        _die_with_parent()
        for descriptor in closed:
            os.close(descriptor)
        for number in ignored:
            signal.signal(number, signal.SIG_IGN)
    process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr,
                               start_new_session=True, pass_fds=pass_fds, preexec_fn=prepare_child)
    _spawned.append(process)
    return process


def kill_tree(process, timeout=5.0):
    """Kills one started process and everything below it, and waits for it."""
    for pid in [process.pid] + descendants(process.pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    process.wait(timeout)
    _all_gone(process.pid, timeout)


def kill_descendants(timeout=5.0):
    """SIGTERM to every descendant of this process, SIGKILL to what is left after `timeout`."""
    me = os.getpid()
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for pid in reversed(descendants(me)):
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        if _all_gone(me, timeout):
            break
    for process in _spawned:
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            pass
        for pipe in (process.stdout, process.stderr):
            if pipe:
                pipe.close()
    _spawned.clear()


def _all_gone(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        _reap()
        if not _living(descendants(pid)):
            return True
        time.sleep(0.05)
    return False


def _living(pids):
    alive = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                state = stat.read().rsplit(b")", 1)[1].split()[0]
        except OSError:
            continue
        if state != b"Z":
            alive.append(pid)
    return alive


def _reap():
    """Reaps the orphans the subreaper inherited, and lets Popen reap its own children."""
    for process in _spawned:
        process.poll()
    own = {process.pid for process in _spawned}
    for pid in descendants(os.getpid()):
        if pid in own:
            continue
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            if fields[0] == b"Z":
                os.waitpid(pid, os.WNOHANG)
        except (OSError, ChildProcessError):
            pass


def spawn_reporting(argv, env, what, timeout=20.0):
    """Starts a server that writes one line (its display, its address) to the descriptor named by the
    placeholder "{fd}" in argv; returns (process, line)."""
    read_end, write_end = os.pipe()
    process = spawn([part.replace("{fd}", str(write_end)) for part in argv], env, pass_fds=(write_end,))
    os.close(write_end)
    try:
        text = b""
        deadline = time.monotonic() + timeout
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or process.poll() is not None:
                raise RuntimeError(f"{what} did not report in time")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if ready:
                chunk = os.read(read_end, 256)
                if not chunk:
                    raise RuntimeError(f"{what} closed its report pipe")
                text += chunk
    finally:
        os.close(read_end)
    return process, text.decode().strip()
