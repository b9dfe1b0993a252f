"""A Dask worker that cannot import morvel, against morvel-sweep and sweep().

Run by test_cluster.py in a process group of its own. The scheduler runs
here; the worker is a process whose Python path lacks the package. Prints
"one line" and exits 0 when morvel-sweep says so in one line and sweep()
raises WorkerImportError.
"""

import os
import subprocess
import sys
import time


def main():
    from distributed import Client, LocalCluster

    import morvel

    here = os.path.dirname(os.path.abspath(morvel.__file__))
    package_parent = os.path.dirname(here)
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    with LocalCluster(n_workers=0, processes=True, dashboard_address=None,
                      silence_logs=50) as cluster, Client(cluster) as client:
        worker = subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_worker", cluster.scheduler_address,
             "--nworkers", "1", "--nthreads", "1", "--no-dashboard"],
            env=env, cwd="/", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            client.wait_for_workers(1, timeout=120)
            done = subprocess.run(
                [sys.executable, "-m", "morvel.sweep_command", "-", "-o", "-", "--no-progress",
                 "--scheduler", cluster.scheduler_address],
                input="FrictionAngle\n30\n32\n", capture_output=True, text=True, timeout=200,
                env={**os.environ, "PYTHONPATH": package_parent})
            assert done.returncode == 3, (done.returncode, done.stderr)
            lines = done.stderr.strip().splitlines()
            assert len(lines) == 1, done.stderr
            assert "cannot import morvel" in lines[0], lines
            assert done.stdout == ""
            try:
                morvel.sweep(morvel.grid(FrictionAngle=[30.0]), client=client)
            except morvel.WorkerImportError as error:
                assert "cannot import morvel" in str(error) and error.__cause__ is None
            else:
                raise AssertionError("sweep() ran on a worker without morvel")
        finally:
            worker.terminate()
            worker.wait(timeout=60)
    print("one line")


if __name__ == "__main__":
    main()
