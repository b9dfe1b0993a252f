"""morvel.raw: record dtypes against the C header, and the entry points called directly."""

import numpy as np
import pytest

import morvel
from morvel import _core, raw
from morvel.naming import python_name
from conftest import bits


@pytest.mark.parametrize("record", sorted(raw.DTYPES))
def test_dtypes_have_the_headers_offsets_and_sizes(record):
    size, offsets = _core.record_layouts()[record]
    dtype = raw.DTYPES[record]
    assert dtype.itemsize == size
    assert {name: dtype.fields[name][1] for name in dtype.names} == offsets
    # Every byte accounted for: the fields tile the record without gaps.
    assert sum(dtype.fields[name][0].itemsize for name in dtype.names) == size


@pytest.fixture(scope="module")
def example():
    return raw.records(morvel.example_wall()), morvel.analyse(morvel.example_wall())


def test_the_chain_called_directly_gives_the_analysis_bits(example):
    rec, a = example
    shape = np.zeros(1, raw.BACK_SHAPE)
    assert raw.HaimenKeijo(rec.wall, rec.slope_flag, shape) == -1
    assert all(bits(shape[0][k]) == bits(getattr(a.geometry, python_name(k))) for k in raw.BACK_SHAPE.names)

    n = a.geometry.count
    outer, inner = np.zeros(n, raw.WEDGE_RECORD), np.zeros(n, raw.WEDGE_RECORD)
    info = np.zeros(1, raw.INNER_WEDGE_INFO)
    assert raw.KusabiWeight(rec.wall, rec.slope_flag, n, shape, outer, inner, info) == 1
    for mine, frame in [(outer, a.outer_wedges), (inner, a.inner_wedges)]:
        for k in raw.WEDGE_RECORD.names:
            assert (bits(mine[k]) == bits(frame[python_name(k)])).all(), k

    first = int(a.pressures.index[0])
    scanned = len(a.pressures)
    pressures = np.zeros(scanned, raw.PRESSURE_RECORD)
    info[0]["StemThrust"] = a.critical.stem_thrust
    word = raw.Kaidoatu(rec.wall, outer[first:], inner[a.critical.inner_index:][:1], scanned,
                        -np.inf, pressures, info)
    assert np.int16(word & 0xFFFF) == a.critical.outer_index - first
    for k in raw.PRESSURE_RECORD.names:
        assert (bits(pressures[k]) == bits(a.pressures[python_name(k)])).all(), k

    factors = np.zeros(3, raw.MEMBER_FACTORS)
    assert raw.taHose(rec.wall, rec.bar_table, rec.shear_spans, rec.section_width, factors) == -1
    for k in raw.MEMBER_FACTORS.names:
        assert (bits(factors[k]) == bits(a.shear_factors[python_name(k)])).all(), k


def _bad_calls(rec):
    shape = np.zeros(1, raw.BACK_SHAPE)
    two = np.zeros(2, raw.WEDGE_RECORD)
    info = np.zeros(1, raw.INNER_WEDGE_INFO)
    far_bar = rec.wall.copy()
    far_bar["HeelBarNo"] = len(rec.bar_table)
    read_only = np.zeros(1, raw.BACK_SHAPE)
    read_only.flags.writeable = False
    return [
        ("wrong dtype", TypeError, lambda: raw.HaimenKeijo(np.zeros(1, raw.BACK_SHAPE), -1, shape)),
        ("not an array", TypeError, lambda: raw.HaimenKeijo(rec.wall[0], -1, shape)),
        ("read-only output", ValueError, lambda: raw.HaimenKeijo(rec.wall, -1, read_only)),
        ("short family", ValueError,
         lambda: raw.KusabiWeight(rec.wall, -1, 3, shape, two, np.zeros(3, raw.WEDGE_RECORD), info)),
        ("count beyond 16 bits reads its low word", ValueError,
         lambda: raw.KusabiWeight(rec.wall, -1, 0x10003, shape, two, two.copy(), info)),
        ("non-contiguous", TypeError,
         lambda: raw.Kaidoatu(rec.wall, np.zeros(4, raw.WEDGE_RECORD)[::2], two[:1], 2, 0.0,
                              np.zeros(2, raw.PRESSURE_RECORD), info)),
        ("short pressures", ValueError,
         lambda: raw.Kaidoatu(rec.wall, two, two[:1], 2, 0.0, np.zeros(1, raw.PRESSURE_RECORD), info)),
        ("bar outside the table", IndexError,
         lambda: raw.taHose(far_bar, rec.bar_table, rec.shear_spans, 1000, np.zeros(3, raw.MEMBER_FACTORS))),
        ("two factors", ValueError,
         lambda: raw.taHose(rec.wall, rec.bar_table, rec.shear_spans, 1000, np.zeros(2, raw.MEMBER_FACTORS))),
    ]


BAD_CALLS = [name for name, _, _ in _bad_calls(raw.records(morvel.example_wall()))]


@pytest.mark.parametrize("name", BAD_CALLS)
def test_calls_that_would_reach_outside_the_arrays_are_refused(example, name):
    error, call = next((e, c) for n, e, c in _bad_calls(example[0]) if n == name)
    with pytest.raises(error):
        call()


def test_a_negative_count_writes_nothing(example):
    rec, _ = example
    shape = np.zeros(1, raw.BACK_SHAPE)
    raw.HaimenKeijo(rec.wall, rec.slope_flag, shape)
    empty = np.zeros(0, raw.WEDGE_RECORD)
    info = np.zeros(1, raw.INNER_WEDGE_INFO)
    assert raw.KusabiWeight(rec.wall, rec.slope_flag, -5, shape, empty, empty.copy(), info) == 1
    assert bits(info[0]["StemThrust"]) == 0
