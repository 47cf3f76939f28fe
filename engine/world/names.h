#pragma once
// Kinds and fields that code names by text, checked when the run starts.
//
// This is how one subsystem reaches another that it may not include: a lower
// subsystem of the game never includes a higher one's headers. It names the
// higher kinds instead (`KindName`), creates, finds and meets them through the
// engine, and reads or writes their fields by name (`FieldName`), as the
// objects of the game act on each other's plain fields. A family's members are
// named the same way, against their family's table. Every such name registers
// itself, and the start-up stops, naming each one, when a name has no kind or
// no field behind it: a misspelt name is never a silent default.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/world/instance.h"

namespace eng {

// The field `name` of `i` when `i` lists one of type T (its own fields, as its
// kind describes them), else nullptr.
template <class T>
T* field_of(Instance& i, std::string_view name);

// A name the start-up checks. Registers itself while it lives.
class CheckedName {
public:
    CheckedName();
    CheckedName(const CheckedName&) = delete;
    CheckedName& operator=(const CheckedName&) = delete;
    virtual ~CheckedName();
    // What is wrong with the name, or "" when it is good.
    virtual std::string problem() const = 0;
};

// Every problem of the names that live now, and of kinds whose collision
// handlers name an unknown kind; empty when all are good.
std::vector<std::string> name_problems();
// Prints every problem on stderr and stops the run when there is one.
void stop_on_name_problems();
// The same, once: at the first start of a run.
void check_names_or_stop();

// A kind named by text: resolved on first use.
class KindName : public CheckedName {
public:
    explicit KindName(const char* name, KindFn family = nullptr);

    const Kind& get() const;
    operator const Kind&() const { return get(); }
    operator const Kind*() const { return &get(); }
    const char* name() const { return name_; }
    std::string problem() const override;

private:
    const Kind* find() const;
    const char* name_;
    KindFn family_;  // when set, the kind must be a member of this family
    mutable const Kind* kind_ = nullptr;
};

// A field of a kind named by text, with the type the code uses it as.
template <class T>
class FieldName : public CheckedName {
public:
    FieldName(const KindName& kind, const char* field) : kind_(kind), field_(field) {}

    // The field in `i`, or nullptr when `i` has no such field (another kind).
    T* in(Instance& i) const { return field_of<T>(i, field_); }
    const char* name() const { return field_; }
    std::string problem() const override;

private:
    const KindName& kind_;
    const char* field_;
};

// Whether an instance of `k` (or of one of its members, for a family's parent
// that cannot be placed) lists a field `field` of type T. A blank instance
// is made, asked and freed, outside the world.
template <class T>
bool kind_has_field(const Kind& k, const char* field);

// ---------------------------------------------------------------- details

namespace detail {
template <class T>
class FieldFinder : public FieldVisitor {
public:
    explicit FieldFinder(std::string_view name) : name_(name) {}
    T* found = nullptr;
    void field(std::string_view n, double& v) override { match(n, v); }
    void field(std::string_view n, int& v) override { match(n, v); }
    void field(std::string_view n, bool& v) override { match(n, v); }
    void field(std::string_view n, std::string& v) override { match(n, v); }
    void field(std::string_view n, std::vector<double>& v) override { match(n, v); }
    void field(std::string_view n, std::vector<int>& v) override { match(n, v); }
    void field(std::string_view n, std::vector<std::string>& v) override { match(n, v); }
    void field(std::string_view n, std::vector<std::vector<double>>& v) override { match(n, v); }

private:
    template <class U>
    void match(std::string_view n, U& v) {
        if constexpr (std::is_same_v<T, U>)
            if (!found && n == name_) found = &v;
    }
    std::string_view name_;
};

Instance* blank_of(const Kind& k);  // k's blank, or a member's; nullptr when none
void free_blank(Instance* i);
}  // namespace detail

template <class T>
T* field_of(Instance& i, std::string_view name) {
    detail::FieldFinder<T> finder(name);
    i.describe(finder);
    return finder.found;
}

template <class T>
bool kind_has_field(const Kind& k, const char* field) {
    Instance* blank = detail::blank_of(k);
    if (!blank) return false;
    const bool found = field_of<T>(*blank, field) != nullptr;
    detail::free_blank(blank);
    return found;
}

template <class T>
std::string FieldName<T>::problem() const {
    if (!kind_.problem().empty()) return "";  // the kind's own check says it
    if (kind_has_field<T>(kind_.get(), field_)) return "";
    return std::string("object kind '") + kind_.name() + "' has no field '" + field_ + "'";
}

}  // namespace eng
