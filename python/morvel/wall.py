"""The wall description: the fields, names and units of morvel-wall's JSON input."""

from __future__ import annotations

import contextlib
import dataclasses
import json
import os
import re
import textwrap
import types
from dataclasses import dataclass
from typing import IO, Any, ClassVar, Dict, Iterator, List, Mapping, Optional, Union

from . import _core
from .bounded_input import DESCRIPTION_LIMIT, InputTooLarge, read_bounded
from .single import Single

__all__ = ["Wall", "example_wall", "InputError"]

InputError = _core.InputError
InputError.__module__ = "morvel"
InputError.__doc__ = """A wall description was rejected.

The message is the one ``morvel-wall`` prints after its own name: the field,
the value it holds and what was expected (for a file, prefixed with its
name). It derives from ``ValueError``.

Attributes
----------
field : str or None
    The field the message names first, as it names it: a description
    field (``"WallHeight"``), an element of the bar table (``"BarTable[2]"``)
    or an unknown member (``"Bogus"``). None when the message names no field
    (malformed JSON, a section that has no thickness).
value : object or None
    The offending value as the description gives it (a Python value; for a
    JSON file, as ``json.loads`` reads it). None when not applicable: a
    missing field, or no field named.
"""
InputError.field = None
InputError.value = None

# A field as a message names it: "Name" or "BarTable[row]".
_NAMED_FIELD = re.compile(r'"([A-Za-z$][A-Za-z0-9]*)(?:\[(\d+)\])?"')

# Fields that the reader derives when the description leaves them out.
DERIVABLE = {"StemHeight": "WallHeight − ToeEndThickness − ToeHaunch"}


def _description_values(description: Union[Mapping[str, Any], bytes, str, None]) -> Mapping[str, Any]:
    if isinstance(description, Mapping):
        return description
    try:
        values = json.loads(description) if description is not None else None
    except (ValueError, UnicodeDecodeError):
        return {}
    return values if isinstance(values, dict) else {}


def _field_and_value(message: str, source: str, description) -> tuple:
    reason = message[len(source) + 2:] if source and message.startswith(source + ": ") else message
    named = _NAMED_FIELD.search(reason)
    if named is None:
        return None, None
    name, row = named.group(1), named.group(2)
    field = name if row is None else f"{name}[{row}]"
    if reason.startswith("missing "):
        return field, None
    value = _description_values(description).get(name)
    if row is not None:
        try:
            value = value[int(row)]
        except (TypeError, IndexError, KeyError):
            value = None
    return field, value


@contextlib.contextmanager
def raise_input_error(description: Union[Mapping[str, Any], bytes, str, None],
                      source: str = "") -> Iterator[None]:
    """Gives an InputError raised within its field and offending value,
    looked up in the description it was raised for."""
    try:
        yield
    except InputError as error:
        error.field, error.value = _field_and_value(str(error), source, description)
        raise


def _document_fields(cls: type) -> type:
    """Units, ranges and meanings of the fields from the reader's own table,
    into each field's metadata and the class docstring."""
    table = {f["name"]: f for f in _core.input_fields()}
    lines = ["", "    Fields", "    ------"]
    for f in dataclasses.fields(cls):
        entry = table[f.name]
        f.metadata = types.MappingProxyType(
            {k: entry[k] for k in ("unit", "range", "meaning", "kind", "required")})
        unit = f" [{entry['unit']}]" if entry["unit"] else ""
        accepted = f" Accepted: {entry['range']}." if entry["range"] else ""
        optional = "" if entry["required"] else " Optional."
        if f.name in DERIVABLE:
            optional = f" Optional: when left out, {DERIVABLE[f.name]}."
        lines.append(f"    {f.name}{unit}")
        lines.extend("        " + line for line in
                     textwrap.wrap(entry["meaning"] + accepted + optional, 76))
        for member in entry.get("members", ()):
            # Numbers (float) and switches (bool); the meaning states a default.
            unit = f" [{member['unit']}]" if member["unit"] else ""
            kind = "bool" if member["kind"] == "boolean" else "float"
            accepted = f" Accepted: {member['range']}." if member["range"] else ""
            required = " Required." if member["required"] else ""
            lines.append(f"        {f.name}.{member['name']} ({kind}){unit}")
            lines.extend("            " + line for line in
                         textwrap.wrap(member["meaning"] + accepted + required, 72))
    cls.__doc__ = (cls.__doc__ or "").rstrip() + "\n" + "\n".join(lines) + "\n"
    return cls


