#pragma once
// The level's three stars as pictures: the pause's stars (`pause_star_01` the
// key in the middle, `_02` the moves on the left, `_03` the clean run on the
// right), and the standing icons a room may hold (`star_A_info`, `_B_info`,
// `_C_info`). Each shows its star of the level in play at full strength when
// held and as a faint shadow when not, read once at its creation. The pause's
// stars also show the target of a missing star, take the special levels'
// looks, carry the clean run's three marks and fade out when the pause
// closes. One body; the table in the .cpp says what each member changes.
#include "core/dialog_box.h"
#include "engine/world/family.h"
#include "engine/world/world.h"
#include "pause/pop_icon.h"

struct star_icon_member;

class star_icon : public pop_icon {
    ENGINE_FAMILY_DECL(star_icon, star_icon_member)
public:
    double this_star_has_been_obtained = 0;
    eng::Ref<eng::Instance> dlg_score_goal;  // the target number it made, if any

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

    // The pause closes: a star of the pause settles and fades out; a
    // standing icon is left as it is.
    void close_with_the_pause();
};

// The target number over a missing pause star: the whole number at once,
// centred on its place, until the pause's close fades it out.
class pause_star_score_goals : public dialog_box {
    ENGINE_KIND_DECL(pause_star_score_goals)
public:
    void on_create() override;
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}
    void on_draw() override;

protected:
    void settings() override;
};
