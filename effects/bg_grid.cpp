#include "effects/bg_grid.h"

#include "core/core_data.h"
#include "core/rules.h"
#include "effects/backdrop_slots.h"
#include "effects/world_bands.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/level_finisher.h"
#include "names/levelselect.h"
#include "names/options.h"
#include "names/special.h"
#include "names/title.h"

ENGINE_KIND(BG_grid, eng::Instance)

namespace {

const eng::KindName grid_kind{"BG_grid"};
VIEW_RECEIVER(BG_grid, grid_kind, view_rank::grid, true)

// Where each level's grid stands, so that its lines run between that level's
// cells; every other level has none.
struct grid_offset {
    double level, x, y;
};
constexpr grid_offset kOffsets[] = {
    {1, -6, -6},  {2, 0, -6},   {3, -6, 0},   {9, -6, 0},   {21, -6, -6},
    {22, -6, -6}, {23, -6, 0},  {25, 0, -6},  {27, -6, -6}, {28, -6, -6},
    {29, -6, 0},  {31, -6, -6}, {32, -2, 0},  {34, -6, 0},  {39, -4, 0},
};

// Rooms where the grid stays hidden.
const eng::KindName* const kMarkers[] = {&names::fade_in_to_intro, &names::PlimskScreenObject,
                                         &names::level_select, &names::options_menu_handler,
                                         &names::cutscene};

// The kind of room, told by exactly which of these stand in it.
enum class room_kind { other, intro, title, level_select, level, cutscene };
room_kind room_now() {
    const bool narration = eng::exists(names::intro_dialog_narration),
               version = eng::exists(names::version_number),
               select = eng::exists(names::level_select), finisher = eng::exists<level_finisher>(),
               director = eng::exists(names::cutscene);
    const int n = narration + version + select + finisher + director;
    if (n == 1 && narration) return room_kind::intro;
    if (n == 1 && version) return room_kind::title;
    if (n == 1 && select) return room_kind::level_select;
    if (n == 1 && finisher) return room_kind::level;
    if (n == 2 && finisher && director) return room_kind::cutscene;
    return room_kind::other;
}

// A slot of a world of the bands of ten; none past them.
void show_world_alone(double level) {
    const int w = world_of_progress(level);
    if (w > 0) show_backdrop_slot(w, true, true);
}

constexpr double kShownAlpha = 0.125;

}  // namespace

void BG_grid::on_create() {
    xscale = yscale = rules::hd_scale;
    const double level = core_data().current_level;
    for (const grid_offset& o : kOffsets)
        if (o.level == level) {
            x += o.x;
            y += o.y;
        }
    Resize = 1;
    HD = 1;
    choose_backdrop(moment::creation);
    depth = -y + 2 * eng::world().room_height() + 1;
}

void BG_grid::choose_backdrop(moment when) {
    const CoreData& core = core_data();
    switch (room_now()) {
        case room_kind::intro: show_backdrop_slot(0, false, false); break;
        case room_kind::title: show_world_alone(core.number_levels_unlocked); break;
        case room_kind::level_select: {
            for (int s = 1; s <= kSceneryWorlds; ++s) show_backdrop_slot(s, false, false);
            const int w = world_number(
                *names::level_select_current_world.in(*eng::first(names::level_select)));
            if (w > 0)
                for (int s = 0; s < eng::kBackgroundSlots; ++s) eng::world().background(s).visible = s == w;
            break;
        }
        case room_kind::level:
            // Its look and place once; a switch back to a view with it only shows it again.
            if (when == moment::creation) show_backdrop_slot(0, true, false);
            else eng::world().background(0).visible = true;
            break;
        case room_kind::cutscene: show_world_alone(core.current_level); break;
        case room_kind::other: break;
    }
}

// The look of its view: in view 0 neither the grid nor the level's backdrop.
void BG_grid::apply_view() {
    sprite = eng::assets::sprite("spr_bg_grid");
    frame = 0;
    frame_speed = 0;
    if (HD == 0) {
        eng::world().background(0).visible = false;
        alpha = 0;
    } else {
        choose_backdrop(moment::resize);
        alpha = kShownAlpha;
    }
}

void BG_grid::on_step() {
    take_view();
    for (const eng::KindName* m : kMarkers)
        if (eng::exists(*m)) alpha = 0;
}

void BG_grid::describe(eng::FieldVisitor& f) {
    f("HD", HD);
    f("Resize", Resize);
}
