/*
 * Keeps a list of the live checked names and stops the run when one is bad. A name joins the list
 * in its constructor and leaves it in its destructor; the check asks each for its problem, then
 * looks for unknown kinds among the collision handlers.
 */
#include "engine/world/names.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {

// Built by the first name to register, so global names in different source files may be
// constructed in any order, and the vector outlives them.
std::vector<const CheckedName*>& living() {
    static std::vector<const CheckedName*> names;
    return names;
}

std::string members_of(const Kind& family) {
    std::string out;
    for (const Kind* k : all_kinds())
        if (k->row && k->is(&family)) out += (out.empty() ? "" : ", ") + k->name;
    return out;
}

}  // namespace

CheckedName::CheckedName() { living().push_back(this); }

CheckedName::~CheckedName() {
    auto& names = living();
    names.erase(std::remove(names.begin(), names.end(), this), names.end());
}

std::vector<std::string> name_problems() {
    std::vector<std::string> out;
    for (const CheckedName* n : living())
        if (std::string p = n->problem(); !p.empty()) out.push_back(p);
    for (const Kind* k : all_kinds())
        for (const std::string& other : k->unknown_contacts())
            out.push_back("object kind '" + k->name + "' has a collision handler for '" + other +
                          "', which is no object kind");
    return out;
}

void check_names_or_stop() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    stop_on_name_problems();
}

void stop_on_name_problems() {
    const std::vector<std::string> problems = name_problems();
    if (problems.empty()) return;
    for (const std::string& p : problems) std::fprintf(stderr, "cubo: %s\n", p.c_str());
    std::fprintf(stderr, "cubo: the game cannot start with these names\n");
    std::exit(1);
}

KindName::KindName(const char* name, KindFn family) : name_(name), family_(family) {}

const Kind* KindName::find() const {
    // Only a hit is kept; a name that found nothing is looked up again on the next call.
    if (!kind_) kind_ = find_kind(name_);
    return kind_;
}

const Kind& KindName::get() const {
    const Kind* k = find();
    if (!k) {
        // The start-up check stops every run before this; a test that skips it lands here.
        std::fprintf(stderr, "cubo: no object kind '%s'\n", name_);
        std::abort();
    }
    return *k;
}

std::string KindName::problem() const {
    const Kind* k = find();
    // With a family the kind must exist, have a row and descend from the family's kind, so a
    // parent without a row is refused.
    if (family_) {
        const Kind& family = family_();
        if (!k || !k->row || !k->is(&family))
            return "'" + std::string(name_) + "' is no member of the family '" + family.name +
                   "' (its members: " + members_of(family) + ")";
        return "";
    }
    return k ? "" : "no object kind '" + std::string(name_) + "'";
}

namespace detail {

// When k cannot be placed, the first placeable member in all_kinds() order stands in for it. The
// caller owns the result and frees it with free_blank.
Instance* blank_of(const Kind& k) {
    if (k.placeable()) return k.blank();
    for (const Kind* member : all_kinds())
        if (member->is(&k) && member->placeable()) return member->blank();
    return nullptr;
}

void free_blank(Instance* i) { delete i; }

}  // namespace detail

}  // namespace eng
