"""Many walls at once: a table in, a table of results out, on threads or a Dask cluster."""

from __future__ import annotations

import os
from concurrent.futures import ThreadPoolExecutor
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import pandas as pd

from . import _core
from .naming import add_degree_columns, is_radian, python_name
from .wall import InputError, Wall, example_wall

__all__ = ["sweep", "grid", "descriptions", "RESULT_COLUMNS", "VERDICT_COLUMNS", "WorkerImportError"]

# The figures the native sweep writes per row, by the package's names.
_NATIVE_COLUMNS: Sequence[str] = tuple(python_name(n) for n in _core.sweep_value_names)
#: The float32 figures of a sweep row (each angle followed by its twin in
#: degrees), then the text columns.
VALUE_COLUMNS: Sequence[str] = tuple(
    c for n in _NATIVE_COLUMNS for c in ((n, n + "_deg") if is_radian(n) else (n,)))
#: The verdicts of the stability checks: "pass", "fail" or "not checked";
#: empty for a wall without a Stability object or a rejected row. The first
#: three are the checks of the case the wall's kh names; ``verdict`` is the
#: wall's, the worse of its design cases; then each case's own
#: (``seismic_verdict`` "not checked" for a wall with kh = 0); then each
#: case's members in bending and shear ("not checked" without the allowables).
VERDICT_COLUMNS: Sequence[str] = ("overturning_verdict", "sliding_verdict", "bearing_verdict",
                                  "verdict", "ordinary_verdict", "seismic_verdict",
                                  "ordinary_members_verdict", "seismic_members_verdict")
_TEXT_COLUMNS: Sequence[str] = VERDICT_COLUMNS + ("warnings", "notes", "error")
RESULT_COLUMNS: Sequence[str] = VALUE_COLUMNS + _TEXT_COLUMNS

# Fields that set the height of the stem top: a grid that varies one of
# them and not StemHeight leaves StemHeight to the reader, which derives it.
_HEIGHT_FIELDS = ("WallHeight", "ToeEndThickness", "ToeHaunch")
_DERIVED = "morvel.derived"


class WorkerImportError(RuntimeError):
    """A Dask worker cannot import morvel: every worker needs the package installed."""

# Rows per native call: large enough that the Python work between calls is
# noise, small enough to spread the rows evenly over threads and to move the
# progress bar.
_CHUNK = 256
# Sweeps shorter than this show no progress bar unless asked to.
_PROGRESS_FROM = 5000


def _base_wall(base: Optional[Wall], walls: Any) -> Wall:
    """The wall the rows vary, with the fields the table leaves to the reader taken out."""
    attrs = getattr(walls, "attrs", {})
    if base is None:
        kept = attrs.get("morvel.base")
        base = kept if isinstance(kept, Wall) else example_wall()
    derived = {name: None for name in attrs.get(_DERIVED, ())}
    return base.replace(**derived) if derived else base


def _check_columns(walls: pd.DataFrame) -> None:
    unknown = [c for c in walls.columns if c not in Wall.field_names]
    if unknown:
        raise KeyError(f"columns that are not Wall fields: {', '.join(map(str, unknown))}")
    # Two columns of one field would each claim the field of every row.
    repeated = walls.columns[walls.columns.duplicated()]
    if len(repeated):
        error = InputError(f'column "{repeated[0]}" is given more than once')
        error.field = str(repeated[0])
        raise error


def _result_frame(values: np.ndarray, texts: Mapping[str, np.ndarray], index: pd.Index) -> pd.DataFrame:
    frame = add_degree_columns(pd.DataFrame(values, columns=list(_NATIVE_COLUMNS), index=index))
    for name, column in texts.items():
        frame[name] = column
    return frame


def _empty_result(index: pd.Index) -> pd.DataFrame:
    texts = {name: np.empty(0, dtype=object) for name in _TEXT_COLUMNS}
    return _result_frame(np.empty((0, len(_NATIVE_COLUMNS)), np.float32), texts, index[:0])


