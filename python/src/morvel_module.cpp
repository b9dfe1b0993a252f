// morvel._core: the wall analysis of morvel-wall (reader, checks, chain,
// reports) and the four entry points, for the Python package. Everything here
// converts; the analysis itself is morvel_analysis's, reached through the
// same functions the command line calls. Native work runs with the GIL
// released: the library is reentrant and each call has its own records.
#include "description/bar_table_reader.hpp"
#include "description/bundled_example.hpp"
#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "output/output_file.hpp"
#include "sweep/sweep_rows.hpp"
#include "sweep/wall_run.hpp"

#include "reports/json_report.hpp"
#include "reports/calculation_sheet.hpp"
#include "reports/svg_drawing.hpp"
#include "reports/text_report.hpp"
#include "sizing_binding.hpp"

#include "MorvelDLL.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <optional>
#include <tuple>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;
using morvel_wall::DescriptionMember;
using morvel_wall::SweepColumn;
using morvel_wall::SweepPlan;
using morvel_wall::WallRun;

namespace {

// A rejected wall: becomes morvel.InputError.
struct WallInputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --- Python values to JSON text ---------------------------------------------

// The UTF-8 bytes of a Python string. A str may hold a lone surrogate
// (U+D800 to U+DFFF: "\ud800", or a file name's undecodable byte as
// os.fsdecode gives it), which has no UTF-8 form and so cannot reach the
// reader: the wall is rejected naming the field and where the surrogate
// stands. `what` says which part of the field holds the text.
std::string Utf8(py::handle text, const std::string& field, const char* what) {
    Py_ssize_t size = 0;
    const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (bytes != nullptr) return std::string(bytes, static_cast<std::size_t>(size));
    PyErr_Clear();
    const Py_ssize_t length = PyUnicode_GetLength(text.ptr());
    for (Py_ssize_t k = 0; k < length; ++k) {
        const Py_UCS4 c = PyUnicode_ReadChar(text.ptr(), k);
        if (c >= 0xD800 && c <= 0xDFFF) {
            char code[8];
            std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(c));
            throw WallInputError(morvel_wall::Quoted(field) + " holds " + what +
                                 " with a lone surrogate (U+" + code + " at character " +
                                 std::to_string(k) + "), which is not Unicode text");
        }
    }
    throw py::error_already_set();  // not a str at all: the caller checked that it is
}

// Python values as JSON: bool, int, float (numpy scalars included), str, or
// a sequence of those. Anything else is a TypeError naming the field. Made
// once per call that converts many values, so that numpy's types are looked
// up once.
//
// A list may hold lists, but no field of a wall nests deeper than one level:
// the walk stops at kMaxDepth and at a list that holds itself, with a
// ValueError, before the native stack runs out.
class JsonValues {
public:
    JsonValues() {
        const py::module_ numpy = py::module_::import("numpy");
        bool_ = numpy.attr("bool_");
        integer_ = numpy.attr("integer");
        floating_ = numpy.attr("floating");
        ndarray_ = numpy.attr("ndarray");
    }

    std::string Text(py::handle value, const std::string& field) const {
        std::string out;
        std::vector<PyObject*> open;  // the lists the walk is inside, outermost first
        Append(out, value, field, open);
        return out;
    }

private:
    static constexpr std::size_t kMaxDepth = 32;

    void Append(std::string& out, py::handle value, const std::string& field,
                std::vector<PyObject*>& open) const {
        if (py::isinstance<py::bool_>(value) || py::isinstance(value, bool_)) {
            morvel_wall::AppendJsonBoolean(out, py::cast<bool>(value));
        } else if (py::isinstance<py::int_>(value) || py::isinstance(value, integer_)) {
            // Python integers have no size limit; their decimal text goes
            // through as written and the reader says when it does not fit.
            out += py::str(py::int_(py::reinterpret_borrow<py::object>(value))).cast<std::string>();
        } else if (py::isinstance<py::float_>(value) || py::isinstance(value, floating_)) {
            morvel_wall::AppendJsonNumber(out, py::cast<double>(value));
        } else if (py::isinstance<py::str>(value)) {
            morvel_wall::AppendJsonString(out, Utf8(value, field, "text"));
        } else if (py::isinstance<py::dict>(value)) {
            AppendObject(out, value, field, open);
        } else if (py::isinstance<py::sequence>(value) || py::isinstance(value, ndarray_)) {
            if (open.empty() && field == "BarTable") CheckBarTableRows(value);
            AppendList(out, value, field, open);
        } else {
            throw py::type_error("field \"" + field + "\" cannot hold a value of type " +
                                 py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
        }
    }

    // A bar table longer than any bar number reaches is refused by its
    // length, as the reader would refuse it, before any row is converted:
    // a table of millions of rows would otherwise be written out and parsed
    // whole first.
    static void CheckBarTableRows(py::handle table) {
        const Py_ssize_t rows = PyObject_Length(table.ptr());
        if (rows < 0) {
            PyErr_Clear();  // no length (a 0-d array): the walk below says what it is
            return;
        }
        if (static_cast<std::size_t>(rows) > morvel_wall::kMaxBarTableRows) {
            throw WallInputError(morvel_wall::BarTableRowsMessage(static_cast<std::size_t>(rows)));
        }
    }

    // Lists and objects are containers: one that holds itself, or nesting
    // deeper than any field needs, is refused before it is walked.
    static void Enter(py::handle container, const char* kind, const std::string& field,
                      std::vector<PyObject*>& open) {
        if (std::find(open.begin(), open.end(), container.ptr()) != open.end()) {
            throw py::value_error("field \"" + field + "\" holds " + kind + " that contains itself");
        }
        if (open.size() == kMaxDepth) {
            throw py::value_error("field \"" + field + "\" holds lists nested more than " +
                                  std::to_string(kMaxDepth) + " deep");
        }
        open.push_back(container.ptr());
    }

    // An object field ("Stability"): its members as given.
    void AppendObject(std::string& out, py::handle object, const std::string& field,
                      std::vector<PyObject*>& open) const {
        Enter(object, "an object", field, open);
        out += '{';
        bool first = true;
        for (const auto& item : py::reinterpret_borrow<py::dict>(object)) {
            if (!first) out += ", ";
            const std::string key = Utf8(py::str(item.first), field, "a member name");
            morvel_wall::AppendJsonString(out, key);
            out += ": ";
            Append(out, item.second, field + "." + key, open);
            first = false;
        }
        out += '}';
        open.pop_back();
    }

    void AppendList(std::string& out, py::handle list, const std::string& field,
                    std::vector<PyObject*>& open) const {
        Enter(list, "a list", field, open);
        out += '[';
        bool first = true;
        for (py::handle item : py::iter(list)) {
            if (!first) out += ", ";
            Append(out, item, field, open);
            first = false;
        }
        out += ']';
        open.pop_back();
    }

    py::object bool_, integer_, floating_, ndarray_;
};

// (name, value) pairs; a value of None leaves the member out.
std::vector<DescriptionMember> Members(const std::vector<std::pair<std::string, py::object>>& pairs) {
    const JsonValues json;
    std::vector<DescriptionMember> members;
    for (const auto& [name, value] : pairs) {
        if (!value.is_none()) members.push_back({name, json.Text(value, name)});
    }
    return members;
}

// --- File names ----------------------------------------------------------------

// A file name that is not UTF-8 reaches Python as os.fsdecode gives it: each
// byte that does not decode becomes a lone surrogate (U+DC80 to U+DCFF).

// The name for messages: its UTF-8 text, with a byte that is not UTF-8
// shown as \xNN, as the reader shows bytes it cannot print.
std::string ShownName(const py::str& name) {
    Py_ssize_t size = 0;
    if (const char* bytes = PyUnicode_AsUTF8AndSize(name.ptr(), &size)) {
        return std::string(bytes, static_cast<std::size_t>(size));
    }
    PyErr_Clear();
    py::object raw = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(name.ptr(), "utf-8", "surrogateescape"));
    if (!raw) {  // a surrogate no byte stands for: shown as \udXXX
        PyErr_Clear();
        return name.attr("encode")("utf-8", "backslashreplace").cast<std::string>();
    }
    return raw.attr("decode")("utf-8", "backslashreplace").attr("encode")("utf-8").cast<std::string>();
}

