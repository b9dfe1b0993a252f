#include "description/json_document.hpp"

#include "description/json_number.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

namespace morvel_wall {
namespace {

// A wall description is at most three levels deep; the limit keeps both the
// builder's stack and the tree's recursive destruction small for any input.
constexpr std::size_t kMaxDepth = 32;

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TreeBuilder(JsonValue& root) : root_(root) {}

    const std::string& Error() const { return error_; }

    bool null() override { return Add(JsonValue{}); }
    bool boolean(bool value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::Boolean;
        v.boolean = value;
        return Add(std::move(v));
    }
    bool number_integer(number_integer_t value) override {
        return AddNumber(std::to_string(value), true);
    }
    bool number_unsigned(number_unsigned_t value) override {
        return AddNumber(std::to_string(value), true);
    }
    bool number_float(number_float_t /*value*/, const string_t& text) override {
        // Integers beyond 64 bits arrive here too; they are still whole numbers.
        return AddNumber(text, text.find_first_of(".eE") == std::string::npos);
    }
    bool string(string_t& value) override {
        JsonValue v;
        v.kind = JsonValue::Kind::String;
        v.text = value;
        return Add(std::move(v));
    }
    bool binary(binary_t& /*value*/) override { return Fail("binary data is not JSON text"); }
    bool start_object(std::size_t /*elements*/) override {
        JsonValue v;
        v.kind = JsonValue::Kind::Object;
        return Open(std::move(v));
    }

    // Where the value being read stands: the member name, or for an array
    // item the array's name and the item's index.
    std::string CurrentField() const {
        if (stack_.empty()) return std::string();
        const JsonValue& parent = *stack_.back();
        // A member of a nested object as "Object.member".
        if (parent.kind == JsonValue::Kind::Object) {
            return names_.back().empty() ? pendingKey_ : names_.back() + "." + pendingKey_;
        }
        return names_.back() + "[" + std::to_string(parent.items.size()) + "]";
    }

    const JsonNumberOverflow& Overflow() const { return overflow_; }
    bool key(string_t& name) override {
        // A hash set per open object: a document with many keys is checked in
        // time that grows with its size, not with its square.
        if (!keys_.back().insert(name).second) {
            return Fail("field \"" + name + "\" is given twice");
        }
        pendingKey_ = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override {
        JsonValue v;
        v.kind = JsonValue::Kind::Array;
        return Open(std::move(v));
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& last_token,
                     const nlohmann::detail::exception& ex) override {
        // 406: a number beyond the range of double ("number overflow").
        if (ex.id == 406) {
            overflow_.field = CurrentField();
            overflow_.text = last_token;
        }
        // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax
        // error ..." becomes "line 1, column 9: syntax error ...".
        std::string message = ex.what();
        const std::string marker = "parse error at ";
        const std::size_t at = message.find(marker);
        if (at != std::string::npos) {
            message.erase(0, at + marker.size());
        } else if (message.compare(0, 1, "[") == 0 && message.find("] ") != std::string::npos) {
            message.erase(0, message.find("] ") + 2);  // "[json.exception.out_of_range.406] "
        }
        // The parser quotes what it last read, which may be any bytes: a
        // message keeps to printable ASCII and shows the rest as \xNN.
        error_.clear();
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F) {
                error_ += c;
            } else {
                static const char kHex[] = "0123456789abcdef";
                error_ += "\\x";
                error_ += kHex[byte >> 4];
                error_ += kHex[byte & 0xF];
            }
        }
        return false;
    }

private:
    bool AddNumber(std::string text, bool integer) {
        JsonValue v;
        v.kind = JsonValue::Kind::Number;
        v.text = std::move(text);
        v.integer = integer;
        return Add(std::move(v));
    }

