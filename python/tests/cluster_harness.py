"""Runs a program that starts Dask processes in a process group of its own,
bounds its run and makes sure that none of its processes outlives it."""

import os
import signal
import subprocess
import time

# Starting worker processes takes seconds and a whole check well under a
# minute on two cores; the bound only keeps a hung cluster from stalling CI.
TIME_LIMIT = 300
# Workers finish shutting down a moment after the cluster closes.
SHUTDOWN_GRACE = 20


def live_members(group):
    """Processes of a process group that still run (zombies, which have
    exited and wait only to be reaped, do not count)."""
    live = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="ascii", errors="replace") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # exited meanwhile
        state, pgid = fields[0], int(fields[2])
        if pgid == group and state not in ("Z", "X"):
            live.append(int(entry))
    return live


def run_in_own_group(command, **popen):
    """(exit status, stdout, stderr, processes left over); the left-overs are killed."""
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             start_new_session=True, **popen)
    group = child.pid  # a session of its own: every process it starts is in this group
    try:
        out, err = child.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        os.killpg(group, signal.SIGKILL)
        out, err = child.communicate()
        err = f"the run took over {TIME_LIMIT} s\n{err}"
    deadline = time.monotonic() + SHUTDOWN_GRACE
    while live_members(group) and time.monotonic() < deadline:
        time.sleep(0.2)
    leftover = live_members(group)
    if leftover:
        os.killpg(group, signal.SIGKILL)
    return child.returncode, out, err, leftover
