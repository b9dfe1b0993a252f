"""morvel: cantilever retaining walls with the MorvelDLL library, from Python.

The analysis is the one ``morvel-wall`` runs: the same reader and input
checks, the same drive of the library's earth-pressure chain and shear
corrections, the same reports, bit for bit.

- :class:`Wall`, :func:`example_wall`: a wall description (JSON input fields).
- :func:`analyse`: one wall, as an :class:`Analysis` (numpy and pandas results,
  ``to_json()``, ``plot()``).
- :func:`sweep`, :func:`grid`: many walls, on threads or a Dask cluster.
- :func:`size`: the least section that passes every check, as a :class:`Sizing`;
  :func:`design_table`: sized sections over a range of heights.
- :mod:`morvel.raw`: the four entry points on numpy structured arrays.

Examples
--------
>>> import morvel
>>> print(morvel.analyse(morvel.example_wall()).ph)
129.39984
"""

import sys as _sys

try:
    import numpy as _numpy  # noqa: F401
    import pandas as _pandas  # noqa: F401
except ImportError as _missing:
    raise ImportError(
        f"morvel needs numpy and pandas, and the interpreter {_sys.executable} has no "
        f"{_missing.name}. On Debian use /usr/bin/python3 (packages python3-numpy and "
        "python3-pandas), or a venv made from it with --system-site-packages; see the "
        "morvel README.") from None

from . import raw
from .analysis import (Analysis, CriticalPair, DesignCase, DesignWarning, Geometry, TrialRange,
                       analyse)
from .stability import (BearingPressure, Load, MemberLoad, Stability, StabilityCheck,
                        VariableSurcharge)
from .sizing import Sizing, design_table, size
from .sweeps import RESULT_COLUMNS, WorkerImportError, descriptions, grid, sweep
from .wall import InputError, Wall, example_wall

__version__ = "{}.{}.{}".format(*raw._core.library_version)

__all__ = [
    "Wall", "example_wall", "InputError", "analyse", "Analysis", "Geometry", "TrialRange",
    "CriticalPair", "DesignCase", "DesignWarning", "Stability", "StabilityCheck",
    "BearingPressure", "Load", "MemberLoad", "VariableSurcharge", "sweep", "grid", "descriptions",
    "RESULT_COLUMNS", "WorkerImportError", "raw", "size", "Sizing", "design_table", "__version__",
]
