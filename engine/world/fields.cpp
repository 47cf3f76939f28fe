// Reading and writing instance fields by name: room settings and the JSON dump.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/world/fields.h"
#include "engine/rooms/room_parse.h"

namespace eng {

// JSON as the dumps write it: strings escaped, whole numbers without a
// fraction, others with every digit, and no NaN or infinity.
void json_string(std::ostringstream& o, std::string_view s) {
    o << '"';
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
    // values below 0x20; they are written unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': o << "\\\""; break;
        case '\\': o << "\\\\"; break;
        case '\n': o << "\\n"; break;
        case '\r': o << "\\r"; break;
        case '\t': o << "\\t"; break;
        default:
            if (c < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                o << b;
            } else {
                o << c;
            }
        }
    }
    o << '"';
}

void json_number(std::ostringstream& o, double v) {
    if (!std::isfinite(v)) { o << "null"; return; }
    // Below 1e15 a whole number has at most 15 digits, which fits the buffer with its sign: 3.0 is
    // written as 3.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char b[32];
        std::snprintf(b, sizeof b, "%.0f", v);
        o << b;
        return;
    }
    char b[32];
    // Seventeen significant digits are enough to read the same double back; 0.1 comes out as
    // 0.10000000000000001.
    std::snprintf(b, sizeof b, "%.17g", v);
    o << b;
}

namespace {

// Sets the one field whose name matches; the rest are passed over.
class Setter : public FieldVisitor {
public:
    // After a visit, `found` tells whether the name exists and `err` whether the value was
    // refused, so a known field with a bad value is not reported as an unknown one.
    Setter(const std::string& n, const std::string& v) : name_(n), value_(v) {}
    bool found = false;
    std::string err;

    void field(std::string_view n, double& v) override {
        if (n != name_) return;
        found = true;
        std::string why;
        if (!read_room_number(value_, v, why)) err = "field '" + name_ + "': " + why;
    }
    void field(std::string_view n, int& v) override {
        if (n != name_) return;
        found = true;
        // Read as a double first, so that 3.0 is accepted as 3 while 2.5 is refused and leaves the
        // field as it was.
        double d;
        std::string why;
        if (!read_room_number(value_, d, why)) err = "field '" + name_ + "': " + why;
        else if (d != std::floor(d)) err = "field '" + name_ + "' wants a whole number";
        else v = static_cast<int>(d);  // within int: the limit is far below it
    }
    void field(std::string_view n, bool& v) override {
        if (n != name_) return;
        found = true;
        // Just these four spellings are accepted, in lower case; anything else leaves the field
        // alone and sets the error.
        if (value_ == "1" || value_ == "true") v = true;
        else if (value_ == "0" || value_ == "false") v = false;
        else err = "field '" + name_ + "' wants 0 or 1";
    }
    void field(std::string_view n, std::string& v) override {
        if (n != name_) return;
        found = true;
        // Text is taken as it stands, an empty value included, so this cannot fail.
        v = value_;
    }
    void field(std::string_view n, std::vector<double>&) override { list(n); }
    void field(std::string_view n, std::vector<int>&) override { list(n); }
    void field(std::string_view n, std::vector<std::string>&) override { list(n); }
    void field(std::string_view n, std::vector<std::vector<double>>&) override { list(n); }

private:
    // Marks the field as found although it cannot be set, so the caller hears that it is a list
    // rather than that it does not exist.
    void list(std::string_view n) {
        if (n != name_) return;
        found = true;
        err = "field '" + name_ + "' is a list and cannot be set from a room";
    }
    std::string name_, value_;
};

// Writes each visited field as a key and value, in visiting order, without the enclosing braces.
// `first` holds back the comma before the first key, so each object needs a fresh visitor.
class Json : public FieldVisitor {
public:
    std::ostringstream o;
    bool first = true;
    void key(std::string_view n) {
        if (!first) o << ", ";
        first = false;
        json_string(o, n);
        o << ": ";
    }
    void field(std::string_view n, double& v) override { key(n); json_number(o, v); }
    void field(std::string_view n, int& v) override { key(n); o << v; }
    // Spelled out because a stream would write a bool as 1 or 0 by default.
    void field(std::string_view n, bool& v) override { key(n); o << (v ? "true" : "false"); }
    void field(std::string_view n, std::string& v) override { key(n); json_string(o, v); }
    void field(std::string_view n, std::vector<double>& v) override {
        key(n);
        list(v, [&](double d) { json_number(o, d); });
    }
    void field(std::string_view n, std::vector<int>& v) override {
        key(n);
        list(v, [&](int d) { o << d; });
    }
    void field(std::string_view n, std::vector<std::string>& v) override {
        key(n);
        list(v, [&](const std::string& s) { json_string(o, s); });
    }
    void field(std::string_view n, std::vector<std::vector<double>>& v) override {
        key(n);
        // The outer call writes one inner list per row: rows {1, 2} and {} give [[1, 2], []].
        list(v, [&](const std::vector<double>& row) { list(row, [&](double d) { json_number(o, d); }); });
    }

private:
    template <class V, class F>
    void list(const V& v, F&& f) {
        o << '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) o << ", ";
            f(v[i]);
        }
        o << ']';
    }
};

