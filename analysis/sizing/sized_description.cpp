/*
 * Rewrites a parsed description in one pass over its members, taking a number from the sized wall
 * only where its float changed; a field the document lacks is not added.
 */
#include "sizing/sized_description.hpp"

#include <cstring>

#include "description/input_fields.hpp"
#include "description/wall_description_text.hpp"
#include "reports/float_text.hpp"

namespace morvel_wall {
namespace {

// Compares representations, not values: 0 and -0 differ, and a NaN matches its own copy.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

std::string SizedDescriptionText(const JsonValue& document, const WallInput& described,
                                 const WallInput& sized) {
    std::string out = "{";
    bool first = true;
    for (const auto& member : document.members) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        AppendJsonString(out, member.first);
        out += ": ";
        const InputField* field = FindInputField(member.first);
        // real can be null, so it is tested before either wall is read through it.
        if (field != nullptr && field->real != nullptr &&
            !SameBits(described.wall.*field->real, sized.wall.*field->real)) {
            out += ShortestText(sized.wall.*field->real);
        } else {
            AppendJsonValue(out, member.second);
        }
    }
    // With no members, first is still true and the text is {} on one line.
    out += first ? "}\n" : "\n}\n";
    return out;
}

}  // namespace morvel_wall
