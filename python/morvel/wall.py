"""The wall description: the fields, names and units of morvel-wall's JSON input."""

from __future__ import annotations

import dataclasses
import os
from dataclasses import dataclass, field
from typing import IO, Any, ClassVar, Dict, List, Optional, Union

from . import _core

__all__ = ["Wall", "example_wall", "InputError"]

InputError = _core.InputError
InputError.__module__ = "morvel"
InputError.__doc__ = """A wall description was rejected.

The message is the one ``morvel-wall`` prints after its own name: the field,
the value it holds and what was expected (for a file, prefixed with its
name). It derives from ``ValueError``.
"""


def _f(unit: str, meaning: str, **kwargs: Any) -> Any:
    return field(metadata={"unit": unit, "meaning": meaning}, **kwargs)


@dataclass(kw_only=True)
class Wall:
    """A cantilever retaining wall, as described to ``morvel-wall``.

    Field names and units are those of the JSON input (``morvel-wall
    --print-example``). Lengths are metres, covers, pitches and the section
    width millimetres, bar areas mm², FrictionAngle degrees, UnitWeight,
    Cohesion and Surcharge in ``ForceUnit`` per m³ or m². Nothing is checked
    when a Wall is made: :func:`morvel.analyse` checks every field exactly as
    ``morvel-wall`` does and raises :class:`morvel.InputError`.

    Every float becomes the nearest single-precision value when the wall is
    analysed, as the same decimal in a JSON file would. A float with a whole
    value serves an integer field (``StemBarNo=3.0``, as from a table column
    of floats), where a JSON file must write the integer ``3``.

    Examples
    --------
    >>> import morvel
    >>> wall = morvel.example_wall().replace(FrictionAngle=32.0, Cohesion=0.0)
    >>> wall.WallHeight
    6.0
    """

    Title: Optional[str] = _f("", "free text shown in the reports", default=None)
    ForceUnit: str = _f("", "label of the force unit", default="kN")
    Slope: bool = _f("", "the backfill rises in a slope from the wall top to a crest")
    WallHeight: float = _f("m", "top of the wall above the footing underside")
    ToeEndThickness: float = _f("m", "footing thickness at the toe end")
    ToeHaunch: float = _f("m", "rise of the footing from the toe end to the stem")
    StemHeight: float = _f("m", "height over which the stem back face carries its batter")
    HeelEndThickness: float = _f("m", "footing thickness at the heel end")
    StemBaseThickness: float = _f("m", "stem thickness at its base")
    HeelLength: float = _f("m", "foot of the stem back face to the heel end")
    ToeLength: float = _f("m", "length of the toe slab")
    BackBatter: float = _f("", "batter n of the stem back face, horizontal per unit height")
    SlopeHeight: float = _f("m", "height of the backfill slope from the wall top to its crest")
    SlopeGradient: float = _f("", "gradient 1 : n of the backfill slope")
    Surcharge: float = _f("F/m²", "surcharge q on the backfill surface")
    SurchargeOn: bool = _f("", "the surcharge also acts on the inner wedges and the stem search")
    FrictionAngle: float = _f("degrees", "internal friction angle φ of the soil")
    Cohesion: float = _f("F/m²", "cohesion c of the soil")
    UnitWeight: float = _f("F/m³", "unit weight γ of the soil")
    SeismicCoefficient: float = _f("", "horizontal seismic coefficient kh; 0 = ordinary case")
    BarTable: List[float] = _f("mm²", "area of one bar per row; bar numbers count rows from 0")
    StemBarNo: int = _f("", "BarTable row of the stem's tension bars")
    StemBarPitch: float = _f("mm", "spacing of the stem's tension bars")
    StemCover: float = _f("mm", "stem tension face to bar centroid")
    ToeBarNo: int = _f("", "BarTable row of the toe slab's bars")
    ToeBarPitch: float = _f("mm", "bar spacing in the toe slab")
    ToeCover: float = _f("mm", "toe slab tension face to bar centroid")
    HeelBarNo: int = _f("", "BarTable row of the heel slab's bars")
    HeelBarPitch: float = _f("mm", "bar spacing in the heel slab")
    HeelCover: float = _f("mm", "heel slab tension face to bar centroid")
    ToeShearSpan: float = _f("m", "shear span a of the toe slab")
    HeelShearSpan: float = _f("m", "base shear span of the heel slab")
    SectionWidth: int = _f("mm", "width b of the section strip")
    Count: Optional[int] = _f("", "trial angles per family; by default the wider trial range",
                              default=None)

    field_names: ClassVar[tuple]  # set below: every field, in description order

    @classmethod
    def from_json(cls, source: Union[str, bytes, "os.PathLike[str]", IO[Any]]) -> "Wall":
        """Read a wall description, checked as ``morvel-wall`` checks it.

        Parameters
        ----------
        source
            JSON text (a ``str`` or ``bytes`` whose first non-blank character
            is ``{``), a path to a JSON file, or an open file.

        Returns
        -------
        Wall
            The fields hold the values the library will see: every float is
            already the nearest single-precision value to its decimal text.

        Raises
        ------
        InputError
            With ``morvel-wall``'s message (a file's message starts with its name).
        OSError
            When the file cannot be read.
        """
        name = ""
        if hasattr(source, "read"):
            text = source.read()
            name = getattr(source, "name", "") or ""
        elif isinstance(source, (str, bytes)) and source.lstrip()[:1] in ("{", b"{"):
            text = source
        else:
            name = os.fspath(source)
            if isinstance(name, bytes):
                name = os.fsdecode(name)
            with open(name, "rb") as f:
                text = f.read()
        # The reader takes the bytes as a file holds them and checks the
        # encoding itself, as the command line does.
        data = text.encode("utf-8") if isinstance(text, str) else bytes(text)
        return cls(**_core.read_wall(data, str(name)))

    def replace(self, **changes: Any) -> "Wall":
        """A copy with some fields changed."""
        return dataclasses.replace(self, **changes)

    def to_dict(self) -> Dict[str, Any]:
        """The fields as a dict in description order; unset optional fields left out."""
        return {n: getattr(self, n) for n in self.field_names if getattr(self, n) is not None}

    def to_json(self) -> str:
        """The description as the JSON text that :func:`morvel.analyse` reads."""
        return _core.description_text(self._members())

    def _members(self) -> List[tuple]:
        return [(n, getattr(self, n)) for n in self.field_names]


Wall.field_names = tuple(f.name for f in dataclasses.fields(Wall))


def example_wall() -> Wall:
    """The bundled example wall of ``morvel-wall`` (``morvel-wall --print-example``).

    A 6 m wall with a 1 : 2 backfill slope in a cohesive soil.

    Examples
    --------
    >>> import morvel
    >>> print(morvel.analyse(morvel.example_wall()).ph)
    129.39984
    """
    return Wall.from_json(_core.bundled_example_text())