def _column_values(column: pd.Series) -> Tuple[np.ndarray, Optional[np.ndarray]]:
    """A column as the native sweep takes it, and where it holds no value
    (None when nowhere). Nullable columns (Int64, Float64, boolean, string)
    without NA become plain numpy arrays; with NA, and object columns with a
    cell that pandas counts as missing (None, NaN, NA, NaT), become objects
    with None in its place, a row the sweep rejects. A NaN in a float column
    is a value, which the reader rejects with its own message."""
    if isinstance(column.dtype, np.dtype):
        values = column.to_numpy()
        if values.dtype != object:
            return values, None
        missing = column.isna().to_numpy(bool)
    else:
        missing = column.isna().to_numpy(bool)
        numpy_dtype = getattr(column.dtype, "numpy_dtype", None)
        if not missing.any() and numpy_dtype is not None:
            return column.to_numpy(dtype=numpy_dtype), None
        values = column.astype(object).to_numpy()
    if not missing.any():
        return values, None
    values = values.copy()
    values[missing] = None
    return values, missing


def _plan(walls: pd.DataFrame, base: Wall) -> Tuple["_core.Sweep", Dict[int, str]]:
    """The native sweep of a table, and the rows it must reject before the
    reader sees them: row -> why. A field without a value comes first, then
    a cell that cannot become JSON text (a lone surrogate, a bar table too
    long), each the first of its row in column order."""
    columns = []
    rejected: Dict[int, str] = {}
    for name in walls.columns:
        values, na = _column_values(walls[name])
        columns.append((str(name), values))
        if na is not None:
            for row in np.flatnonzero(na):
                rejected.setdefault(int(row), missing_value_message(str(name)))
    job = _core.Sweep(base._members(), columns, len(walls))
    for row, message in job.rejected:
        rejected.setdefault(row, message)
    return job, rejected


def missing_value_message(field: str) -> str:
    return f'"{field}" has no value (NA)'


def _sweep_local(walls: pd.DataFrame, base: Wall, workers: int, progress: Optional[bool]) -> pd.DataFrame:
    rows = len(walls)
    job, rejected = _plan(walls, base)
    values = np.empty((rows, len(_NATIVE_COLUMNS)), np.float32)
    texts = {name: np.full(rows, "", dtype=object) for name in _TEXT_COLUMNS}
    texts["error"] = np.full(rows, None, dtype=object)
    chunks = [(start, min(start + _CHUNK, rows)) for start in range(0, rows, _CHUNK)]

    def run(chunk):
        return chunk, job.run(chunk[0], chunk[1], values)

    bar = _progress_bar(rows, progress)
    try:
        if workers <= 1 or len(chunks) <= 1:
            _collect(map(run, chunks), texts, bar)
        else:
            with ThreadPoolExecutor(max_workers=workers) as pool:
                _collect(pool.map(run, chunks), texts, bar)
    finally:
        if bar is not None:
            bar.close()
    # A rejected row ran with the base's value in place of its cell: its
    # figures and messages are not those of the row.
    for row, message in rejected.items():
        values[row] = np.nan
        for name in VERDICT_COLUMNS + ("warnings", "notes"):
            texts[name][row] = ""
        texts["error"][row] = message
    return _result_frame(values, texts, walls.index)


def _collect(outcomes: Iterable, texts: Mapping[str, np.ndarray], bar: Any) -> None:
    for (first, end), (errors, warnings, notes, verdicts) in outcomes:
        for name, messages in (("error", errors), ("warnings", warnings), ("notes", notes)):
            column = texts[name]
            for row, text in messages:
                column[row] = text
        for row, *row_verdicts in verdicts:
            for name, verdict in zip(VERDICT_COLUMNS, row_verdicts):
                texts[name][row] = verdict
        if bar is not None:
            bar.update(end - first)


def _progress_bar(total: int, progress: Optional[bool]) -> Any:
    if progress is False or (progress is None and total < _PROGRESS_FROM):
        return None
    from tqdm.auto import tqdm

    # disable=None: no bar when standard error is not a terminal, unless asked.
    return tqdm(total=total, unit="wall", disable=None if progress is None else False,
                smoothing=0.1)


