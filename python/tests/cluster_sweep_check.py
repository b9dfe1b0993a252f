"""Sweeps on a Dask LocalCluster of two worker processes against the local sweep.

Run by test_cluster.py in a process group of its own, so that the test can
bound the run and be sure that no worker outlives it. Prints "same bits" and
exits 0 when every check passes.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
import pandas as pd


def main():
    import dask.dataframe as dd
    from distributed import Client, LocalCluster

    import morvel
    from morvel.sweeps import VALUE_COLUMNS, VERDICT_COLUMNS

    walls = pd.read_csv(os.environ["MORVEL_VARIED_WALLS"], float_precision="round_trip")
    walls.loc[7, "WallHeight"] = -1.0     # rejected rows travel too
    walls.loc[8, "FrictionAngle"] = np.nan
    local = morvel.sweep(walls, workers=1)

    def same(results, where):
        assert results.index.equals(local.index), where
        assert list(results.columns) == list(local.columns), where
        values = list(VALUE_COLUMNS)
        a = results[values].to_numpy(np.float32).view(np.uint32)
        b = local[values].to_numpy(np.float32).view(np.uint32)
        assert (a == b).all(), where
        assert results.error.fillna("").tolist() == local.error.fillna("").tolist(), where
        assert results.warnings.tolist() == local.warnings.tolist(), where
        verdicts = list(VERDICT_COLUMNS)
        assert results[verdicts].to_numpy().tolist() == local[verdicts].to_numpy().tolist(), where

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None,
                      silence_logs=40) as cluster, Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        same(morvel.sweep(walls, client=client), "pandas table with a client")
        lazy = morvel.sweep(dd.from_pandas(walls, npartitions=3))
        same(lazy.compute(), "Dask DataFrame")

        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "walls.csv")
            walls.to_csv(table, index=False)
            outputs = []
            for extra in ([], ["--scheduler", cluster.scheduler_address]):
                out = os.path.join(folder, f"results{len(outputs)}.csv")
                subprocess.run([sys.executable, "-m", "morvel.sweep_command", table, "-o", out,
                                "--no-progress", *extra], check=True)
                with open(out, encoding="utf-8") as f:
                    outputs.append(f.read())
            assert outputs[0] == outputs[1], "morvel-sweep --scheduler"
    print("same bits")


if __name__ == "__main__":
    main()
