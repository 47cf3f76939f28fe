#pragma once
// A small JSON reader for the files our tools write (the kept proofs): enough
// to read them back, with a message naming the place of the first fault.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace level_check {

struct JsonValue {
    enum class Type { null, boolean, number, string, array, object };
    Type type = Type::null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool is_null() const { return type == Type::null; }
    // The member `name`, or a null value when there is none (or this is no object).
    const JsonValue& operator[](const std::string& name) const;
    double num(double otherwise = 0) const { return type == Type::number ? number : otherwise; }
    bool yes() const { return type == Type::boolean && boolean; }
    const std::string& str() const { return text; }
};

// False, with `error` saying where and why, when `text` is no JSON value.
bool parse_json(const std::string& text, JsonValue& out, std::string& error);

}  // namespace level_check