// A watched field is visited through a copy, written back (waking its
// instance) only when the visitor changed it.
template <class T, Watch W>
void visit(FieldVisitor& f, std::string_view name, Watched<T, W>& field) {
    // Bytes are compared, not values: an untouched NaN differs from itself by value and would be
    // written back on every visit, even by a dump. A change from 0 to -0 does count as one.
    const T was = field;
    T v = was;
    f(name, v);
    if (std::memcmp(&v, &was, sizeof v) != 0) field = v;
}
// Plain fields go to the visitor by reference, so it writes straight into the instance. For a
// watched field the overload above is the closer match and is chosen instead.
template <class T>
void visit(FieldVisitor& f, std::string_view name, T& field) { f(name, field); }

// The built-in fields every instance has.
void builtins(Instance& i, FieldVisitor& f) {
    // The names here are both what `set_field` matches and the keys of the dump, and their order
    // is the order the dump writes them in.
    visit(f, "x", i.x);
    visit(f, "y", i.y);
    visit(f, "xstart", i.xstart);
    visit(f, "ystart", i.ystart);
    visit(f, "xprevious", i.xprevious);
    visit(f, "yprevious", i.yprevious);
    visit(f, "hspeed", i.hspeed);
    visit(f, "vspeed", i.vspeed);
    visit(f, "gravity", i.gravity);
    visit(f, "gravity_direction", i.gravity_direction);
    visit(f, "friction", i.friction);
    visit(f, "depth", i.depth);
    visit(f, "visible", i.visible);
    visit(f, "solid", i.solid);
    visit(f, "persistent", i.persistent);
    visit(f, "frame", i.frame);
    visit(f, "frame_speed", i.frame_speed);
    visit(f, "xscale", i.xscale);
    visit(f, "yscale", i.yscale);
    visit(f, "angle", i.angle);
    visit(f, "alpha", i.alpha);
}

}  // namespace

// Tries the built-in fields, then the kind's own through `describe`, then the sprite. The first
// group that knows the name settles it, so a kind's field that shares a built-in name is not
// reached from here.
bool set_field(Instance& inst, const std::string& name, const std::string& value, std::string& err) {
    Setter s(name, value);
    builtins(inst, s);
    if (!s.found) inst.describe(s);
    if (!s.found && name == "sprite") {
        // An empty value takes the sprite away instead of looking one up.
        inst.sprite = value.empty() ? nullptr : assets::sprite(value);
        return true;
    }
    if (!s.found) {
        err = "kind " + inst.kind_of().name + " has no field '" + name + "'";
        return false;
    }
    // An empty error means the value was stored; a refused value returns false with the reason.
    err = s.err;
    return err.empty();
}

// Returns the members of a JSON object without its outer braces, so the caller has to supply them.
// Position is written at the top level and again under "builtin".
std::string instance_json(Instance& inst) {
    std::ostringstream o;
    o << "\"kind\": ";
    json_string(o, inst.kind_of().name);
    o << ", \"id\": " << inst.id << ", \"x\": ";
    json_number(o, inst.x);
    o << ", \"y\": ";
    json_number(o, inst.y);
    Json b;
    builtins(inst, b);
    // The visitor takes references it could write to, so computed values are put in locals first;
    // nothing is written back to the instance from them.
    double spd = inst.speed(), dir = inst.direction();
    b.field("speed", spd);
    b.field("direction", dir);
    // No sprite, like no mask below, is written as an empty string, so the key is present either
    // way.
    std::string spr = inst.sprite ? inst.sprite->name : "";
    b.field("sprite", spr);
    std::string msk = inst.mask ? inst.mask->name : "";
    b.field("mask", msk);
    const Alarms& alarm = inst.alarm;  // read only: a dump wakes nobody
    std::vector<int> alarms(alarm.begin(), alarm.end());
    b.field("alarm", alarms);
    bool act = inst.active();
    b.field("active", act);
    o << ", \"builtin\": {" << b.o.str() << "}";
    // A second visitor starts with no comma pending; a kind that describes no fields gives an
    // empty object.
    Json f;
    inst.describe(f);
    o << ", \"fields\": {" << f.o.str() << "}";
    return o.str();
}

}  // namespace eng
