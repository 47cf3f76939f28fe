#pragma once
// The title's completion figure, near its lower right corner: a share of the
// main game and a share of the second game, each up to 100, shown together as
// one number and "%". Worked out once, when the title room starts.
#include "core/dialog_box.h"

class CoreData;

namespace title {

// A MODE 1 level is worth its unlock and its three stars, the last three
// levels their unlock only; a MODE 2 level is worth four. Nothing opened
// beyond the first level gives a game's share 0.
double main_game_share(const CoreData& c);
double second_game_share(const CoreData& c);
inline double completion_percent(const CoreData& c) {
    return main_game_share(c) + second_game_share(c);
}

}  // namespace title

class progression_percent : public dialog_box {
    ENGINE_KIND_DECL(progression_percent)
public:
    double final_score = 0;
    double points = 0;
    double max_number_of_points = 243;
    double max_number_of_points_mb = 92;
    double color_mode = 0;  // 0 white, 1 black (over the wheel's second game)

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_end_step() override;
    void on_draw() override;
    // It answers nothing.
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;
};
