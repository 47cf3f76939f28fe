#pragma once
// Text-box styles: named presets of dialog_box settings. A style is the style
// it builds on and the settings in which it differs from that one; the root,
// `dialog_styles::plain`, changes nothing: it is the values a box starts with.
// A use takes its style first thing in its `settings()`, then sets only what
// differs from the style:
//
//     void counter_popup::settings() {
//         use_style(dialog_styles::counter_popup);
//         dialog_input = {eng::text::number(value)};
//     }
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

#include "core/dialog_box.h"

// One setting of a style: a number, the text colour, or a sprite by asset name
// (looked up when the style is taken, as a box looks up its own at creation).
class dialog_setting {
public:
    dialog_setting(double dialog_box::*field, double value) : set_(Number{field, value}) {}
    dialog_setting(uint32_t dialog_box::*field, uint32_t colour) : set_(Colour{field, colour}) {}
    dialog_setting(const eng::Sprite* dialog_box::*field, const char* sprite)
        : set_(Sprite{field, sprite}) {}

    void apply(dialog_box& b) const;
    // True when the box already holds what this setting gives it.
    bool holds(const dialog_box& b) const;

private:
    struct Number { double dialog_box::*field; double value; };
    struct Colour { uint32_t dialog_box::*field; uint32_t value; };
    struct Sprite { const eng::Sprite* dialog_box::*field; const char* name; };
    std::variant<Number, Colour, Sprite> set_;
};

struct dialog_style {
    const char* name;
    const dialog_style* base;  // nullptr only for the plain box
    std::vector<dialog_setting> changes;

    dialog_style(const char* name, const dialog_style* base,
                 std::initializer_list<dialog_setting> changes);

    // Every style of the game, in the order they were made.
    static const std::vector<const dialog_style*>& all();
};
