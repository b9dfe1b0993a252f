/*
 * Turns one JSON object into a StabilityInput, driven by the member rows of its field table entry.
 * ReadStabilityObject first refuses names the table lacks, then takes the members in table order,
 * so the first message depends on the table and not on the order in the text. Values collect in a
 * local struct that reaches the shared input only after every check has passed. Failures go
 * through ReadingContext::Fail, and its result is handed straight up to end the reading.
 */
#include "description/stability_reader.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "description/json_number.hpp"

namespace morvel_wall {
namespace {

// Linear search by exact name; with a repeated name the first one counts. The pointer refers into
// the object, so it holds only while that document lives.
const JsonValue* FindMember(const JsonValue& object, std::string_view name) {
    for (const auto& member : object.members) {
        if (member.first == name) return &member.second;
    }
    return nullptr;
}

// The member names in documented order, for the message about a value that
// is not an object.
std::string MemberList(const InputField& field) {
    std::string names;
    for (const InputField& member : field.members()) {
        // The separator is chosen before the name is added: the first name gets none, and each
        // later one gets ", " in front.
        names += (names.empty() ? "" : ", ") + std::string(member.name);
    }
    return names;
}

bool CheckKnownMembers(ReadingContext& c, const InputField& field, const JsonValue& object) {
    for (const auto& member : object.members) {
        bool known = false;
        for (const InputField& candidate : field.members()) known |= member.first == candidate.name;
        if (!known)
            return c.Fail("unknown " + Quoted(std::string(field.name) + "." + member.first));
    }
    return true;
}

// A number of the object, read from its decimal text as the nearest double
// (the JSON reader has already refused numbers beyond double's range).
// The member as messages name it: "Stability.BaseFriction".
std::string MemberPath(const InputField& object, const InputField& field) {
    return std::string(object.name) + "." + field.name;
}

// Writes out only after kind, conversion and range have all passed, so a refused value leaves the
// target as it was.
bool ReadNumber(ReadingContext& c, const InputField& object, const InputField& field,
                const JsonValue& value, double& out) {
    // A lambda, so that the message text is built only when a check fails.
    const auto expected = [&] {
        return Quoted(MemberPath(object, field)) + " must be a number " + RangeText(field.range) +
               UnitNote(field.unit) + ", got ";
    };
    if (value.kind != JsonValue::Kind::Number) return c.Fail(expected() + DescribeJsonValue(value));
    double number = 0;
    // The order matters: number is tested against the range only once the conversion has
    // succeeded.
    if (!NumberToDouble(value, number) || !InRange(field.range, number)) {
        return c.Fail(expected() + NumberText(value));
    }
    out = number;
    return true;
}

bool ReadMember(ReadingContext& c, const InputField& object, const JsonValue& members,
                const InputField& field, StabilityInput& stability) {
    const JsonValue* value = FindMember(members, field.name);
    if (value == nullptr) {
        if (field.required) {
            return c.Fail("missing " + Quoted(MemberPath(object, field)) + UnitNote(field.unit));
        }
        // Defaults are stored as numbers, so for a flag any nonzero default means true. A member
        // with no default keeps its initial value from StabilityInput, and its given flag stays
        // false.
        if (field.hasDefault && field.flag != nullptr) stability.*field.flag = field.defaultValue != 0;
        if (field.hasDefault && field.number != nullptr) stability.*field.number = field.defaultValue;
        return true;
    }
    if (field.flag != nullptr) {
        if (value->kind != JsonValue::Kind::Boolean) {
            return c.Fail(Quoted(MemberPath(object, field)) + " must be true or false, got " +
                          DescribeJsonValue(*value));
        }
        stability.*field.flag = value->boolean;
        return true;
    }
    if (!ReadNumber(c, object, field, *value, stability.*field.number)) return false;
    // An optional member without a default switches its checks on.
    if (field.given != nullptr) stability.*field.given = true;
    return true;
}

}  // namespace

// An absent object is a success that leaves the input untouched, stabilityGiven included.
bool ReadStabilityObject(ReadingContext& c, const InputField& field) {
    const JsonValue* object = c.Find(field.name);
    if (object == nullptr) return true;
    if (object->kind != JsonValue::Kind::Object) {
        return c.Fail(Quoted(field.name) + " must be an object with the members " +
                      MemberList(field) + ", got " + DescribeJsonValue(*object));
    }
    if (!CheckKnownMembers(c, field, *object)) return false;
    StabilityInput stability;
    // Walks the table and not the object, so that left-out members are visited too and get their
    // default or their "missing" message.
    for (const InputField& member : field.members()) {
        if (!ReadMember(c, field, *object, member, stability)) return false;
    }
    // The members are checked in bending against both allowable stresses or
    // not at all: one alone is a description half written.
    if (stability.concreteStressGiven != stability.steelStressGiven) {
        const std::string given = stability.concreteStressGiven ? "ConcreteAllowableStress"
                                                                 : "SteelAllowableStress";
        const std::string missing = stability.concreteStressGiven ? "SteelAllowableStress"
                                                                  : "ConcreteAllowableStress";
        return c.Fail(Quoted(std::string(field.name) + "." + given) + " is given without \"" +
                      field.name + "." + missing +
                      "\": the members are checked in bending with both or neither");
    }
    // Reached only when all members are accepted; the flag and the values are set together.
    c.input().stabilityGiven = true;
    c.input().stability = stability;
    return true;
}

}  // namespace morvel_wall
