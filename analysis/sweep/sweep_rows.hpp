// Many walls, one per row of a table: each row is a base description with
// some members replaced by the row's values, run through the same reader,
// checks and chain as a single wall. Rows are independent, so any split of
// the rows over threads gives the same bits.
#ifndef MORVEL_WALL_SWEEP_ROWS_HPP
#define MORVEL_WALL_SWEEP_ROWS_HPP

#include "description/wall_description_text.hpp"
#include "stability/stability_analysis.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace morvel_wall {

// One column of the table: a member of the description, with one value per
// row. The arrays belong to the caller and must outlive every SweepRows call.
struct SweepColumn {
    enum class Kind { Real, Whole, Boolean, Json };
    std::string name;
    Kind kind = Kind::Real;
    const double* real = nullptr;
    const int64_t* whole = nullptr;
    const uint8_t* boolean = nullptr;
    // Kind::Json: each row's value as JSON text; an empty text means "no
    // value": the base description's value (fallback) is used, or the member
    // is left out when the base has none.
    std::vector<std::string> json;
    std::string fallback;
};

struct SweepPlan {
    std::vector<DescriptionMember> base;  // members that no column replaces
    std::vector<SweepColumn> columns;
    std::size_t rows = 0;
};

// The figures written per row, single precision, in this order; NaN where a
// row has no such figure (a rejected row, no critical pair, no Stability
// object, no seismic case, or a check without a number). The stability
// figures are the double-precision results rounded to single precision
// (±infinity beyond the float range): the sliding factor Fs, the moment
// ratio Mr / Mo, the eccentricity e and the checked ground pressure q1. The
// first ones are the wall as described (its chain, and the checks of the
// case its kh names); then each design case's PH and checks; last, each
// case's largest stress ratios over the member sections, σc/σca, σs/σsa and
// τ/τa (NaN without the member checks, or where no section has that check).
enum SweepValue {
    kPH, kPV, kR, kPsi, kOuterAngle, kInnerAngle,
    kStemCe, kStemCpt, kStemCdc, kToeCe, kToeCpt, kToeCdc, kHeelCe, kHeelCpt, kHeelCdc,
    kSlidingFactor, kMomentRatio, kEccentricity, kQ1,
    kOrdinaryPH, kOrdinarySlidingFactor, kOrdinaryMomentRatio, kOrdinaryEccentricity, kOrdinaryQ1,
    kSeismicPH, kSeismicSlidingFactor, kSeismicMomentRatio, kSeismicEccentricity, kSeismicQ1,
    kOrdinaryConcreteRatio, kOrdinarySteelRatio, kOrdinaryShearRatio,
    kSeismicConcreteRatio, kSeismicSteelRatio, kSeismicShearRatio,
    kSweepValueCount
};
extern const char* const kSweepValueNames[kSweepValueCount];

struct RowMessage {
    std::size_t row;
    std::string text;
};

// The verdicts of a row whose wall has a Stability object: the three
// checks of the case its kh names, the wall's verdict (the worse of its
// cases), and each case's (NotChecked for a seismic case the wall lacks);
// then each case's members (Fail when a section fails, Pass when one passes
// and none fails, NotChecked without the member checks).
struct RowVerdicts {
    std::size_t row;
    Verdict overturning, sliding, bearing, overall, ordinary, seismic;
    Verdict ordinaryMembers, seismicMembers;
};

// What rows said besides their figures; rows without anything to say are
// left out.
struct SweepMessages {
    std::vector<RowMessage> errors;    // the message that rejected the row
    std::vector<RowMessage> warnings;  // design warning codes, joined by ';'
    std::vector<RowMessage> notes;     // the report's notes, one per line
    std::vector<RowVerdicts> verdicts; // rows with a Stability object
};

// The description text of one row.
std::string RowDescription(const SweepPlan& plan, std::size_t row);

// The same into out. With placeholders, every column's member holds null
// whatever the row's cell: the layout of every row's text, which the row
// document (row_document.hpp) is parsed from once.
void AppendRowText(const SweepPlan& plan, std::size_t row, bool placeholders, std::string& out);

// How a row reaches the reader: from its cells, numbers in binary
// (row_document.hpp), falling back to the text for the rows that need it;
// or always as its description text, as a single wall does. Both give the
// same bits and messages; the text is the slower reference.
enum class RowReading { FromCells, FromText };

// Runs rows [first, end). values holds kSweepValueCount floats per row of the
// whole table, row-major; only the rows run are written. Reentrant: calls on
// disjoint row ranges, each with its own messages, may run at once. The
// storage of one wall's analysis is reused for the next within a call.
void SweepRows(const SweepPlan& plan, std::size_t first, std::size_t end, float* values,
               SweepMessages& messages, RowReading reading = RowReading::FromCells);

}  // namespace morvel_wall

#endif  // MORVEL_WALL_SWEEP_ROWS_HPP
