#pragma once
// The title screen's own objects, besides its menus: the controller that
// shows the title art, starts the title music and brings the press-start
// prompt 45 steps after the room starts; the version mark; and the prompt,
// which blinks and opens the menu of the build's input when answered.
#include <string>

#include "engine/world/instance.h"

class PlimskScreenObject : public eng::Instance {
    ENGINE_KIND_DECL(PlimskScreenObject)
public:
    double i = 45;  // steps until the prompt shows

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void describe(eng::FieldVisitor& f) override;
};

// Marks the title room; shows the version.
class version_number : public eng::Instance {
    ENGINE_KIND_DECL(version_number)
public:
    void on_create() override;
};

class PressSpace : public eng::Instance {
    ENGINE_KIND_DECL(PressSpace)
public:
    double i = 0;          // the blink's counter
    double animation = 0;  // and its phase
    std::string language_code;  // the code its art was named with ("" for English)

    void on_create() override;
    void on_step() override;
    void on_key_press(eng::Key k) override;
    void on_mouse(eng::MouseEvent e) override;
    void describe(eng::FieldVisitor& f) override;

    // The start of the menus on the keyboard and the gamepad: the wheel's
    // controller, which opens the list in this build.
    void open_menu();

private:
    void choose_art();
};