def _sweep_partition(part: pd.DataFrame, base: Wall) -> pd.DataFrame:
    # One task of a Dask graph: the worker's own threads run other tasks.
    return _sweep_local(part, base, workers=1, progress=False)


def sweep(walls: Any, base: Optional[Wall] = None, *, workers: Optional[int] = None,
          client: Any = None, progress: Optional[bool] = None) -> Any:
    """Analyse one wall per row of a table.

    Each row is the ``base`` wall with the row's columns in place of its
    fields, checked and analysed exactly as :func:`morvel.analyse` (and
    ``morvel-wall``) would: the figures are bit for bit those of one-at-a-time
    calls, whatever the number of workers or machines.

    Parameters
    ----------
    walls : pandas.DataFrame or dask.dataframe.DataFrame
        Columns named after :class:`Wall` fields (e.g. ``FrictionAngle``,
        ``Slope``), each at most once; fields without a column take the base
        wall's value. A cell without a value never does: pandas' NA (in an
        ``Int64``, ``Float64``, ``boolean``, ``string`` or any other column)
        and, in an object column, None, NaN or NaT reject the row with the
        error ``"Field" has no value (NA)``; a NaN in a float column is
        rejected by the reader, as by :func:`morvel.analyse`. A cell that
        cannot become a description (text with a lone surrogate, a bar table
        of more rows than a bar number reaches) rejects its row with the
        message :func:`morvel.analyse` raises.
    base : Wall, optional
        The wall the rows vary; by default the one :func:`grid` kept with the
        table, else :func:`example_wall`.
    workers : int, optional
        Threads on this machine; by default one per available core. The
        analysis runs with the GIL released.
    client : dask.distributed.Client, optional
        Run on this Dask cluster instead: the rows are split into partitions
        that the cluster's workers analyse. Each worker needs ``morvel``
        installed (see the README).
    progress : bool, optional
        Show a tqdm progress bar; by default for long sweeps when standard
        error is a terminal.

    Returns
    -------
    pandas.DataFrame
        Indexed like ``walls``, one row per wall (:data:`RESULT_COLUMNS`).
        The figures are float32, NaN for a rejected row or a wall without a
        critical pair:

        - ``ph``, ``pv``, ``r``: kN/m, the horizontal (towards the wall),
          vertical (downward) and resultant thrust on the virtual back face,
          as :attr:`Analysis.ph` ...;
        - ``psi``, ``psi_deg``: rad and deg, the inclination of the thrust
          below the horizontal;
        - ``outer_angle``, ``inner_angle`` and their ``_deg`` twins: rad and
          deg, the critical slip planes from the horizontal;
        - ``stem_ce``, ``stem_cpt``, ``stem_cdc``, ``toe_ce`` ... ``heel_cdc``:
          the shear correction factors of each member
          (:attr:`Analysis.shear_factors`; NaN for a slab whose check
          section lies beyond its end);
        - ``sliding_factor`` (Fs), ``moment_ratio`` (Mr / Mo),
          ``eccentricity`` (m, e) and ``q1`` (kN/m², the checked ground
          pressure) of :attr:`Analysis.stability`, the case the wall's kh
          names, rounded to single precision; NaN without a Stability object
          or where the check has no number;
        - each design case's own (:attr:`Analysis.cases`):
          ``ordinary_ph`` (kN/m), ``ordinary_sliding_factor``,
          ``ordinary_moment_ratio``, ``ordinary_eccentricity`` (m),
          ``ordinary_q1`` (kN/m²), and the same five ``seismic_...``, NaN
          for a wall with kh = 0, which has no seismic case;
        - each case's largest stress ratios over the member sections
          (:attr:`Stability.members`): ``ordinary_concrete_stress_ratio``
          (σc/σca), ``ordinary_steel_stress_ratio`` (σs/σsa),
          ``ordinary_shear_stress_ratio`` (τ/τa at the stem base), and the
          same three ``seismic_...``; NaN without the member checks or
          where no section has that check.

        Then the verdicts (``"pass"``, ``"fail"``, ``"not checked"``; empty
        without a Stability object): ``overturning_verdict``,
        ``sliding_verdict``, ``bearing_verdict`` of the case the wall's kh
        names; ``verdict``, the wall's (:attr:`Analysis.verdict`, the worse
        of its cases); ``ordinary_verdict`` and ``seismic_verdict`` (``"not
        checked"`` for a wall with kh = 0); ``ordinary_members_verdict`` and
        ``seismic_members_verdict``, each case's members (``"not checked"``
        without ConcreteAllowableStress and SteelAllowableStress);
        ``warnings``, the codes of the design warnings joined by ";"
        (see :class:`DesignWarning`); ``notes``, the report's notes one per
        line; ``error``, the message that rejected the row (None when it was
        analysed). A bad row never stops the sweep. For a Dask DataFrame
        input the result is a Dask DataFrame with these columns, computed
        lazily.

    Raises
    ------
    KeyError
        A column that is not a :class:`Wall` field.
    InputError
        A column given more than once.
    WorkerImportError
        A worker of ``client`` cannot import morvel.

    Examples
    --------
    >>> import morvel
    >>> walls = morvel.grid(FrictionAngle=[28.0, 32.0], Cohesion=[0.0, 8.0])
    >>> results = morvel.sweep(walls)
    >>> print(results.ph.to_numpy())
    [216.07404 143.4212  182.10193 116.44552]
    """
    base_wall = _base_wall(base, walls)
    if _is_dask_dataframe(walls):
        _check_columns(walls._meta)
        return walls.map_partitions(_sweep_partition, base_wall,
                                    meta=_empty_result(walls._meta.index))
    if not isinstance(walls, pd.DataFrame):
        raise TypeError(f"walls must be a pandas or Dask DataFrame, got {type(walls).__name__}")
    _check_columns(walls)
    if client is not None:
        return _sweep_on_cluster(walls, base_wall, client, progress)
    if workers is None:
        workers = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    return _sweep_local(walls, base_wall, max(1, int(workers)), progress)


