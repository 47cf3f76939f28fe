#pragma once
// The pause menu of a level room. It lets the level run on for a lead-in of
// 30 steps, then freezes it: a still image of the level goes into a surface,
// every instance but the run's keepers is deactivated and the sounds are
// paused. Over the still image stand its panel with the title, the buttons
// quit, restart and resume, and the level's stars. Resume closes the menu and
// wakes the level as it froze; restart and quit go through the finisher.
// The title is a one-line text box on the panel.
#include <string>
#include <vector>

#include "core/dialog_box.h"
#include "engine/world/family.h"
#include "pause/menu_button.h"

class pause : public dialog_box {
    ENGINE_KIND_DECL(pause)
public:
    double pause_option = 1;      // the choice: -1 quit, 0 restart, 1 resume
    int screenshot = -1;          // the still image, a surface of its own
    double surface_is_drawn = 0;  // 1 once the level is frozen

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent) override {}
    void on_draw() override;
    void on_room_end() override;
    void describe(eng::FieldVisitor& f) override;

    // Carries out the choice, when the pause takes one: open, not closing,
    // with its whole title shown. The keyboard's Enter and the pad come here.
    void confirm();
    bool takes_confirm() const;

protected:
    void settings() override;
    void finish_closing() override;

private:
    void freeze();
    void snapshot_level();
    void keep_menu_running();
    void highlight_choice();
    void close_menu(bool highlight_resume);
    int blank_surface(double alpha);

    std::vector<std::string> paused_sounds_;  // what the freeze paused
};

// The pause's buttons: `pause_quit`, `pause_restart`, `pause_resume`. The
// pause sets their opacity by its choice; the pointer entering one chooses it
// (on every input) and a press asks the pause to confirm.
class pause_button : public menu_button {
    ENGINE_FAMILY_DECL(pause_button, menu_button_member)
public:
    void on_create() override;
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent e) override;
    void on_draw() override {}
    void on_draw_end() override;

protected:
    void settings() override;
};
