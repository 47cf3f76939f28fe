#pragma once
// How the cutscenes end: `fade_in_to_unlocked_level_dialog`, an overlay that
// fades in over the whole room and, once opaque, clears the final glows and
// opens the dialog when none is open; and `cutscene_unlocked_level_dialog`,
// a text box whose closing stores the progress and leaves the cutscene. The
// world cutscene's line names the world's tenth level ("LEVEL 20 IS NOW
// UNLOCKED"); closing it saves and goes to the level select. The final
// cutscene types three lines; closing it opens what the board would, gives
// level 61 its three stars, saves and lets the finisher go on.
#include <string>

#include "core/dialog_box.h"
#include "engine/world/instance.h"

class fade_in_to_unlocked_level_dialog : public eng::Instance {
    ENGINE_KIND_DECL(fade_in_to_unlocked_level_dialog)
public:
    double fade_in_timer = 30;  // steps before it fades

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;
};

class cutscene_unlocked_level_dialog : public dialog_box {
    ENGINE_KIND_DECL(cutscene_unlocked_level_dialog)
public:
    // The world cutscene's line, built from the level in play.
    std::string line() const;

    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void on_step() override;

protected:
    void settings() override;
    void finish_closing() override;

private:
    void advance();
};

// The number the world line names for the level in play: the tenth level of
// its world for levels 1 to 9, 11 to 19 ... 51 to 59; a space otherwise.
std::string unlocked_level_number(double current_level);