def _is_dask_dataframe(obj: Any) -> bool:
    module = type(obj).__module__
    if not module.startswith("dask"):
        return False
    import dask.dataframe as dd

    return isinstance(obj, dd.DataFrame)


def _sweep_on_cluster(walls: pd.DataFrame, base: Wall, client: Any, progress: Optional[bool]) -> pd.DataFrame:
    from distributed import as_completed

    if len(walls) == 0:
        return _empty_result(walls.index)
    _check_workers(client)
    # A few partitions per worker thread keeps every thread busy to the end.
    threads = max(1, sum(client.nthreads().values()))
    size = max(_CHUNK, -(-len(walls) // (4 * threads)))
    parts = [walls.iloc[i:i + size] for i in range(0, len(walls), size)]
    base_future = client.scatter(base, broadcast=True)
    futures = client.map(_sweep_partition, parts, base=base_future, pure=False)
    order = {f.key: i for i, f in enumerate(futures)}
    results: List[Optional[pd.DataFrame]] = [None] * len(futures)
    bar = _progress_bar(len(walls), progress)
    try:
        for future, part in as_completed(futures, with_results=True):
            results[order[future.key]] = part
            if bar is not None:
                bar.update(len(part))
    except ModuleNotFoundError as error:  # a worker that joined meanwhile
        if (error.name or "").split(".")[0] != "morvel":
            raise
        client.cancel(futures)
        raise WorkerImportError(_WORKER_WITHOUT_MORVEL.format("a Dask worker")) from None
    finally:
        if bar is not None:
            bar.close()
    return pd.concat(results)


_WORKER_WITHOUT_MORVEL = ("{} cannot import morvel: install the package on every worker "
                          "(see the morvel README)")


def _check_workers(client: Any) -> None:
    """Asks every worker whether it finds morvel, before any task would fail
    to unpickle there with a long remote traceback. The question is a
    function of the standard library, which every worker can unpickle."""
    import importlib.util

    found = client.run(importlib.util.find_spec, "morvel")
    missing = sorted(address for address, module in found.items() if module is None)
    if missing:
        raise WorkerImportError(_WORKER_WITHOUT_MORVEL.format(
            f"the Dask worker {missing[0]}" if len(missing) == 1
            else f"{len(missing)} Dask workers ({', '.join(missing)})"))


def _range_values(name: str, values: Any) -> np.ndarray:
    if isinstance(values, np.ndarray) and values.ndim == 1:
        return values
    items = list(values)
    array = np.asarray(items) if items else np.empty(0)
    if array.ndim != 1:
        # Values that are themselves sequences (bar tables): one object each.
        array = np.empty(len(items), dtype=object)
        for i, item in enumerate(items):
            array[i] = item
    return array


def grid(base: Optional[Wall] = None, **ranges: Union[Sequence[Any], np.ndarray]) -> pd.DataFrame:
    """The Cartesian product of parameter ranges, one row per combination.

    Parameters
    ----------
    base : Wall, optional
        The wall the ranges vary. It is kept with the table
        (``frame.attrs["morvel.base"]``), and :func:`sweep` uses it when
        called without a base of its own.
    **ranges
        ``Field=values`` for each field to vary, e.g.
        ``FrictionAngle=numpy.arange(25.0, 41.0)``. The first field varies slowest.

    Returns
    -------
    pandas.DataFrame
        One column per field given, ``len(values1) * len(values2) * ...`` rows.

    Notes
    -----
    The wall height is the footing (ToeEndThickness + ToeHaunch) plus the
    stem (StemHeight). A grid that varies WallHeight, ToeEndThickness or
    ToeHaunch but not StemHeight leaves StemHeight out of every row's
    description, and the reader derives it as WallHeight − ToeEndThickness −
    ToeHaunch; the base wall's StemHeight would not fit the other heights.
    The table records this (``frame.attrs["morvel.derived"]``), and
    :func:`sweep` and :func:`descriptions` follow it.

    Examples
    --------
    >>> import morvel
    >>> morvel.grid(FrictionAngle=[30.0, 35.0], SeismicCoefficient=[0.0, 0.1, 0.2]).shape
    (6, 2)
    """
    unknown = [name for name in ranges if name not in Wall.field_names]
    if unknown:
        raise KeyError(f"not Wall fields: {', '.join(unknown)}")
    values = [_range_values(name, v) for name, v in ranges.items()]
    # Index arrays of the product, first range slowest, each column keeping
    # its range's dtype.
    picks = np.indices([len(v) for v in values]).reshape(len(values), -1) if values else []
    frame = pd.DataFrame({name: v[p] for name, v, p in zip(ranges, values, picks)})
    if base is not None:
        frame.attrs["morvel.base"] = base
    return derive_stem_height(frame)


def derive_stem_height(walls: pd.DataFrame) -> pd.DataFrame:
    """Marks a table that varies the wall or footing height but not the stem
    height: its rows leave StemHeight to the reader (see :func:`grid`)."""
    if "StemHeight" not in walls.columns and any(h in walls.columns for h in _HEIGHT_FIELDS):
        walls.attrs[_DERIVED] = ("StemHeight",)
    return walls


def descriptions(walls: pd.DataFrame, base: Optional[Wall] = None) -> List[str]:
    """The JSON description each row of a table stands for.

    The base wall with the row's values in place (the same rules for ``base``
    and for fields the table leaves to the reader). :func:`sweep` hands the
    reader the row's cells rather than this text, with the same figures and
    messages, and reads a row from this text where a cell needs it (a JSON
    cell the reader refuses, a field left out). A cell without a value, or one that cannot
    become JSON text, for which :func:`sweep` rejects the row, shows the
    base's value. Saved to a file, ``morvel-wall`` reads it
    as the same wall, which helps to look into a rejected row.
    """
    _check_columns(walls)
    job, _ = _plan(walls, _base_wall(base, walls))
    return [job.description(row) for row in range(len(walls))]