// The bytes the file system knows a path by.
std::string PathBytes(py::handle path) {
    return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

// Raises a Python exception of this type whose message may hold a path's
// bytes that are not UTF-8, shown as \xNN.
[[noreturn]] void RaiseWithPath(PyObject* type, const std::string& message) {
    py::object text = py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(
        message.data(), static_cast<Py_ssize_t>(message.size()), "backslashreplace"));
    if (!text) throw py::error_already_set();
    PyErr_SetObject(type, text.ptr());
    throw py::error_already_set();
}

// --- Results ------------------------------------------------------------------

template <class Record>
py::bytes RecordBytes(const Record* records, std::size_t count) {
    return py::bytes(reinterpret_cast<const char*>(records), count * sizeof(Record));
}

// The wall as read: every field of the description, the floats as the
// single-precision values the library sees.
py::dict InputFields(const morvel_wall::WallInput& in) {
    py::dict d;
    if (!in.title.empty()) d["Title"] = in.title;
    if (!in.project.empty()) d["Project"] = in.project;
    if (!in.engineer.empty()) d["Engineer"] = in.engineer;
    if (!in.checker.empty()) d["Checker"] = in.checker;
    if (!in.date.empty()) d["Date"] = in.date;
    d["ForceUnit"] = in.forceUnit;
    d["Slope"] = in.slope;
    for (const morvel_wall::InputField& f : morvel_wall::WallFields()) {
        if (f.kind == morvel_wall::FieldKind::Flag) {
            d[f.name] = in.wall.*f.whole == -1;
        } else if (f.real != nullptr) {
            d[f.name] = static_cast<double>(in.wall.*f.real);
        } else {
            d[f.name] = static_cast<int>(in.wall.*f.whole);
        }
    }
    py::list bars;
    for (const BarRow& row : in.barTable) bars.append(static_cast<double>(row.BarArea));
    d["BarTable"] = bars;
    d["ToeShearSpan"] = static_cast<double>(in.shearSpans.ToeShearSpan);
    d["HeelShearSpan"] = static_cast<double>(in.shearSpans.HeelShearSpan);
    d["SectionWidth"] = static_cast<int>(in.sectionWidth);
    if (in.countGiven) d["Count"] = static_cast<int>(in.count);
    if (in.stabilityGiven) {
        // The values the checks use, defaults filled in, as doubles.
        py::dict stability;
        for (const morvel_wall::InputField& f : morvel_wall::StabilityFields()) {
            if (f.flag != nullptr) {
                stability[f.name] = in.stability.*f.flag;
            } else if (f.given == nullptr || in.stability.*f.given) {
                stability[f.name] = in.stability.*f.number;
            }
        }
        d["Stability"] = stability;
    }
    return d;
}

// A table of fields: what the package documents each field with. An
// object's members ("Stability") are numbers or booleans, each with its
// default where it has one (None where it has none).
py::list FieldTable(const std::vector<morvel_wall::InputField>& table) {
    py::list fields;
    for (const morvel_wall::InputField& f : table) {
        py::dict d;
        d["name"] = f.name;
        d["kind"] = morvel_wall::FieldKindName(f.kind);
        d["required"] = f.required;
        d["unit"] = f.unit;
        d["meaning"] = f.meaning;
        d["range"] = morvel_wall::HasRange(f.kind) ? py::object(py::str(morvel_wall::RangeText(f.range))) : py::none();
        if (f.members != nullptr) d["members"] = FieldTable(f.members());
        if (f.flag != nullptr) {
            d["default"] = py::bool_(f.defaultValue != 0);
        } else if (f.number != nullptr) {
            d["default"] = f.hasDefault ? py::object(py::float_(f.defaultValue)) : py::none();
        }
        fields.append(d);
    }
    return fields;
}

py::dict SectionDict(const morvel_wall::SectionValues& s) {
    py::dict d;
    d["thickness"] = static_cast<double>(s.thickness);
    d["effectiveDepth"] = static_cast<double>(s.depth);
    d["bars"] = s.bars;
    d["steelArea"] = static_cast<double>(s.steelArea);
    d["steelRatio"] = static_cast<double>(s.steelRatio);
    d["withinSlab"] = s.withinSlab;
    if (s.slab) {
        d["stemFaceDepth"] = static_cast<double>(s.stemFaceDepth);
        d["shearSpan"] = static_cast<double>(s.shearSpan);
        d["spanRatio"] = static_cast<double>(s.spanRatio);
    }
    return d;
}

// --- The stability checks ----------------------------------------------------

// A value the case may lack: None when it has none.
py::object OrNone(bool has, double value) { return has ? py::object(py::float_(value)) : py::none(); }

py::dict CheckDict(const morvel_wall::Check& c) {
    py::dict d;
    d["value"] = OrNone(c.hasValue, c.value);
    d["limit"] = c.limit;
    d["verdict"] = morvel_wall::VerdictKey(c.verdict);
    d["remark"] = c.remark;
    return d;
}

