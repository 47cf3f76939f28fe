#pragma once
// The faint grid over the floor of the levels, and the choice of which of the
// room's backdrop slots shows, by the kind of room it stands in and by world.
// It keeps a view of its own, which the view switch moves (it registers as a
// receiver of the switch): in views 1 and 2 it shows at alpha 0.125 with the
// level's backdrop, in view 0 both are hidden. In the intro, the title, the
// level select, the options screen and any cutscene the grid stays hidden.
#include "engine/world/instance.h"
#include "level/view_receiver.h"

class BG_grid : public eng::Instance, public view_receiver {
    ENGINE_KIND_DECL(BG_grid)
public:
    BG_grid() { HD = 1; Resize = 1; }

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void apply_view() override;

private:
    enum class moment { creation, resize };
    void choose_backdrop(moment when);
};
