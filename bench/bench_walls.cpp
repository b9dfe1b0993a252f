/*
 * Supplies the walls that the benchmarks run on: one fixed level wall built in code, and a list
 * read from a CSV file. The reader matches the file's header against a table of known columns,
 * then passes each cell through that table to a parser and into the wall's field. Parsers report a
 * bad cell with a short reason, and the reader adds the file, line and column before passing it
 * on. Any fault in the file ends the read with an exception, so a partly read list is never
 * returned.
 */
#include "bench_walls.hpp"

#include "csv_cells.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace morvel_bench {
namespace {

// morvel-wall's bundled example: mm² per bar, rows 0 to 5.
const float kBarAreas[] = {126.7f, 198.6f, 286.5f, 387.1f, 506.7f, 642.4f};

// Value-initialising each row zeroes whatever fields it has besides BarArea. Row order matters,
// because a bar number in the CSV is checked against this table's size.
std::vector<BarRow> ExampleBarTable() {
    std::vector<BarRow> table;
    for (float area : kBarAreas) {
        BarRow row{};
        row.BarArea = area;
        table.push_back(row);
    }
    return table;
}

// How a column of the CSV reaches a BenchWall.
enum class ColumnKind { Title, Slope, Real, BarNumber, Flag, ToeShearSpan, HeelShearSpan, SectionWidth };

// At most one of the two member pointers is set, and kind tells SetCell which: real for Real,
// whole for BarNumber and Flag. For the other kinds both are null, and SetCell names the target
// itself.
struct Column {
    const char* name;
    ColumnKind kind;
    float WallRecord::*real;
    int16_t WallRecord::*whole;
};

// The member's name becomes the column's name as well, so renaming a WallRecord field also changes
// the header that the CSV must carry.
#define MORVEL_BENCH_REAL(name) {#name, ColumnKind::Real, &WallRecord::name, nullptr}
#define MORVEL_BENCH_WHOLE(name, kind) {#name, ColumnKind::kind, nullptr, &WallRecord::name}

// The reader takes its list of required columns from this table, so a row added here makes that
// column mandatory in the file. The order here does not have to match the file's.
const Column kColumns[] = {
    {"Title", ColumnKind::Title, nullptr, nullptr},
    {"Slope", ColumnKind::Slope, nullptr, nullptr},
    MORVEL_BENCH_REAL(WallHeight),
    MORVEL_BENCH_REAL(ToeEndThickness),
    MORVEL_BENCH_REAL(ToeHaunch),
    MORVEL_BENCH_REAL(StemHeight),
    MORVEL_BENCH_REAL(HeelEndThickness),
    MORVEL_BENCH_REAL(StemBaseThickness),
    MORVEL_BENCH_REAL(HeelLength),
    MORVEL_BENCH_REAL(ToeLength),
    MORVEL_BENCH_REAL(BackBatter),
    MORVEL_BENCH_REAL(SlopeHeight),
    MORVEL_BENCH_REAL(SlopeGradient),
    MORVEL_BENCH_REAL(Surcharge),
    MORVEL_BENCH_REAL(FrictionAngle),
    MORVEL_BENCH_REAL(Cohesion),
    MORVEL_BENCH_REAL(UnitWeight),
    MORVEL_BENCH_WHOLE(StemBarNo, BarNumber),
    MORVEL_BENCH_REAL(StemBarPitch),
    MORVEL_BENCH_REAL(StemCover),
    MORVEL_BENCH_WHOLE(ToeBarNo, BarNumber),
    MORVEL_BENCH_REAL(ToeBarPitch),
    MORVEL_BENCH_REAL(ToeCover),
    MORVEL_BENCH_WHOLE(HeelBarNo, BarNumber),
    MORVEL_BENCH_REAL(HeelBarPitch),
    MORVEL_BENCH_REAL(HeelCover),
    MORVEL_BENCH_REAL(SeismicCoefficient),
    MORVEL_BENCH_WHOLE(SurchargeOn, Flag),
    {"ToeShearSpan", ColumnKind::ToeShearSpan, nullptr, nullptr},
    {"HeelShearSpan", ColumnKind::HeelShearSpan, nullptr, nullptr},
    {"SectionWidth", ColumnKind::SectionWidth, nullptr, nullptr},
};

#undef MORVEL_BENCH_REAL
#undef MORVEL_BENCH_WHOLE

// A type of its own lets ReadVariedWalls catch just the parsers' complaints and add the position
// to them.
class CellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decimal rounded once to the nearest float, which must be finite.
float ParseReal(const std::string& text) {
    // Without this test an empty cell would pass as 0, since strtof would stop at once on the
    // terminator.
    if (text.empty()) throw CellError("empty");
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Trailing characters are refused, as in "1.5m". The finiteness test catches overflow, such as
    // 1e39, which strtof returns as infinity, and also the words "inf" and "nan", which it
    // accepts.
    if (*end != '\0' || !std::isfinite(value)) throw CellError("not a finite float");
    return value;
}

int32_t ParseWhole(const std::string& text, int32_t low, int32_t high) {
    if (text.empty()) throw CellError("empty");
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < low || value > high) {
        throw CellError("not a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high));
    }
    return static_cast<int32_t>(value);
}

bool ParseBoolean(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw CellError("not true or false");
}

// The bar table must already be filled, because its size sets the limit for bar numbers.
void SetCell(const Column& column, const std::string& text, BenchWall& w) {
    switch (column.kind) {
        case ColumnKind::Title:
            w.title = text;
            break;
        case ColumnKind::Slope:
            // True is stored as -1, every bit set, and not as 1.
            w.slopeFlag = ParseBoolean(text) ? -1 : 0;
            break;
        case ColumnKind::Real:
            w.wall.*column.real = ParseReal(text);
            break;
        case ColumnKind::BarNumber:
            // With the six example bars the range is 0 to 5. The check comes before the narrowing,
            // so the cast cannot change the value.
            w.wall.*column.whole = static_cast<int16_t>(
                ParseWhole(text, 0, static_cast<int32_t>(w.barTable.size()) - 1));
            break;
        case ColumnKind::Flag:
            w.wall.*column.whole = static_cast<int16_t>(ParseBoolean(text) ? -1 : 0);
            break;
        case ColumnKind::ToeShearSpan:
            w.shearSpans.ToeShearSpan = ParseReal(text);
            break;
        case ColumnKind::HeelShearSpan:
            w.shearSpans.HeelShearSpan = ParseReal(text);
            break;
        case ColumnKind::SectionWidth:
            // The upper limit is the largest signed 16-bit number.
            w.sectionWidth = ParseWhole(text, 1, 32767);
            break;
    }
}

}  // namespace

