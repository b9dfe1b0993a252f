/*
 * Reads a CSV table of walls and lays each row over the bundled example, in two forms.
 * VariedWallColumns goes through ReadCsvColumns and sorts the columns into typed arrays that a
 * sweep plan points at; VariedWallDescriptions reads the file itself, keeps each cell as JSON and
 * renders one text per row. Both skip blank lines, throw when a row's cell count differs from the
 * header's, and take from the example only members the header does not name. A change to the
 * reading rules therefore has to be made in both.
 */
#include "varied_wall_descriptions.hpp"

#include "csv_cells.hpp"

#include "description/bundled_example.hpp"
#include "description/decimal_number.hpp"
#include "description/json_document.hpp"
#include "description/wall_description_text.hpp"
#include "sweep/sweep_rows.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace morvel_test {
namespace {

using morvel_wall::JsonValue;

std::string JsonText(const JsonValue& v) {
    std::string out;
    morvel_wall::AppendJsonValue(out, v);
    return out;
}

std::string CellJson(const std::string& column, const std::string& cell) {
    if (column == "Title") {
        std::string out;
        morvel_wall::AppendJsonString(out, cell);
        return out;
    }
    return cell;  // true, false or a number, already JSON
}

}  // namespace

namespace {

// The CSV file's cells by column, and the example's members it leaves.
struct CsvColumns {
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> cells;
    std::vector<morvel_wall::DescriptionMember> base;
};

// Stores the table by column: cells[c][r] is row r of column c. A row is appended only after its
// cell count has matched the header, so the columns stay equally long.
CsvColumns ReadCsvColumns(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) throw std::runtime_error("cannot read " + path);
    CsvColumns table;
    table.names = SplitCsvCells(line);
    table.cells.resize(table.names.size());
    while (std::getline(file, line)) {
        // getline leaves the carriage return of a CRLF file in place, so a blank line there
        // arrives as "\r".
        if (line.empty() || line == "\r") continue;
        const std::vector<std::string> cells = SplitCsvCells(line);
        if (cells.size() != table.names.size()) {
            throw std::runtime_error(path + ": a row of " + std::to_string(cells.size()) +
                                     " cells under " + std::to_string(table.names.size()) +
                                     " columns");
        }
        for (std::size_t c = 0; c < cells.size(); ++c) table.cells[c].push_back(cells[c]);
    }
    JsonValue example;
    std::string error;
    if (!morvel_wall::ParseJsonDocument(morvel_wall::BundledExampleText(), example, error)) {
        throw std::runtime_error("the bundled example: " + error);
    }
    // A member that the header names is left out of base, so its value comes from the column
    // alone.
    for (const auto& [name, value] : example.members) {
        if (std::find(table.names.begin(), table.names.end(), name) == table.names.end()) {
            table.base.push_back({name, JsonText(value)});
        }
    }
    return table;
}

// True for an empty list, so in a table without rows each column passes the first test, IsBoolean.
bool AllCells(const std::vector<std::string>& cells, bool (*test)(const std::string&)) {
    return std::all_of(cells.begin(), cells.end(), test);
}

bool IsBoolean(const std::string& cell) { return cell == "true" || cell == "false"; }

// A decimal point or an exponent rules a cell out, so 5.0 counts as real.
bool IsWhole(const std::string& cell) {
    return !cell.empty() && cell.find_first_not_of("-0123456789") == std::string::npos;
}

bool IsNumber(const std::string& cell) {
    double ignored = 0;
    return morvel_wall::DecimalToDouble(cell, ignored);
}

}  // namespace

