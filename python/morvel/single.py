"""Single-precision values shown as their shortest decimal.

The library computes in single precision. A float32 widened to a Python float
keeps its exact value but prints its binary tail (``0.20000000298023224``);
shown here is the shortest decimal that reads back as the same float32
(``0.2``), the text ``morvel-wall`` prints. numpy's str of a float32 is that
decimal, so there is one implementation of it.
"""

from __future__ import annotations

import numpy as np

__all__ = ["Single", "shortest_text"]


def shortest_text(value) -> str:
    """The shortest decimal that reads back as ``value`` rounded to float32."""
    return str(np.float32(value))


class Single(float):
    """A Python float holding a float32's exact value, shown by its shortest decimal.

    Arithmetic gives plain floats; only the text differs:
    ``repr(Single(numpy.float32(0.2)))`` is ``0.2``.
    """

    __slots__ = ()

    def __repr__(self) -> str:
        return shortest_text(self)

    __str__ = __repr__