BenchWall LevelWall() {
    BenchWall w;
    w.title = "level wall";
    WallRecord& r = w.wall;
    r.WallHeight = 6.0f;
    r.ToeEndThickness = 0.5f;
    r.ToeHaunch = 0.1f;
    r.StemHeight = 5.4f;
    r.HeelEndThickness = 0.5f;
    r.StemBaseThickness = 0.6f;
    r.HeelLength = 2.5f;
    r.ToeLength = 1.2f;
    r.BackBatter = 0.02f;
    r.FrictionAngle = 30.0f;
    r.Cohesion = 0.0f;
    r.UnitWeight = 19.0f;
    r.StemBarNo = 3;
    r.StemBarPitch = 125.0f;
    r.StemCover = 90.0f;
    r.ToeBarNo = 2;
    r.ToeBarPitch = 250.0f;
    r.ToeCover = 100.0f;
    r.HeelBarNo = 3;
    r.HeelBarPitch = 250.0f;
    r.HeelCover = 100.0f;
    w.slopeFlag = 0;
    w.barTable = ExampleBarTable();
    w.shearSpans.ToeShearSpan = 0.9f;
    w.shearSpans.HeelShearSpan = 1.8f;
    w.sectionWidth = 1000;
    return w;
}

std::vector<BenchWall> ReadVariedWalls(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::string line;
    if (!std::getline(file, line)) throw std::runtime_error(path + ": no header line");

    // Which column of the file feeds which field; every field exactly once.
    const std::vector<std::string> header = morvel_test::SplitCsvCells(line);
    const std::size_t fieldCount = sizeof kColumns / sizeof kColumns[0];
    // Entry c is the table row for the file's column c. If the header starts with Slope,
    // columns[0] points at the Slope row, wherever that stands in kColumns.
    std::vector<const Column*> columns;
    std::vector<bool> seen(fieldCount, false);
    for (const std::string& name : header) {
        std::size_t k = 0;
        while (k < fieldCount && name != kColumns[k].name) ++k;
        if (k == fieldCount) throw std::runtime_error(path + ": unknown column \"" + name + "\"");
        if (seen[k]) throw std::runtime_error(path + ": column \"" + name + "\" twice");
        seen[k] = true;
        columns.push_back(&kColumns[k]);
    }
    // With unknown and repeated names already refused, this leaves exactly one column for each
    // field, so no wall is missing a value.
    for (std::size_t k = 0; k < fieldCount; ++k) {
        if (!seen[k]) throw std::runtime_error(path + ": no column \"" + kColumns[k].name + "\"");
    }

    std::vector<BenchWall> walls;
    for (long lineNumber = 2; std::getline(file, line); ++lineNumber) {
        // A blank line in a file with CRLF endings still holds the carriage return after getline.
        if (line.empty() || line == "\r") continue;
        const std::vector<std::string> cells = morvel_test::SplitCsvCells(line);
        const std::string where = path + ":" + std::to_string(lineNumber);
        if (cells.size() != columns.size()) {
            throw std::runtime_error(where + ": " + std::to_string(cells.size()) + " values for " +
                                     std::to_string(columns.size()) + " columns");
        }
        BenchWall w;
        // Has to come before the cells are set, since bar numbers are checked against this table.
        w.barTable = ExampleBarTable();
        for (std::size_t c = 0; c < cells.size(); ++c) {
            try {
                SetCell(*columns[c], cells[c], w);
            } catch (const CellError& error) {
                throw std::runtime_error(where + ": " + columns[c]->name + " \"" + cells[c] +
                                         "\": " + error.what());
            }
        }
        walls.push_back(std::move(w));
    }
    // A file with nothing but a header is an error, so callers get at least one wall.
    if (walls.empty()) throw std::runtime_error(path + ": no walls");
    return walls;
}

}  // namespace morvel_bench
