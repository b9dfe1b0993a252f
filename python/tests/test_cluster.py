"""Sweeps on Dask clusters of worker processes, checked in a process group of
their own so that no worker outlives the test."""

import os
import sys
from pathlib import Path

import pytest

from cluster_harness import run_in_own_group

pytest.importorskip("distributed")
pytestmark = pytest.mark.skipif(not os.path.isdir("/proc/self"),
                                reason="needs /proc to see the workers")


def test_local_cluster_gives_the_same_bits_and_leaves_no_process():
    script = Path(__file__).with_name("cluster_sweep_check.py")
    status, out, err, leftover = run_in_own_group([sys.executable, str(script)])
    assert status == 0, err[-4000:]
    assert out.strip().endswith("same bits")
    assert not leftover, f"processes {leftover} outlived the cluster"


def test_a_worker_without_morvel_is_one_line(tmp_path):
    script = Path(__file__).with_name("cluster_missing_package_check.py")
    status, out, err, leftover = run_in_own_group([sys.executable, str(script)], cwd=tmp_path)
    assert status == 0, err[-4000:]
    assert out.strip().endswith("one line")
    assert not leftover, f"processes {leftover} outlived the cluster"