py::dict PressureDict(const morvel_wall::BearingPressure& p) {
    using morvel_wall::BearingShape;
    py::dict d;
    d["shape"] = p.shape == BearingShape::Trapezoid ? "trapezoid"
                 : p.shape == BearingShape::Triangle ? "triangle"
                                                     : "none";
    const bool bears = p.shape != BearingShape::None;
    d["qToe"] = OrNone(bears, p.qToe);
    d["qHeel"] = OrNone(bears, p.qHeel);
    d["q1"] = OrNone(bears, p.q1);
    d["q2"] = OrNone(bears, p.q2);
    d["contactFrom"] = OrNone(bears, p.contactFrom);
    d["contactTo"] = OrNone(bears, p.contactTo);
    return d;
}

// A row of the load table: (name, direction, force, arm, moment, resisting).
py::tuple LoadTuple(const morvel_wall::WallLoad& l) {
    return py::make_tuple(
        l.name, l.direction == morvel_wall::LoadDirection::Vertical ? "vertical" : "horizontal",
        l.force, l.arm, l.moment, l.resisting);
}

// The variable surcharge on the heel, kept out of the load table; None in a
// case where it resists or does not act.
py::object VariableSurchargeDict(const morvel_wall::VariableSurcharge& v) {
    if (!v.present) return py::none();
    py::dict d;
    d["load"] = LoadTuple(v.load);
    d["sumV"] = v.sums.vertical;
    d["resistingMoment"] = v.sums.resisting;
    d["resultantFromToe"] = OrNone(v.hasResultant, v.resultantFromToe);
    d["eccentricity"] = OrNone(v.hasResultant, v.eccentricity);
    d["bearingPressure"] = PressureDict(v.pressure);
    d["governsBearing"] = v.governsBearing;
    return d;
}

// A slab's shear check. A check section beyond the slab's end has no forces:
// they are None, as --json leaves them out.
py::dict SlabDict(const morvel_wall::SlabShear& s) {
    py::dict d = CheckDict(s.check);
    d["member"] = morvel_wall::MemberName(s.member);
    d["sectionFromToe"] = s.sectionFromToe;
    d["onSlab"] = s.onSlab;
    d["shear"] = OrNone(s.onSlab, s.shear);
    d["withSurcharge"] = s.onSlab && s.withSurcharge;
    return d;
}

// A member check (σc, σs or τ against its limit) as --json writes it: None
// where the section has no such check; value and limit None for a check
// not made, with its reason. Its value is the section's stress.
py::object MemberCheckDict(const morvel_wall::Check& c) {
    if (c.hasValue) return CheckDict(c);
    if (c.remark.empty()) return py::none();
    py::dict d;
    d["value"] = py::none();
    d["limit"] = py::none();
    d["verdict"] = morvel_wall::VerdictKey(c.verdict);
    d["remark"] = c.remark;
    return d;
}

// One member section by its --json keys; a number the section lacks is None
// where --json writes null, and absent where --json leaves the key out.
py::dict MemberSectionDict(const morvel_wall::MemberSection& m) {
    using morvel_wall::Member;
    const bool stem = m.member == Member::Stem;
    const bool loaded = !m.loads.empty();
    py::dict d;
    d["member"] = morvel_wall::MemberName(m.member);
    d["section"] = m.section;
    d[stem ? "depthBelowTop" : "sectionFromToe"] = m.position;
    py::list loads;
    for (const morvel_wall::MemberLoad& l : m.loads) {
        loads.append(py::make_tuple(l.name, l.force, OrNone(l.hasArm, l.arm), l.moment));
    }
    d["loads"] = loads;
    d["moment"] = OrNone(loaded, m.moment);
    d["shear"] = OrNone(loaded, m.shear);
    if (!stem) d["withSurcharge"] = m.withSurcharge;
    if (stem && loaded) {
        d["simpsonIntervals"] = m.intervals;
        d["simpsonChange"] = m.integrationChange;
    }
    d["thickness"] = m.thickness;
    d["effectiveDepth"] = m.depth;
    d["steelArea"] = m.steelArea;
    d["steelRatio"] = OrNone(m.hasStresses, m.steelRatio);
    d["k"] = OrNone(m.hasStresses, m.k);
    d["j"] = OrNone(m.hasStresses, m.j);
    d["concreteStress"] = OrNone(m.hasStresses, m.concreteStress);
    d["steelStress"] = OrNone(m.hasStresses, m.steelStress);
    d["shearStress"] = OrNone(loaded && m.depth > 0, m.shearStress);
    d["resistingMoment"] = OrNone(m.hasStresses, m.resistingMoment);
    d["requiredSteelArea"] = OrNone(m.hasStresses, m.requiredSteel);
    d["concrete"] = MemberCheckDict(m.concrete);
    d["steel"] = MemberCheckDict(m.steel);
    d["shearCheck"] = MemberCheckDict(m.shearCheck);
    d["verdict"] = morvel_wall::VerdictKey(m.verdict);
    d["remark"] = m.remark;
    return d;
}

// The stability checks by their JSON keys; None without a Stability object.
py::object StabilityDict(const morvel_wall::StabilityAnalysis& a) {
    if (!a.checked) return py::none();
    py::dict d;
    d["seismic"] = a.seismic;
    d["seismicCoefficient"] = a.seismicCoefficient;
    d["footingWidth"] = a.footingWidth;
    d["groundHeight"] = a.groundHeight;
    d["thrustHeight"] = a.thrustHeight;
    py::list parts;
    for (const morvel_wall::ThrustPart& p : a.thrustParts) {
        // The moment as the JSON report writes it: the part turns the wall
        // over the toe, so its moment about the toe end is negative.
        parts.append(py::make_tuple(p.name.empty() ? "whole" : p.name, p.force, p.heightRatio,
                                    p.height, -(p.force * p.height)));
    }
    d["thrustParts"] = parts;
    py::list loads;
    for (const morvel_wall::WallLoad& l : a.loads) loads.append(LoadTuple(l));
    d["loads"] = loads;
    d["sumV"] = a.sums.vertical;
    d["sumH"] = a.sums.horizontal;
    d["resistingMoment"] = a.sums.resisting;
    d["overturningMoment"] = a.sums.overturning;
    d["resultantFromToe"] = OrNone(a.hasResultant, a.resultantFromToe);
    d["eccentricity"] = OrNone(a.hasResultant, a.eccentricity);
    d["momentRatio"] = OrNone(a.hasMomentRatio, a.momentRatio);
    d["adhesionWidth"] = a.adhesionWidth;
    d["slidingResistance"] = a.slidingResistance;
    d["eccentricityLimit"] = a.eccentricityLimit;
    d["overturning"] = CheckDict(a.overturning);
    d["sliding"] = CheckDict(a.sliding);
    d["bearing"] = CheckDict(a.bearing);
    d["bearingPressure"] = PressureDict(a.pressure);
    d["variableSurcharge"] = VariableSurchargeDict(a.surcharge);
    py::list slabs;
    if (a.slabChecks) {
        for (const morvel_wall::SlabShear& s : a.slabs) slabs.append(SlabDict(s));
    }
    d["slabShear"] = slabs;
    // Without σca and σsa the members are not checked: None, as --json
    // writes null.
    if (a.memberChecks) {
        d["stressFactor"] = a.stressFactor;
        py::list members;
        for (const morvel_wall::MemberSection& m : a.members) members.append(MemberSectionDict(m));
        d["members"] = members;
    } else {
        d["stressFactor"] = py::none();
        d["members"] = py::none();
    }
    d["verdict"] = morvel_wall::VerdictKey(a.overall);
    return d;
}

