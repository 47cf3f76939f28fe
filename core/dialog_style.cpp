/*
 * Gives a text box the settings of a named style and lists every style constructed, each adding
 * its own address, so a style must stay where it was made.
 */
#include "core/dialog_style.h"

#include "engine/assets/assets.h"

namespace {

std::vector<const dialog_style*>& registry() {
    // Created at the first call, so styles constructed during static initialisation elsewhere find
    // it ready.
    static std::vector<const dialog_style*> styles;
    return styles;
}

}  // namespace

void dialog_setting::apply(dialog_box& b) const {
    if (auto* n = std::get_if<Number>(&set_)) b.*(n->field) = n->value;
    else if (auto* c = std::get_if<Colour>(&set_)) b.*(c->field) = c->value;
    else if (auto* s = std::get_if<Sprite>(&set_)) b.*(s->field) = eng::assets::sprite(s->name);
}

bool dialog_setting::holds(const dialog_box& b) const {
    if (auto* n = std::get_if<Number>(&set_)) return b.*(n->field) == n->value;
    if (auto* c = std::get_if<Colour>(&set_)) return b.*(c->field) == c->value;
    const Sprite& s = std::get<Sprite>(set_);
    return b.*(s.field) == eng::assets::sprite(s.name);
}

dialog_style::dialog_style(const char* n, const dialog_style* b,
                           std::initializer_list<dialog_setting> c)
    : name(n), base(b), changes(c) {
    registry().push_back(this);
}

const std::vector<const dialog_style*>& dialog_style::all() { return registry(); }

void dialog_box::use_style(const dialog_style& style) {
    // The base goes first, so where both set a field the style's own value stays.
    if (style.base) use_style(*style.base);
    for (const dialog_setting& s : style.changes) s.apply(*this);
}