    // Places a finished value into the container being built (or as the root)
    // and returns where it now lives.
    JsonValue* Place(JsonValue&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        JsonValue& parent = *stack_.back();
        if (parent.kind == JsonValue::Kind::Array) {
            parent.items.push_back(std::move(value));
            return &parent.items.back();
        }
        parent.members.emplace_back(pendingKey_, std::move(value));
        return &parent.members.back().second;
    }

    bool Add(JsonValue&& value) {
        Place(std::move(value));
        return true;
    }

    bool Open(JsonValue&& container) {
        if (stack_.size() >= kMaxDepth) return Fail("the document is nested too deeply");
        names_.push_back(CurrentField());
        // The parent's vector may grow later, but only after this container is
        // closed: values are appended only to the innermost open container.
        stack_.push_back(Place(std::move(container)));
        keys_.emplace_back();
        return true;
    }

    bool Close() {
        stack_.pop_back();
        names_.pop_back();
        keys_.pop_back();
        return true;
    }

    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    JsonValue& root_;
    std::vector<JsonValue*> stack_;
    std::vector<std::string> names_;  // per open container, where it stands
    std::vector<std::unordered_set<std::string>> keys_;  // per open container, its keys so far
    std::string pendingKey_;
    std::string error_;
    JsonNumberOverflow overflow_;
};

// Why text looks like UTF-16, or empty when it does not: a byte order mark,
// or the NUL bytes that UTF-16 puts beside each ASCII character of JSON
// text, which starts with one ("{" or a space).
std::string Utf16Sign(const std::string& text) {
    if (text.size() < 2) return std::string();
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (byte(0) == 0xFF && byte(1) == 0xFE) return "it starts with the byte order mark FF FE";
    if (byte(0) == 0xFE && byte(1) == 0xFF) return "it starts with the byte order mark FE FF";
    const bool wide = text.size() < 4 || (byte(2) == 0) != (byte(3) == 0);
    if (byte(0) != 0 && byte(1) == 0 && wide) {
        return "a NUL byte follows each ASCII character: UTF-16LE";
    }
    if (byte(0) == 0 && byte(1) != 0 && wide) {
        return "a NUL byte precedes each ASCII character: UTF-16BE";
    }
    return std::string();
}

}  // namespace

bool ParseJsonDocument(const std::string& text, JsonValue& root, std::string& error,
                       JsonNumberOverflow* overflow) {
    root = JsonValue{};
    const std::string utf16 = Utf16Sign(text);
    if (!utf16.empty()) {
        error = "line 1, column 1: the text is UTF-16 (" + utf16 +
                "); a wall description must be UTF-8";
        return false;
    }
    // The parser takes a NUL byte for the end of the input and would accept
    // whatever follows it; JSON text has no place for one anywhere.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        std::size_t line = 1, column = 1;
        for (std::size_t k = 0; k < nul; ++k) {
            if (text[k] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": a NUL byte, which JSON text cannot hold";
        return false;
    }
    TreeBuilder builder(root);
    const bool ok = nlohmann::json::sax_parse(text, &builder);
    if (!ok) {
        error = builder.Error().empty() ? std::string("malformed JSON") : builder.Error();
        if (overflow != nullptr) *overflow = builder.Overflow();
        root = JsonValue{};
    }
    return ok;
}

std::string DescribeJsonValue(const JsonValue& value) {
    switch (value.kind) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Boolean: return value.boolean ? "true" : "false";
        case JsonValue::Kind::Number: return NumberText(value);
        case JsonValue::Kind::String: {
            std::string quoted = "\"";
            for (char c : value.text) {
                if (c == '"' || c == '\\') quoted += '\\';
                if (static_cast<unsigned char>(c) < 0x20) {
                    quoted += '?';
                } else {
                    quoted += c;
                }
                if (quoted.size() > 60) {
                    quoted += "...";
                    break;
                }
            }
            return quoted + "\"";
        }
        case JsonValue::Kind::Array: return "an array";
        case JsonValue::Kind::Object: return "an object";
    }
    return "a value";
}

}  // namespace morvel_wall