// The design cases, ordinary first: each one's record values, critical pair
// (its PressureRecord as bytes) and checks.
py::list CasesList(const morvel_wall::WallAnalysis& a) {
    py::list cases;
    for (const morvel_wall::DesignCase& c : a.cases) {
        py::dict d;
        d["case"] = morvel_wall::DesignCaseKey(c.kind);
        d["seismicCoefficient"] = c.record.SeismicCoefficient;
        d["surcharge"] = c.record.Surcharge;
        d["asDescribed"] = c.asDescribed;
        d["outerIndex"] = c.criticalOuter;
        d["innerIndex"] = c.criticalInner;
        d["outerAngle"] = c.outerAngle;
        d["innerAngle"] = c.innerAngle;
        d["pressure"] = RecordBytes(&c.critical, 1);
        d["stability"] = StabilityDict(c.stability);
        cases.append(d);
    }
    return cases;
}

std::shared_ptr<WallRun> Run(const std::string& text, const py::str& sourceName) {
    const std::string source = ShownName(sourceName);
    auto run = std::make_shared<WallRun>();
    std::string error;
    bool ok = false;
    {
        py::gil_scoped_release release;
        ok = morvel_wall::RunWall(text, source, *run, error);
    }
    if (!ok) throw WallInputError(error);
    return run;
}

// --- Sweeps -------------------------------------------------------------------

// A plan with the column arrays it points into, kept alive with it, and the
// rows whose cells the reader could not be handed (text with a lone
// surrogate, a bar table too long), each with the message that rejects it.
// Such a cell runs as "no value"; the caller replaces that row's results.
struct SweepJob {
    SweepPlan plan;
    std::vector<py::array> arrays;
    std::vector<std::pair<std::size_t, std::string>> rejected;
};

std::shared_ptr<SweepJob> MakeSweep(const std::vector<std::pair<std::string, py::object>>& base,
                                    const std::vector<std::pair<std::string, py::object>>& columns,
                                    std::size_t rows) {
    auto job = std::make_shared<SweepJob>();
    job->plan.rows = rows;
    std::vector<DescriptionMember> baseMembers = Members(base);
    for (const auto& [name, values] : columns) {
        SweepColumn column;
        column.name = name;
        for (const DescriptionMember& m : baseMembers) {
            if (m.name == name) column.fallback = m.json;
        }
        const auto keep = [&, name = name](const py::array& a) {
            if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != rows) {
                throw py::value_error("column \"" + name + "\" must hold one value per row");
            }
            job->arrays.push_back(a);
            return a.data();
        };
        const char kind = py::isinstance<py::array>(values) ? py::array(values).dtype().kind() : 'O';
        if (kind == 'f') {
            // float32 columns widen exactly to double.
            const auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(values);
            column.kind = SweepColumn::Kind::Real;
            column.real = static_cast<const double*>(keep(a));
        } else if (kind == 'b') {
            const auto a = py::array_t<uint8_t, py::array::c_style>::ensure(
                py::array(values).attr("view")("uint8"));
            column.kind = SweepColumn::Kind::Boolean;
            column.boolean = static_cast<const uint8_t*>(keep(a));
        } else if (kind == 'i') {
            const auto a = py::array_t<int64_t, py::array::c_style | py::array::forcecast>::ensure(values);
            column.kind = SweepColumn::Kind::Whole;
            column.whole = static_cast<const int64_t*>(keep(a));
        } else {
            // Anything else (text, lists, unsigned or mixed objects): each
            // row as JSON now, while the GIL is held. None is a row the
            // caller rejects (a cell without a value) and runs as the base.
            column.kind = SweepColumn::Kind::Json;
            const JsonValues json;
            for (py::handle item : py::iter(values)) {
                std::string text;
                if (!item.is_none()) {
                    try {
                        text = json.Text(item, name);
                    } catch (const WallInputError& error) {
                        job->rejected.emplace_back(column.json.size(), error.what());
                    }
                }
                column.json.push_back(std::move(text));
            }
            if (column.json.size() != rows) {
                throw py::value_error("column \"" + name + "\" must hold one value per row");
            }
        }
        job->plan.columns.push_back(std::move(column));
    }
    for (DescriptionMember& m : baseMembers) {
        bool replaced = false;
        for (const SweepColumn& c : job->plan.columns) replaced = replaced || c.name == m.name;
        if (!replaced) job->plan.base.push_back(std::move(m));
    }
    return job;
}

py::tuple RunSweep(const SweepJob& job, std::size_t first, std::size_t end,
                   py::array_t<float, py::array::c_style> values) {
    if (first > end || end > job.plan.rows) throw py::index_error("rows outside the sweep");
    if (values.ndim() != 2 || static_cast<std::size_t>(values.shape(0)) != job.plan.rows ||
        values.shape(1) != morvel_wall::kSweepValueCount || !values.writeable()) {
        throw py::value_error("values must be a writeable float32 array of shape (rows, " +
                              std::to_string(morvel_wall::kSweepValueCount) + ")");
    }
    morvel_wall::SweepMessages messages;
    float* out = values.mutable_data();
    {
        py::gil_scoped_release release;
        morvel_wall::SweepRows(job.plan, first, end, out, messages);
    }
    const auto list = [](const std::vector<morvel_wall::RowMessage>& rows) {
        py::list l;
        for (const auto& m : rows) l.append(py::make_tuple(m.row, m.text));
        return l;
    };
    py::list verdicts;
    for (const auto& v : messages.verdicts) {
        using morvel_wall::VerdictKey;
        verdicts.append(py::make_tuple(v.row, VerdictKey(v.overturning), VerdictKey(v.sliding),
                                       VerdictKey(v.bearing), VerdictKey(v.overall),
                                       VerdictKey(v.ordinary), VerdictKey(v.seismic),
                                       VerdictKey(v.ordinaryMembers),
                                       VerdictKey(v.seismicMembers)));
    }
    return py::make_tuple(list(messages.errors), list(messages.warnings), list(messages.notes),
                          verdicts);
}

