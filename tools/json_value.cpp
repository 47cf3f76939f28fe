/*
 * Reads JSON text into a tree of JsonValue by recursive descent. parse_json runs a Reader over the
 * text; its value method looks at the next character and hands over to the method for that kind,
 * and array and object call value again for what they hold. All of them share one position, i_,
 * which moves only forward, and the first failure ends the whole read.
 */
#include "tools/json_value.h"

#include <cstdlib>

namespace level_check {

// Because a miss gives a shared null value, whose own members are empty, lookups can be chained
// through names that are not there.
const JsonValue& JsonValue::operator[](const std::string& name) const {
    static const JsonValue none;
    auto it = members.find(name);
    return it == members.end() ? none : it->second;
}

namespace {

// Nesting deeper than this is refused: our files nest a few levels.
constexpr int kMaxDepth = 64;

class Reader {
public:
    explicit Reader(const std::string& t) : t_(t) {}

    bool value(JsonValue& v, int depth) {
        // The outermost value has depth 0, so 65 nested arrays are read and a 66th is refused,
        // which bounds the recursion.
        if (depth > kMaxDepth) return fail("nested too deep");
        blank();
        if (i_ >= t_.size()) return fail("a value is missing");
        const char c = t_[i_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.type = JsonValue::Type::string;
            return string(v.text);
        }
        if (word("true")) {
            v.type = JsonValue::Type::boolean;
            v.boolean = true;
            return true;
        }
        if (word("false")) {
            v.type = JsonValue::Type::boolean;
            return true;
        }
        if (word("null")) return true;
        return number(v);
    }

    // For \"{} x\" the blank is skipped first, so the error names character 3, counted from 0.
    bool at_end() {
        blank();
        return i_ == t_.size() || fail("text after the value");
    }

    std::string error;

private:
    bool fail(const std::string& why) {
        if (error.empty()) error = "at character " + std::to_string(i_) + ": " + why;
        return false;
    }
    void blank() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    // Matches only a prefix, and moves on only when it matches. In \"truex\" the x is left for the
    // caller's next check, which refuses it.
    bool word(const char* w) {
        const std::string s = w;
        if (t_.compare(i_, s.size(), s) != 0) return false;
        i_ += s.size();
        return true;
    }
    bool number(JsonValue& v) {
        const char* start = t_.c_str() + i_;
        char* end = nullptr;
        // strtod finds where the number ends: in \"[12]\" it stops at the bracket and i_ moves on
        // by 2.
        v.number = std::strtod(start, &end);
        if (end == start) return fail("not a value");
        i_ += static_cast<size_t>(end - start);
        v.type = JsonValue::Type::number;
        return true;
    }
    bool string(std::string& out) {
        ++i_;  // the opening quote
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (c == '\\') {
                // A backslash as the last character leaves the loop with no closing quote, and is
                // reported as such below.
                if (i_ >= t_.size()) break;
                const char e = t_[i_++];
                // Our writers escape only these; \uXXXX is kept as it stands.
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
                // Puts back the backslash already consumed; the u and its digits then follow as
                // plain characters.
                if (e == 'u') out += '\\';
            }
            out += c;
        }
        if (i_ >= t_.size()) return fail("a string is not closed");
        ++i_;
        return true;
    }
    bool array(JsonValue& v, int depth) {
        v.type = JsonValue::Type::array;
        ++i_;
        blank();
        if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
        for (;;) {
            v.items.emplace_back();
            // After a comma a value must follow, so \"[1,]\" fails here with \"not a value\".
            if (!value(v.items.back(), depth + 1)) return false;
            blank();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
            return fail("',' or ']' expected");
        }
    }
    bool object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::object;
        ++i_;
        blank();
        if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
        for (;;) {
            blank();
            std::string name;
            if (i_ >= t_.size() || t_[i_] != '"') return fail("a member's name expected");
            if (!string(name)) return false;
            blank();
            if (i_ >= t_.size() || t_[i_] != ':') return fail("':' expected");
            ++i_;
            if (!value(v.members[name], depth + 1)) return false;
            blank();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
            return fail("',' or '}' expected");
        }
    }

    const std::string& t_;
    size_t i_ = 0;
};

}  // namespace

bool parse_json(const std::string& text, JsonValue& out, std::string& error) {
    Reader r(text);
    out = JsonValue{};
    // The end is checked only after a good value, so an earlier error stands. On failure `out`
    // keeps what was read up to the fault.
    const bool ok = r.value(out, 0) && r.at_end();
    error = r.error;
    return ok;
}

}  // namespace level_check