std::unique_ptr<VariedWallTable> VariedWallColumns(const std::string& path) {
    const CsvColumns csv = ReadCsvColumns(path);
    auto table = std::make_unique<VariedWallTable>();
    morvel_wall::SweepPlan& plan = table->plan;
    plan.base = csv.base;
    // The first column can stand for all of them, since they are equally long.
    plan.rows = csv.cells.empty() ? 0 : csv.cells.front().size();
    // Reserved first, so that the pointers into the arrays stay put.
    table->reals.reserve(csv.names.size());
    table->wholes.reserve(csv.names.size());
    table->booleans.reserve(csv.names.size());
    for (std::size_t c = 0; c < csv.names.size(); ++c) {
        const std::vector<std::string>& cells = csv.cells[c];
        morvel_wall::SweepColumn column;
        column.name = csv.names[c];
        if (AllCells(cells, IsBoolean)) {
            column.kind = morvel_wall::SweepColumn::Kind::Boolean;
            auto& values = table->booleans.emplace_back();
            for (const std::string& cell : cells) values.push_back(cell == "true" ? 1 : 0);
            // Taken after the last push_back, because growth would move the elements and leave the
            // pointer dangling. The same order holds for the whole and real columns.
            column.boolean = values.data();
        } else if (AllCells(cells, IsWhole)) {
            column.kind = morvel_wall::SweepColumn::Kind::Whole;
            auto& values = table->wholes.emplace_back();
            for (const std::string& cell : cells) values.push_back(std::stoll(cell));
            column.whole = values.data();
        } else if (AllCells(cells, IsNumber)) {
            column.kind = morvel_wall::SweepColumn::Kind::Real;
            auto& values = table->reals.emplace_back();
            for (const std::string& cell : cells) {
                double x = 0;
                // The result needs no check here: IsNumber has already accepted each cell with the
                // same call.
                morvel_wall::DecimalToDouble(cell, x);
                values.push_back(x);
            }
            column.real = values.data();
        } else {
            // Title normally ends here, and so does a column that mixes kinds, such as true beside
            // 5.
            column.kind = morvel_wall::SweepColumn::Kind::Json;
            for (const std::string& cell : cells) {
                column.json.push_back(CellJson(column.name, cell));
            }
        }
        plan.columns.push_back(std::move(column));
    }
    return table;
}

// Gives every column the Json kind, whatever its cells hold, so that numbers keep their written
// digits until RowDescription joins them with the base members.
std::vector<std::string> VariedWallDescriptions(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) throw std::runtime_error("cannot read " + path);
    const std::vector<std::string> header = SplitCsvCells(line);

    morvel_wall::SweepPlan plan;
    for (const std::string& name : header) {
        morvel_wall::SweepColumn column;
        column.name = name;
        column.kind = morvel_wall::SweepColumn::Kind::Json;
        plan.columns.push_back(column);
    }
    while (std::getline(file, line)) {
        if (line.empty() || line == "\r") continue;
        const std::vector<std::string> cells = SplitCsvCells(line);
        if (cells.size() != header.size()) {
            throw std::runtime_error(path + ": a row of " + std::to_string(cells.size()) +
                                     " cells under " + std::to_string(header.size()) + " columns");
        }
        // The plan's columns were added in header order, so index c means the same column in both.
        for (std::size_t c = 0; c < cells.size(); ++c) {
            plan.columns[c].json.push_back(CellJson(header[c], cells[c]));
        }
        // Must advance once per stored row: the loop over RowDescription below trusts it as the
        // length of each json list.
        ++plan.rows;
    }

    JsonValue example;
    std::string error;
    if (!morvel_wall::ParseJsonDocument(morvel_wall::BundledExampleText(), example, error)) {
        throw std::runtime_error("the bundled example: " + error);
    }
    for (const auto& [name, value] : example.members) {
        if (std::find(header.begin(), header.end(), name) == header.end()) {
            plan.base.push_back({name, JsonText(value)});
        }
    }

    std::vector<std::string> texts;
    for (std::size_t row = 0; row < plan.rows; ++row) {
        texts.push_back(morvel_wall::RowDescription(plan, row));
    }
    return texts;
}

}  // namespace morvel_test