// --- Output files -----------------------------------------------------------

// The table of temporary files of the write in progress that asked for
// cleanup on signals. The module's one piece of writable global data: a
// signal handler can reach nothing else. Null outside such a write.
std::atomic<morvel_wall::PendingFiles*> g_signalPending{nullptr};

// The signals that end a run from outside, as morvel-wall handles them.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void RemovePendingFilesAndStop(int signal) {
    if (morvel_wall::PendingFiles* pending = g_signalPending.load()) pending->RemoveAll();
    // SA_RESETHAND put the default action back: raised again, the signal
    // ends the process once the handler returns, as it would have without
    // the handler (the parent sees the signal).
    ::raise(signal);
}

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the write's
// temporary files and end the process; the handlers it replaced (the
// interpreter's own) come back when it goes. A signal the process ignores
// (nohup) stays ignored. Only one write at a time can hold the handlers;
// another one running meanwhile goes uncovered.
class SignalCleanup {
public:
    explicit SignalCleanup(morvel_wall::PendingFiles& pending) {
        morvel_wall::PendingFiles* none = nullptr;
        if (!g_signalPending.compare_exchange_strong(none, &pending)) return;
        owner_ = true;
        struct sigaction action {};
        action.sa_handler = RemovePendingFilesAndStop;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        for (const int signal : kCleanupSignals) sigaddset(&action.sa_mask, signal);
        for (std::size_t k = 0; k < std::size(kCleanupSignals); ++k) {
            if (::sigaction(kCleanupSignals[k], nullptr, &old_[k]) != 0) continue;
            if (old_[k].sa_handler == SIG_IGN) continue;
            replaced_[k] = ::sigaction(kCleanupSignals[k], &action, nullptr) == 0;
        }
    }
    ~SignalCleanup() {
        if (!owner_) return;
        for (std::size_t k = 0; k < std::size(kCleanupSignals); ++k) {
            if (replaced_[k]) ::sigaction(kCleanupSignals[k], &old_[k], nullptr);
        }
        g_signalPending.store(nullptr);
    }
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

private:
    bool owner_ = false;
    struct sigaction old_[std::size(kCleanupSignals)] {};
    bool replaced_[std::size(kCleanupSignals)] {};
};

// The identity of the regular file open as descriptor fd, as (name, device,
// inode); None for anything else (a pipe, a terminal), which no output can
// replace.
py::object InputIdentity(int fd, const py::str& name) {
    morvel_wall::InputFile input;
    if (!morvel_wall::IdentifyInputDescriptor(fd, ShownName(name), input)) return py::none();
    return py::make_tuple(input.name, input.device, input.inode);
}

// One output: (path, text), or (name, text, descriptor) for a stream the
// process has open, written in place through the descriptor.
morvel_wall::OutputFile OutputFromTuple(const py::handle item) {
    const auto t = py::reinterpret_borrow<py::tuple>(item);
    if (t.size() != 2 && t.size() != 3) {
        throw py::type_error("an output is (path, text) or (name, text, descriptor)");
    }
    // A path is opened by its bytes; a stream's name only shows in messages.
    const bool stream = t.size() == 3;
    morvel_wall::OutputFile file{stream ? ShownName(t[0]) : PathBytes(t[0]),
                                 t[1].cast<std::string>()};
    if (stream) file.descriptor = t[2].cast<int>();
    return file;
}

// Writes the outputs as morvel-wall writes its own: all or none, links
// followed, modes kept, devices written in place, files replaced atomically.
// An output that is one of the inputs (as InputIdentity gave them) or
// another output is refused with a ValueError, anything the file system
// refused is an OSError; both carry the writer's message, which names the
// file. With remove_on_signals, a signal that ends the process while the
// files are written removes the temporary files first.
void WriteFiles(const std::vector<py::tuple>& outputs,
                const std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>>& inputs,
                bool removeOnSignals) {
    std::vector<morvel_wall::OutputFile> files;
    for (const py::tuple& output : outputs) files.push_back(OutputFromTuple(output));
    morvel_wall::OutputOptions options;
    for (const auto& [name, device, inode] : inputs) options.inputs.push_back({name, device, inode});
    morvel_wall::PendingFiles pending;
    std::string error;
    morvel_wall::OutputStatus status = morvel_wall::OutputStatus::Written;
    {
        py::gil_scoped_release release;
        std::optional<SignalCleanup> cleanup;
        if (removeOnSignals) {
            options.pending = &pending;
            cleanup.emplace(pending);
        }
        status = morvel_wall::WriteOutputs(files, error, options);
    }
    if (status == morvel_wall::OutputStatus::Written) return;
    RaiseWithPath(status == morvel_wall::OutputStatus::SameFile ? PyExc_ValueError : PyExc_OSError,
                  error);
}

// --- The entry points on raw records ----------------------------------------

// A record array: C-contiguous, of this record's size, at least `needed`
// records, writeable when the call writes it. Checked here because the
// library itself checks nothing and would read or write past a short array.
template <class Record>
Record* Records(py::array& a, const char* argument, py::ssize_t needed, bool written) {
    if (a.itemsize() != static_cast<py::ssize_t>(sizeof(Record)) ||
        !(a.flags() & py::array::c_style)) {
        throw py::type_error(std::string(argument) + " must be a C-contiguous array of " +
                             std::to_string(sizeof(Record)) + "-byte records");
    }
    if (a.size() < needed) {
        throw py::value_error(std::string(argument) + " holds " + std::to_string(a.size()) +
                              " records, the call needs " + std::to_string(needed));
    }
    if (written && !a.writeable()) throw py::value_error(std::string(argument) + " is read-only");
    return static_cast<Record*>(const_cast<void*>(a.data()));
}

// The low 16 bits of an argument word, as the library reads them.
int32_t Count16(int32_t word) {
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(word) & 0xFFFFu);
    return low >= 0x8000u ? static_cast<int32_t>(low) - 0x10000 : static_cast<int32_t>(low);
}

