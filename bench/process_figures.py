"""CPU time and proportional memory of processes, read from /proc, for the benchmarks."""


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat", "rb") as stat:
                fields = stat.read().rsplit(b")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total


def rollup_kb(pid, fields):
    """The sum of the named fields of the process's memory rollup, in KiB (0 once it has ended)."""
    total = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                name, _, rest = line.partition(":")
                if name in fields:
                    total += int(rest.split()[0])
    except OSError:
        pass
    return total


def pss_kb(pid):
    return rollup_kb(pid, ("Pss",))


def private_kb(pid):
    """Memory no other process shares: unlike PSS it does not fall as other programs map the same
    libraries, so it compares more steadily on a shared machine."""
    return rollup_kb(pid, ("Private_Clean", "Private_Dirty"))
