"""Reading an input whole, up to a size that fits what it should hold."""

from __future__ import annotations

from typing import IO, Any, Union

#: A wall description is a few kilobytes: the cap, as morvel-wall's, keeps a
#: wrong input (a device that never ends, a disk image) from exhausting memory.
DESCRIPTION_LIMIT = 16 << 20
#: A table of walls holds about 150 bytes a row: room for a sweep of more
#: than a million walls, far below what would exhaust memory.
TABLE_LIMIT = 256 << 20


class InputTooLarge(ValueError):
    """An input longer than its cap: not what the program expects."""


def _size_text(limit: int) -> str:
    return f"{limit >> 30} GiB" if limit >= 1 << 30 else f"{limit >> 20} MiB"


def read_bounded(stream: IO[Any], name: str, limit: int, expected: str) -> Union[bytes, str]:
    """The whole of stream (bytes or text, as it yields them); InputTooLarge
    once it holds more than limit bytes or characters."""
    data = stream.read(limit + 1)
    if data is not None and len(data) > limit:
        raise InputTooLarge(f"input {name} is larger than {_size_text(limit)}; expected {expected}")
    return data
