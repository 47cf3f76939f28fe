#pragma once
// The records panel at the foot of the level select: for the level under the
// cursor, which of its three achievements are held, and for an unearned
// moves or blocks achievement the number to beat. With the debug mode on it
// shows one text instead, the level's stored records and the total play time.
// A text box that cannot be advanced or closed and lives as long as the room;
// it only reads, and rebuilds itself at the end of a step that asked for it.
#include <string>

#include "core/dialog_box.h"

class record_dialog : public dialog_box {
    ENGINE_KIND_DECL(record_dialog)
public:
    double recheck = 0;  // 1 asks for a refresh at the end of this step
    double number_moves = 0;
    double number_blocks_destroyed = 0;
    std::string records_string;
    double draw_score = 0;
    const eng::Sprite* dlg_spr_achievement_A = nullptr;
    const eng::Sprite* dlg_spr_achievement_B = nullptr;
    const eng::Sprite* dlg_spr_achievement_C = nullptr;
    const eng::Sprite* dlg_spr_achievement_S = nullptr;

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_key_held(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}
    void on_end_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;

private:
    // `at_creation` picks the creation's wording of the debug text.
    void rebuild(bool at_creation);
    void draw_achievements(double level) const;
};