@_document_fields
@dataclass(kw_only=True)
class Wall:
    """A cantilever retaining wall, as described to ``morvel-wall``.

    Field names, units and accepted ranges are those of the JSON input
    (``morvel-wall --print-example``, ``--print-schema``): forces in kN,
    lengths in m, covers, pitches and the section width in mm, bar areas in
    mm², FrictionAngle in degrees. Nothing is checked when a Wall is made:
    :func:`morvel.analyse` checks every field exactly as ``morvel-wall`` does
    and raises :class:`morvel.InputError`. Each field's ``metadata`` holds
    its unit, range and meaning.

    Every float becomes the nearest single-precision value when the wall is
    analysed, as the same decimal in a JSON file would; a wall read by
    :meth:`from_json` or :func:`morvel.analyse` holds those values and shows
    each by its shortest decimal (``0.2``). A float with a whole
    value serves an integer field (``StemBarNo=3.0``, as from a table column
    of floats), where a JSON file must write the integer ``3``.

    Examples
    --------
    >>> import morvel
    >>> wall = morvel.example_wall().replace(FrictionAngle=32.0, Cohesion=0.0)
    >>> wall.WallHeight
    6.0
    """

    Title: Optional[str] = None
    Project: Optional[str] = None
    Engineer: Optional[str] = None
    Checker: Optional[str] = None
    Date: Optional[str] = None
    ForceUnit: str = "kN"
    Slope: bool
    WallHeight: float
    ToeEndThickness: float
    ToeHaunch: float
    StemHeight: Optional[float] = None
    HeelEndThickness: float
    StemBaseThickness: float
    HeelLength: float
    ToeLength: float
    BackBatter: float
    SlopeHeight: float
    SlopeGradient: float
    Surcharge: float
    SurchargeOn: bool
    FrictionAngle: float
    Cohesion: float
    UnitWeight: float
    StemBarNo: int
    StemBarPitch: float
    StemCover: float
    ToeBarNo: int
    ToeBarPitch: float
    ToeCover: float
    HeelBarNo: int
    HeelBarPitch: float
    HeelCover: float
    SeismicCoefficient: float
    BarTable: List[float]
    ToeShearSpan: float
    HeelShearSpan: float
    SectionWidth: int
    Count: Optional[int] = None
    Stability: Optional[Dict[str, Union[float, bool]]] = None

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
            With ``morvel-wall``'s message (a file's message starts with its
            name); also for a file larger than 16 MiB, which is read no further.
        OSError
            When the file cannot be read.
        """
        name = ""
        if hasattr(source, "read"):
            name = str(getattr(source, "name", "") or "")
            text = _read_description(source, name)
        elif isinstance(source, (str, bytes)) and source.lstrip()[:1] in ("{", b"{"):
            text = source
        else:
            name = os.fspath(source)
            if isinstance(name, bytes):
                name = os.fsdecode(name)
            with open(name, "rb") as f:
                text = _read_description(f, name)
        data = description_bytes(text)
        with raise_input_error(data, source=str(name)):
            return cls._from_read(_core.read_wall(data, str(name)))

    @classmethod
    def _from_read(cls, fields: Mapping[str, Any]) -> "Wall":
        """A wall of the values the reader read: floats are float32 values,
        kept exact and shown by their shortest decimal."""
        def shown(value: Any) -> Any:
            if isinstance(value, float):
                return Single(value)
            if isinstance(value, list):
                return [shown(v) for v in value]
            return value

        return cls(**{name: shown(value) for name, value in fields.items()})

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


def description_bytes(text: Union[str, bytes]) -> bytes:
    """Description text as the bytes the reader takes. The reader checks the
    encoding itself, as the command line does: a lone surrogate in a str,
    which UTF-8 has no form for, goes through as the bytes that would encode
    it and the reader rejects it where it stands, as in a file."""
    return text.encode("utf-8", "surrogatepass") if isinstance(text, str) else bytes(text)


def _read_description(stream: IO[Any], name: str) -> Union[str, bytes]:
    try:
        return read_bounded(stream, name or "stream", DESCRIPTION_LIMIT,
                            "a wall description (JSON)")
    except InputTooLarge as error:
        raise InputError(str(error)) from None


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