int32_t CallHaimenKeijo(py::array wall, int32_t slopeFlag, py::array shape) {
    const WallRecord* w = Records<WallRecord>(wall, "wall", 1, false);
    BackShape* s = Records<BackShape>(shape, "shape", 1, true);
    py::gil_scoped_release release;
    return HaimenKeijo(w, slopeFlag, s);
}

int32_t CallKusabiWeight(py::array wall, int32_t slopeFlag, int32_t count, py::array shape,
                         py::array outer, py::array inner, py::array info) {
    const py::ssize_t n = std::max(Count16(count), 0);
    const WallRecord* w = Records<WallRecord>(wall, "wall", 1, false);
    const BackShape* s = Records<BackShape>(shape, "shape", 1, false);
    WedgeRecord* o = Records<WedgeRecord>(outer, "outer_wedges", n, true);
    WedgeRecord* i = Records<WedgeRecord>(inner, "inner_wedges", n, true);
    InnerWedgeInfo* f = Records<InnerWedgeInfo>(info, "info", 1, true);
    py::gil_scoped_release release;
    return KusabiWeight(w, slopeFlag, count, s, o, i, f);
}

int32_t CallKaidoatu(py::array wall, py::array outer, py::array inner, int32_t count,
                     float startingMaximum, py::array pressures, py::array info) {
    const py::ssize_t n = std::max(Count16(count), 0);
    const WallRecord* w = Records<WallRecord>(wall, "wall", 1, false);
    const WedgeRecord* o = Records<WedgeRecord>(outer, "outer_wedges", n, false);
    const WedgeRecord* i = Records<WedgeRecord>(inner, "inner_wedge", 1, false);
    PressureRecord* p = Records<PressureRecord>(pressures, "pressures", n, true);
    InnerWedgeInfo* f = Records<InnerWedgeInfo>(info, "info", 1, true);
    py::gil_scoped_release release;
    return Kaidoatu(w, o, i, count, startingMaximum, p, f);
}

int32_t CallTaHose(py::array wall, py::array barTable, py::array shearSpans, int32_t sectionWidth,
                   py::array factors) {
    const WallRecord* w = Records<WallRecord>(wall, "wall", 1, false);
    // taHose reads the bar table at the three bar numbers: each must name a row.
    const BarRow* bars = Records<BarRow>(barTable, "bar_table", 1, false);
    for (const int16_t row : {w->StemBarNo, w->ToeBarNo, w->HeelBarNo}) {
        if (row < 0 || row >= barTable.size()) {
            throw py::index_error("bar number " + std::to_string(row) + " is outside bar_table (" +
                                  std::to_string(barTable.size()) + " rows)");
        }
    }
    const ShearSpanRecord* spans = Records<ShearSpanRecord>(shearSpans, "shear_spans", 1, false);
    MemberFactors* f = Records<MemberFactors>(factors, "factors", 3, true);
    py::gil_scoped_release release;
    return taHose(w, bars, spans, sectionWidth, f);
}

