#pragma once
// The intro's three texts, shown over the intro backdrop without a box: the
// narration types one sentence in two parts with a pause between them, then
// the author credit fades in whole and the presents line types under it. No
// text answers the player; each moves on by itself, and the presents line
// leads on to the title. While the narration stands a skip goes to the title
// at once. One body, a use of the text box; the table in the .cpp gives what
// each text changes.
#include <string>

#include "core/core_data.h"
#include "core/dialog_box.h"
#include "engine/world/family.h"

struct intro_dialog_member {
    enum class End { credits, nothing, next_room };

    const char* kind;
    core::Texts CoreData::*line;  // its line in CoreData's texts; nullptr: its own
    double ready_in;
    double speed;
    bool fades_in;            // fades in by the box's own fade; else opaque at once
    double interval;          // steps a complete line stays
    double closing_time;
    double font;
    bool font_at_every_draw;  // the credits stand beside each other's fonts
    bool skippable;
    End end;
};

class intro_dialog : public dialog_box {
    ENGINE_FAMILY_DECL(intro_dialog, intro_dialog_member)
public:
    // The narration's line in a language (English for any but 1).
    static std::string narration(double language);

    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_create() override;
    void on_draw() override;

protected:
    void settings() override;
    void finish_closing() override;

private:
    void skip() const;
};
