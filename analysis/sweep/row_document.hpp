// A row of a sweep as the reader's parsed document, built from the row's
// cells without writing its description text and parsing it again: the
// base description's members and the column names are parsed once, and
// each row sets the column members' values in place, numbers in binary
// (json_number.hpp). The members stand in the order of the row's text
// (RowDescription), so the reader meets them as it would there and the same
// checks give the same messages.
#ifndef MORVEL_WALL_ROW_DOCUMENT_HPP
#define MORVEL_WALL_ROW_DOCUMENT_HPP

#include <cstddef>
#include <string>

#include "description/json_document.hpp"
#include "sweep/sweep_rows.hpp"

namespace morvel_wall {

class RowDocument {
   public:
    // The plan must outlive the document.
    explicit RowDocument(const SweepPlan& plan);

    // The row's document, valid until the next call; nullptr when the row
    // must be read from its text, which then decides what the reader says:
    // a JSON cell that is left out (empty, without a base value) or that
    // the JSON reader refuses, or a plan whose base or names it refuses.
    const JsonValue* Fill(std::size_t row);

   private:
    bool SetJsonCell(JsonValue& value, const std::string& cell);

    const SweepPlan& plan_;
    bool usable_ = false;
    JsonValue document_;
    std::size_t firstColumn_ = 0;  // the member of the first column
    JsonValue parsed_;             // a JSON cell as parsed, and its text
    std::string cellText_, parseError_;
};

}  // namespace morvel_wall

#endif  // MORVEL_WALL_ROW_DOCUMENT_HPP