// Sizes and field offsets of the records as the C compiler lays them out, so
// that the package's numpy dtypes can be checked against the header.
py::dict RecordLayouts() {
    py::dict layouts;
    const auto add = [&](const char* name, std::size_t size,
                         std::vector<std::pair<const char*, std::size_t>> fields) {
        py::dict offsets;
        for (const auto& [field, offset] : fields) offsets[field] = offset;
        layouts[name] = py::make_tuple(size, offsets);
    };
#define MORVEL_FIELD(record, field) std::make_pair(#field, offsetof(record, field))
    add("WallRecord", sizeof(WallRecord),
        {MORVEL_FIELD(WallRecord, WallHeight), MORVEL_FIELD(WallRecord, HostBytes4),
         MORVEL_FIELD(WallRecord, ToeEndThickness), MORVEL_FIELD(WallRecord, ToeHaunch),
         MORVEL_FIELD(WallRecord, StemHeight), MORVEL_FIELD(WallRecord, HeelEndThickness),
         MORVEL_FIELD(WallRecord, HostBytes24), MORVEL_FIELD(WallRecord, StemBaseThickness),
         MORVEL_FIELD(WallRecord, HeelLength), MORVEL_FIELD(WallRecord, ToeLength),
         MORVEL_FIELD(WallRecord, HostBytes44), MORVEL_FIELD(WallRecord, BackBatter),
         MORVEL_FIELD(WallRecord, HostBytes52), MORVEL_FIELD(WallRecord, SlopeHeight),
         MORVEL_FIELD(WallRecord, SlopeGradient), MORVEL_FIELD(WallRecord, Surcharge),
         MORVEL_FIELD(WallRecord, HostBytes72), MORVEL_FIELD(WallRecord, FrictionAngle),
         MORVEL_FIELD(WallRecord, Cohesion), MORVEL_FIELD(WallRecord, UnitWeight),
         MORVEL_FIELD(WallRecord, HostBytes96), MORVEL_FIELD(WallRecord, StemBarNo),
         MORVEL_FIELD(WallRecord, HostBytes138), MORVEL_FIELD(WallRecord, StemBarPitch),
         MORVEL_FIELD(WallRecord, StemCover), MORVEL_FIELD(WallRecord, ToeBarNo),
         MORVEL_FIELD(WallRecord, HostBytes150), MORVEL_FIELD(WallRecord, ToeBarPitch),
         MORVEL_FIELD(WallRecord, ToeCover), MORVEL_FIELD(WallRecord, HeelBarNo),
         MORVEL_FIELD(WallRecord, HostBytes162), MORVEL_FIELD(WallRecord, HeelBarPitch),
         MORVEL_FIELD(WallRecord, HeelCover), MORVEL_FIELD(WallRecord, HostBytes172),
         MORVEL_FIELD(WallRecord, SeismicCoefficient), MORVEL_FIELD(WallRecord, HostBytes184),
         MORVEL_FIELD(WallRecord, SurchargeOn)});
    add("BackShape", sizeof(BackShape),
        {MORVEL_FIELD(BackShape, OuterFrom), MORVEL_FIELD(BackShape, OuterTo),
         MORVEL_FIELD(BackShape, InnerFrom), MORVEL_FIELD(BackShape, InnerTo),
         MORVEL_FIELD(BackShape, CrackDepth), MORVEL_FIELD(BackShape, CrestDistance),
         MORVEL_FIELD(BackShape, CrestAngle), MORVEL_FIELD(BackShape, SlopeRun),
         MORVEL_FIELD(BackShape, SeismicAngle), MORVEL_FIELD(BackShape, BackDistance),
         MORVEL_FIELD(BackShape, GroundHeight), MORVEL_FIELD(BackShape, SlopeRemainder)});
    add("WedgeRecord", sizeof(WedgeRecord),
        {MORVEL_FIELD(WedgeRecord, Angle), MORVEL_FIELD(WedgeRecord, Weight),
         MORVEL_FIELD(WedgeRecord, Run), MORVEL_FIELD(WedgeRecord, SlipLength)});
    add("InnerWedgeInfo", sizeof(InnerWedgeInfo),
        {MORVEL_FIELD(InnerWedgeInfo, Angle), MORVEL_FIELD(InnerWedgeInfo, Run),
         MORVEL_FIELD(InnerWedgeInfo, SlipLength), MORVEL_FIELD(InnerWedgeInfo, Weight),
         MORVEL_FIELD(InnerWedgeInfo, StemThrust)});
    add("PressureRecord", sizeof(PressureRecord),
        {MORVEL_FIELD(PressureRecord, Angle), MORVEL_FIELD(PressureRecord, Run),
         MORVEL_FIELD(PressureRecord, SlipLength), MORVEL_FIELD(PressureRecord, TotalWeight),
         MORVEL_FIELD(PressureRecord, OuterWeight), MORVEL_FIELD(PressureRecord, OuterReaction),
         MORVEL_FIELD(PressureRecord, InnerReaction), MORVEL_FIELD(PressureRecord, ThrustAngle),
         MORVEL_FIELD(PressureRecord, ResultantThrust),
         MORVEL_FIELD(PressureRecord, HorizontalThrust),
         MORVEL_FIELD(PressureRecord, VerticalThrust)});
    add("BarRow", sizeof(BarRow),
        {MORVEL_FIELD(BarRow, HostBytes0), MORVEL_FIELD(BarRow, BarArea),
         MORVEL_FIELD(BarRow, HostBytes16)});
    add("ShearSpanRecord", sizeof(ShearSpanRecord),
        {MORVEL_FIELD(ShearSpanRecord, HostBytes0), MORVEL_FIELD(ShearSpanRecord, ToeShearSpan),
         MORVEL_FIELD(ShearSpanRecord, HostBytes8), MORVEL_FIELD(ShearSpanRecord, HeelShearSpan)});
    add("MemberFactors", sizeof(MemberFactors),
        {MORVEL_FIELD(MemberFactors, Ce), MORVEL_FIELD(MemberFactors, Cpt),
         MORVEL_FIELD(MemberFactors, FixedFactor), MORVEL_FIELD(MemberFactors, Cdc)});
#undef MORVEL_FIELD
    return layouts;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "Native part of morvel: morvel-wall's wall analysis and the MorvelDLL entry points.";
    py::register_exception<WallInputError>(m, "InputError", PyExc_ValueError);
    BindSizing(m);

    m.attr("library_version") = py::make_tuple(MORVEL_VERSION_MAJOR, MORVEL_VERSION_MINOR,
                                               MORVEL_VERSION_PATCH);
    m.def("bundled_example_text", [] { return std::string(morvel_wall::BundledExampleText()); },
          "The bundled example wall description (JSON text).");
    m.def("input_fields", [] { return FieldTable(morvel_wall::InputFields()); },
          "Every field of a wall description in documented order: name, kind, required, unit, "
          "accepted range (in words) and meaning; an object's members under \"members\", each "
          "with its default.");
    m.def("description_text",
          [](const std::vector<std::pair<std::string, py::object>>& members) {
              return morvel_wall::DescriptionText(Members(members));
          },
          "JSON text of a wall description from (name, value) pairs; None leaves a member out.");
    m.def("read_wall",
          [](const std::string& text, const py::str& sourceName) {
              const std::string source = ShownName(sourceName);
              morvel_wall::WallInput input;
              std::string error;
              bool ok = false;
              {
                  py::gil_scoped_release release;
                  ok = morvel_wall::ReadWall(text, source, input, error);
              }
              if (!ok) throw WallInputError(error);
              return InputFields(input);
          },
          py::arg("text"), py::arg("source") = "",
          "Reads and checks a wall description; its fields as the library sees them.");

    m.def("json_error",
          [](const std::string& text) -> std::optional<std::string> {
              morvel_wall::JsonValue root;
              std::string error;
              if (morvel_wall::ParseJsonDocument(text, root, error)) return std::nullopt;
              return error;
          },
          py::arg("text"),
          "Why the reader's JSON parser refuses text (a repeated key, bad syntax), or None "
          "when it reads it.");

    m.def("read_wall_records",
          [](const std::string& text) {
              morvel_wall::WallInput in;
              std::string error;
              if (!morvel_wall::ReadWall(text, "", in, error)) throw WallInputError(error);
              return py::make_tuple(RecordBytes(&in.wall, 1), morvel_wall::FlagWord(in.slope),
                                    RecordBytes(in.barTable.data(), in.barTable.size()),
                                    RecordBytes(&in.shearSpans, 1), in.sectionWidth);
          },
          py::arg("text"),
          "The records a host passes for a checked wall description: (WallRecord, slope flag, "
          "BarRow table, ShearSpanRecord, section width).");

    py::class_<WallRun, std::shared_ptr<WallRun>>(m, "WallRun")
        .def_property_readonly("input_fields", [](const WallRun& r) { return InputFields(r.input); })
        .def_property_readonly("back_shape", [](const WallRun& r) { return RecordBytes(&r.analysis.shape, 1); })
        .def_property_readonly("one_degree", [](const WallRun& r) { return r.analysis.oneDegree; })
        .def_property_readonly("outer_range", [](const WallRun& r) {
            const auto& t = r.analysis.outerRange;
            return py::make_tuple(t.fromDegrees, t.toDegrees, t.angles);
        })
        .def_property_readonly("inner_range", [](const WallRun& r) {
            const auto& t = r.analysis.innerRange;
            return py::make_tuple(t.fromDegrees, t.toDegrees, t.angles);
        })
        .def_property_readonly("stem_crack_angle", [](const WallRun& r) { return r.analysis.stemCrackAngle; })
        .def_property_readonly("count", [](const WallRun& r) { return r.analysis.count; })
        .def_property_readonly("outer_wedges", [](const WallRun& r) {
            return RecordBytes(r.analysis.outerWedges.data(), r.analysis.outerWedges.size());
        })
        .def_property_readonly("inner_wedges", [](const WallRun& r) {
            return RecordBytes(r.analysis.innerWedges.data(), r.analysis.innerWedges.size());
        })
        .def_property_readonly("inner_meets_stem", [](const WallRun& r) {
            return std::vector<bool>(r.analysis.innerMeetsStem.begin(), r.analysis.innerMeetsStem.end());
        })
        .def_property_readonly("inner_stem_thrust", [](const WallRun& r) {
            return RecordBytes(r.analysis.innerStemThrust.data(), r.analysis.innerStemThrust.size());
        })
        .def_property_readonly("outer_scan", [](const WallRun& r) {
            return py::make_tuple(r.analysis.outerScanFirst, r.analysis.outerScanEnd);
        })
        .def_property_readonly("inner_scan_end", [](const WallRun& r) { return r.analysis.innerScanEnd; })
        .def_property_readonly("inner_scan", [](const WallRun& r) {
            py::list rows;
            for (const auto& s : r.analysis.innerScan) {
                rows.append(py::make_tuple(s.inner, s.stemThrust, s.bestOuter, s.bestThrust, s.raisedMaximum));
            }
            return rows;
        })
        .def_property_readonly("found", [](const WallRun& r) { return r.analysis.found; })
        .def_property_readonly("critical_outer", [](const WallRun& r) { return r.analysis.criticalOuter; })
        .def_property_readonly("critical_inner", [](const WallRun& r) { return r.analysis.criticalInner; })
        .def_property_readonly("critical", [](const WallRun& r) { return RecordBytes(&r.analysis.critical, 1); })
        .def_property_readonly("critical_info", [](const WallRun& r) { return RecordBytes(&r.analysis.criticalInfo, 1); })
        .def_property_readonly("critical_pressures", [](const WallRun& r) {
            return RecordBytes(r.analysis.criticalPressures.data(), r.analysis.criticalPressures.size());
        })
        .def_property_readonly("factors", [](const WallRun& r) {
            return RecordBytes(r.analysis.factors, morvel_wall::kMemberCount);
        })
        .def_property_readonly("sections", [](const WallRun& r) {
            py::list out;
            for (int k = 0; k < morvel_wall::kMemberCount; ++k) {
                py::dict d = SectionDict(r.analysis.sections[k]);
                d["member"] = morvel_wall::MemberName(static_cast<morvel_wall::Member>(k));
                out.append(d);
            }
            return out;
        })
        .def_property_readonly("warnings", [](const WallRun& r) {
            py::list out;
            for (const auto& w : r.analysis.warnings) out.append(py::make_tuple(w.code, w.message));
            return out;
        })
        .def_property_readonly("notes", [](const WallRun& r) { return r.analysis.notes; })
        .def_property_readonly("stability", [](const WallRun& r) { return StabilityDict(r.analysis.stability); })
        .def_property_readonly("cases", [](const WallRun& r) { return CasesList(r.analysis); })
        .def_property_readonly("verdict", [](const WallRun& r) {
            return std::string(morvel_wall::VerdictKey(r.analysis.verdict));
        })
        .def("json_report", [](const WallRun& r) { return morvel_wall::JsonReport(r.input, r.analysis); })
        .def("svg_drawing", [](const WallRun& r) { return morvel_wall::SvgDrawing(r.input, r.analysis); })
        .def("calculation_sheet", [](const WallRun& r) {
            std::string sheet;
            {
                py::gil_scoped_release release;
                sheet = morvel_wall::CalculationSheet(r.input, r.analysis, r.description);
            }
            return sheet;
        })
        .def("text_report", [](const WallRun& r, const py::str& source) {
            return morvel_wall::TextReport(r.input, r.analysis, ShownName(source));
        }, py::arg("source"));

    m.def("analyse_text", &Run, py::arg("text"), py::arg("source") = "",
          "Reads, checks and analyses a wall description given as JSON text.");
    m.def("analyse",
          [](const std::vector<std::pair<std::string, py::object>>& members) {
              return Run(morvel_wall::DescriptionText(Members(members)), py::str(""));
          },
          py::arg("members"), "Analyses a wall given as (name, value) pairs.");

    py::class_<SweepJob, std::shared_ptr<SweepJob>>(m, "Sweep")
        .def(py::init(&MakeSweep), py::arg("base"), py::arg("columns"), py::arg("rows"))
        .def_property_readonly("rows", [](const SweepJob& j) { return j.plan.rows; })
        .def_property_readonly("rejected", [](const SweepJob& j) { return j.rejected; },
                               "[(row, message)]: rows whose cells cannot become a description, "
                               "in column order; their results are not theirs.")
        .def("description", [](const SweepJob& j, std::size_t row) {
            if (row >= j.plan.rows) throw py::index_error("row outside the sweep");
            return morvel_wall::RowDescription(j.plan, row);
        }, py::arg("row"))
        .def("run", &RunSweep, py::arg("first"), py::arg("end"), py::arg("values"),
             "Runs rows [first, end) with the GIL released; returns (errors, warnings, notes) as lists of "
             "(row, text), and the verdicts as a list of (row, overturning, sliding, bearing, overall, "
             "ordinary, seismic, ordinary members, seismic members).");
    std::vector<std::string> names(morvel_wall::kSweepValueNames,
                                   morvel_wall::kSweepValueNames + morvel_wall::kSweepValueCount);
    m.attr("sweep_value_names") = py::tuple(py::cast(names));

    m.def("write_outputs", &WriteFiles, py::arg("outputs"), py::arg("inputs") = py::list(),
          py::arg("remove_on_signals") = false,
          "Writes [(path, text)] or [(name, text, descriptor)] as morvel-wall writes its "
          "outputs: every file or none, none that is one of the inputs "
          "[input_identity(...)]. remove_on_signals: SIGINT, SIGTERM, SIGHUP and SIGPIPE "
          "during the write remove its temporary files and end the process.");
    m.def("input_identity", &InputIdentity, py::arg("fd"), py::arg("name"),
          "(name, device, inode) of the regular file open as descriptor fd, else None.");

    m.def("HaimenKeijo", &CallHaimenKeijo, py::arg("wall"), py::arg("slope_flag"), py::arg("shape"));
    m.def("KusabiWeight", &CallKusabiWeight, py::arg("wall"), py::arg("slope_flag"), py::arg("count"),
          py::arg("shape"), py::arg("outer_wedges"), py::arg("inner_wedges"), py::arg("info"));
    m.def("Kaidoatu", &CallKaidoatu, py::arg("wall"), py::arg("outer_wedges"), py::arg("inner_wedge"),
          py::arg("count"), py::arg("starting_maximum"), py::arg("pressures"), py::arg("info"));
    m.def("taHose", &CallTaHose, py::arg("wall"), py::arg("bar_table"), py::arg("shear_spans"),
          py::arg("section_width"), py::arg("factors"));
    m.def("record_layouts", &RecordLayouts,
          "{record: (size, {field: offset})} as the C compiler lays out MorvelDLL.h.");
}
