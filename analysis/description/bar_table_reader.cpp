/*
 * Turns the "BarTable" array into rows of the input, checking the table's shape and length before
 * converting any area and stopping at the first failure.
 */
#include "description/bar_table_reader.hpp"

#include "description/scalar_field_reader.hpp"

namespace morvel_wall {
namespace {

bool CheckTableShape(ReadingContext& c, const JsonValue& table) {
    if (table.kind != JsonValue::Kind::Array || table.items.empty()) {
        return c.Fail(Quoted("BarTable") +
                      " must be a non-empty array of bar areas (mm², one bar per row), got " +
                      DescribeJsonValue(table));
    }
    // Rows count from 0, so 32768 of them end at bar number 32767; one more is refused.
    if (table.items.size() > kMaxBarTableRows) return c.Fail(BarTableRowsMessage(table.items.size()));
    return true;
}

}  // namespace

std::string BarTableRowsMessage(std::size_t rows) {
    return Quoted("BarTable") + " has " + std::to_string(rows) +
           " rows; a 16-bit bar number reaches at most " + std::to_string(kMaxBarTableRows);
}

bool ReadBarTable(ReadingContext& c) {
    const InputField& field = *FindInputField("BarTable");
    const JsonValue* table = c.Require(field);
    if (table == nullptr || !CheckTableShape(c, *table)) return false;
    for (std::size_t row = 0; row < table->items.size(); ++row) {
        BarRow bar{};
        if (!ReadRealValue(c, "BarTable[" + std::to_string(row) + "]", table->items[row],
                           field.unit, field.range, false, bar.BarArea)) {
            return false;
        }
        // Appending keeps the array's order, so element k lands at index k only if the table was
        // empty on entry; a failure at element 3 leaves 0 to 2 behind.
        c.input().barTable.push_back(bar);
    }
    return true;
}

}  // namespace morvel_wall
