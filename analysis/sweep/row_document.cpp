#include "sweep/row_document.hpp"

#include <utility>

#include "description/json_number.hpp"

namespace morvel_wall {
namespace {

// A JSON string of printable ASCII without escapes, which the JSON reader
// takes as the characters between the quotes; anything else is parsed.
bool IsPlainString(const std::string& cell) {
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return false;
    for (std::size_t k = 1; k + 1 < cell.size(); ++k) {
        const char c = cell[k];
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

RowDocument::RowDocument(const SweepPlan& plan) : plan_(plan) {
    // Every member's name, and the base's values, through the JSON reader
    // once, in a text laid out as a row's: names it refuses (or repeats),
    // and base values it refuses, leave every row to its text. A column's
    // value is null until a row sets it.
    std::string text;
    AppendRowText(plan, 0, true, text);
    JsonNumberOverflow overflow;
    usable_ = ParseJsonDocument(text, document_, parseError_, &overflow) &&
              document_.members.size() == plan.base.size() + plan.columns.size();
    firstColumn_ = plan.base.size();
}

bool RowDocument::SetJsonCell(JsonValue& value, const std::string& cell) {
    if (IsPlainString(cell)) {
        value.kind = JsonValue::Kind::String;
        value.source = JsonValue::Source::Text;
        value.text.assign(cell, 1, cell.size() - 2);
        return true;
    }
    // In an array the cell stands one level deep, as it does in the row's
    // object, so that the reader's nesting limit falls alike.
    cellText_ = "[";
    cellText_ += cell;
    cellText_ += "]";
    JsonNumberOverflow overflow;
    if (!ParseJsonDocument(cellText_, parsed_, parseError_, &overflow) ||
        parsed_.items.size() != 1) {
        return false;
    }
    value = std::move(parsed_.items.front());
    return true;
}

const JsonValue* RowDocument::Fill(std::size_t row) {
    if (!usable_) return nullptr;
    for (std::size_t k = 0; k < plan_.columns.size(); ++k) {
        const SweepColumn& c = plan_.columns[k];
        JsonValue& value = document_.members[firstColumn_ + k].second;
        switch (c.kind) {
            case SweepColumn::Kind::Real:
                SetDoubleCell(value, c.real[row]);
                break;
            case SweepColumn::Kind::Whole:
                SetWholeCell(value, c.whole[row]);
                break;
            case SweepColumn::Kind::Boolean:
                value.kind = JsonValue::Kind::Boolean;
                value.boolean = c.boolean[row] != 0;
                break;
            case SweepColumn::Kind::Json: {
                const std::string& cell = c.json[row].empty() ? c.fallback : c.json[row];
                if (cell.empty() || !SetJsonCell(value, cell)) return nullptr;
                break;
            }
        }
    }
    return &document_;
}

}  // namespace morvel_wall
