"""The sweep on a Dask LocalCluster with two worker processes gives the local bits."""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest

pytest.importorskip("distributed")

# Starting two worker processes takes seconds and the whole check well under a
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


@pytest.mark.skipif(not os.path.isdir("/proc/self"), reason="needs /proc to see the workers")
def test_local_cluster_gives_the_same_bits_and_leaves_no_process():
    script = Path(__file__).with_name("cluster_sweep_check.py")
    child = subprocess.Popen([sys.executable, str(script)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, start_new_session=True)
    group = child.pid  # a session of its own: every process it starts is in this group
    try:
        out, err = child.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        os.killpg(group, signal.SIGKILL)
        out, err = child.communicate()
        pytest.fail(f"the cluster check took over {TIME_LIMIT} s\n{err[-4000:]}")
    finally:
        deadline = time.monotonic() + SHUTDOWN_GRACE
        while live_members(group) and time.monotonic() < deadline:
            time.sleep(0.2)
        leftover = live_members(group)
        if leftover:
            os.killpg(group, signal.SIGKILL)
    assert child.returncode == 0, err[-4000:]
    assert out.strip().endswith("same bits")
    assert not leftover, f"processes {leftover} outlived the cluster"
