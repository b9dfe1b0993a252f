#include "varied_wall_descriptions.hpp"

#include "csv_cells.hpp"

#include "description/bundled_example.hpp"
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
        for (std::size_t c = 0; c < cells.size(); ++c) {
            plan.columns[c].json.push_back(CellJson(header[c], cells[c]));
        }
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
