"""Bounded polling: every wait in the suite ends by a condition or by its deadline, never by a long sleep."""
import time

DEFAULT_TIMEOUT = 20.0


class WaitTimeout(AssertionError):
    pass


def wait_until(probe, what, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Calls probe until it returns a truthy value and returns that value; fails naming `what`."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # a probe may fail while the program is still starting
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise WaitTimeout(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def wait_for_value(read, wanted, what, timeout=DEFAULT_TIMEOUT):
    """Calls read until it returns `wanted`; fails naming `what` and the value read last."""
    seen = []

    def probe():
        seen[:] = [read()]
        return seen[0] == wanted

    try:
        wait_until(probe, what, timeout)
    except WaitTimeout as timeout_error:
        raise WaitTimeout(f"{timeout_error}; last read: {seen[0] if seen else 'nothing'}") from None


def stays(probe, what, duration, interval=0.05):
    """Fails as soon as probe turns falsy within `duration` seconds."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not probe():
            raise AssertionError(f"{what} did not hold for {duration:.1f} s")
        time.sleep(interval)
