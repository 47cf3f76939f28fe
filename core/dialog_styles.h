#pragma once
// The game's text-box styles. Each names what its uses share; the uses to come
// are listed beside the style they start from.
#include "core/dialog_style.h"

namespace dialog_styles {

// The plain box, as every box starts: it opens with a fade and a pop after a
// second, types half a character a step and shows the continue arrow.
// `dialog_PC`; the pause, on its panel.
extern const dialog_style plain;

// The variant: types with sound beside a portrait on the left, moves on by
// itself, with arrow, click and closing sounds (`dialog_HTML5`).
extern const dialog_style variant;

// One line shown whole, ready at the first begin step, no continue arrow. The
// buttons below; the erase-data question; the title's touch buttons; the
// cutscene's world dialog, with its arrow.
extern const dialog_style whole_line;

// A `whole_line` of text alone, no box drawn. The debug read-outs; the
// records panel; the score board's title.
extern const dialog_style label;

// A `label` in the options screen's font, centred down its row. The option
// labels, their values (with the arrows) and the erase-data answers.
extern const dialog_style option_text;

// A `label` that stands at full size and opacity from its creation, with no
// fade-in and no pop. The counter pop-ups; the completion percentage; the star
// goals of the pause (which draw their empty box); the final level's board title.
extern const dialog_style shown_at_once;

// The counter pop-ups: a small number in the middle of its place, gone half a
// second after it shows, in a second's fade.
extern const dialog_style counter_popup;

// A button whose label is its line, left-aligned and centred down the box. The
// pause's buttons (closing in 30 steps); the score board's buttons (a slower
// fade-in, no pop).
extern const dialog_style button;

// Narrated text alone, at its full size from the start, moving on by itself,
// no arrow. The intro's narration, author credit and "presents".
extern const dialog_style narration;

// A typed story box: it waits three seconds before typing and is gone a second
// after it starts closing. The level-opening dialog; the final cutscene's lines.
extern const dialog_style story;

}  // namespace dialog_styles
