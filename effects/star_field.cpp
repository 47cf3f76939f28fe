/*
 * Makes whole fields of stars and moves each star by the motion in its kind's table row. A creator
 * works out a world number, make_star_field turns it into a row of kFields, and the kind name
 * there selects the star's own row in kStars. Creation then sets look, place and velocity once;
 * the step handler only wraps or restarts stars that leave, and makes warp stars grow.
 */
#include "effects/star_field.h"

#include <array>
#include <cmath>

#include "core/core_data.h"
#include "effects/world_bands.h"
#include "engine/world/names.h"
#include "engine/world/world.h"
#include "level/level_finisher.h"
#include "names/levelselect.h"
#include "names/special.h"
#include "names/title.h"

namespace {

constexpr std::array<star_member, 8> kStars{{
    {"star", "spr_star", star_motion::rising},  // the intro's
    {"star_world_01", "spr_star_world_01", star_motion::still},
    {"star_world_02", "spr_star_world_02", star_motion::warp},
    {"star_world_03", "spr_star_world_03", star_motion::still},
    {"star_world_04", "spr_star_world_04", star_motion::drifting},
    {"star_world_05", "spr_star_world_05", star_motion::rising},
    {"star_world_06", "spr_star_world_06", star_motion::still},
    {"star_world_07", "spr_star_world_07", star_motion::still},
}};

// A world's field: which stars and how many, and whether its lamp comes too.
struct star_field_row {
    // Every row passes the same kind function, so the name is what tells the worlds' stars apart;
    // it must match a name in kStars.
    eng::KindName stars;
    int count;
    bool lamp;
};
// Indexed by world number less one, so the rows must stay in world order.
const star_field_row kFields[kSceneryWorlds] = {
    {eng::KindName{"star_world_01", &field_star::kind}, 250, false},
    {eng::KindName{"star_world_02", &field_star::kind}, 400, true},
    {eng::KindName{"star_world_03", &field_star::kind}, 250, false},
    {eng::KindName{"star_world_04", &field_star::kind}, 250, false},
    {eng::KindName{"star_world_05", &field_star::kind}, 250, false},
    {eng::KindName{"star_world_06", &field_star::kind}, 250, false},
    {eng::KindName{"star_world_07", &field_star::kind}, 250, false},
};

const eng::KindName bulb_goal{"bulb_goal"};

// A warp star's growth and its bounds.
constexpr double kWarpRestartAlpha = -0.025, kWarpRestartScale = 0.25;
constexpr double kWarpMostAlpha = 0.5, kWarpMostScale = 0.75;

// Stars lie in the band behind everything, the lower on the screen the nearer.
double star_depth(double y) { return 4 * eng::world().room_height() - y; }

}  // namespace

ENGINE_FAMILY(field_star, eng::Instance, kStars)

void field_star::on_create() {
    sprite = eng::assets::sprite(member().sprite);
    frame_speed = 0;
    switch (member().motion) {
        case star_motion::rising: start_rising(); break;
        case star_motion::warp:
        case star_motion::drifting: start_radial(); break;
        case star_motion::still: {
            // Its own look: a faint point where it was made.
            eng::World& w = eng::world();
            alpha = w.random(0.5);
            xscale = 0.25 + w.random(0.5);
            yscale = 0.25 + w.random(0.5);
            depth = star_depth(y);
            break;
        }
    }
}

// A faint star anywhere in the room that rises for ever, faster in a cutscene's room.
void field_star::start_rising() {
    eng::World& w = eng::world();
    alpha = w.random(0.5);
    x = w.random(w.room_width());
    y = w.random(w.room_height());
    // Both must stand: either one alone leaves the slower range.
    const bool cutscene_room = eng::exists<level_finisher>() && eng::exists(names::cutscene);
    set_motion(90, w.random(cutscene_room ? 2 : 1));
    xscale = 0.25 + w.random(0.5);
    yscale = 0.25 + w.random(0.5);
    depth = star_depth(y);
}

// Heading out from the room's middle, fainter and smaller the nearer it starts.
void field_star::start_radial() {
    eng::World& w = eng::world();
    const double W = w.room_width(), H = w.room_height();
    const double px = w.random(W), py = w.random(H);
    const double cx = W / 2, cy = H / 2;
    // Distance from the middle as a share of the distance to a corner: 0 at the middle, 1 in a
    // corner. In an 800 by 600 room a star at (600, 300) gets 200 / 500 = 0.4, so its alpha is
    // -0.125 and it starts unseen.
    const double q = eng::point_distance(cx, cy, px, py) / eng::point_distance(cx, cy, 0, 0);
    alpha = q - 0.525;
    // Runs from -0.25 near the middle to 1.25 in a corner; a negative scale mirrors the art.
    xscale = q - 0.25 + w.random(0.5);
    yscale = q - 0.25 + w.random(0.5);
    x = px;
    y = py;
    const double s = w.random(1);
    set_motion(eng::point_direction(cx, cy, px, py), s);  // 0 at the middle itself
    depth = star_depth(y);
    if (member().motion == star_motion::warp) {
        x_initial = cx;
        y_initial = cy;
        // Both gains follow the speed, so growth depends on distance covered, not on time. Flying
        // W / 2 pixels takes W / (2s) steps and adds 0.25 to alpha and 0.5 to the scale, whatever
        // s is.
        alpha_speed = 0.5 * s / W;
        scale_speed = s / W;
    }
}

void field_star::on_step() {
    eng::World& w = eng::world();
    const eng::View& v = w.view();
    const double W = w.room_width(), H = w.room_height();
    switch (member().motion) {
        case star_motion::still: break;
        case star_motion::rising:
            // Only y moves; the depth stays the one worked out from the y at creation.
            if (y < v.y) y = v.y + H;
            break;
        case star_motion::warp:
            alpha += alpha_speed;
            xscale += scale_speed;
            yscale += scale_speed;
            // Speed and direction are left alone, so a restarted star flies the same line again.
            if (x < v.x || x > v.x + W || y < v.y || y > v.y + H) {
                x = x_initial;
                y = y_initial;
                // Just below zero, so the star comes into sight a little way out: alpha passes 0
                // after 0.05 * W pixels, 40 in a room 800 wide.
                alpha = kWarpRestartAlpha;
                xscale = yscale = kWarpRestartScale;
            }
            alpha = std::min(alpha, kWarpMostAlpha);
            // Also trims a star created near a corner, whose scale may start as high as 1.25, in
            // its first step.
            xscale = std::min(xscale, kWarpMostScale);
            yscale = std::min(yscale, kWarpMostScale);
            break;
        case star_motion::drifting:
            // Back in from below when it leaves above, across the sides; what
            // leaves below is gone.
            if (y < v.y) y = v.y + H;
            if (x < 0) x = W;
            if (x > W) x = 0;
            break;
    }
}

void field_star::describe(eng::FieldVisitor& f) {
    f("x_initial", x_initial);
    f("y_initial", y_initial);
    f("alpha_speed", alpha_speed);
    f("scale_speed", scale_speed);
}

void make_star_field(int w) {
    // Guards the index below; 0 is what the world functions return for no world.
    if (w < 1 || w > kSceneryWorlds) return;
    const star_field_row& field = kFields[w - 1];
    eng::World& world = eng::world();
    const double W = world.room_width(), H = world.room_height();
    // Looked up by name, so a second field for world 2 in the same room does not stack another
    // light on the first.
    if (field.lamp && !eng::exists(bulb_goal)) eng::create(bulb_goal, W / 2, H / 2);
    for (int i = 0; i < field.count; ++i) {
        // Only the still stars keep this point; the other motions draw a new one in their
        // creation.
        const double x = world.random(W), y = world.random(H);
        eng::create(field.stars, x, y);
    }
}

ENGINE_KIND(background_star_creator, eng::Instance)

void background_star_creator::on_create() {
    visible = false;
    // Bands of ten, rounded up: 10 unlocked levels give world 1, 11 give world 2.
    if (eng::exists(names::version_number))
        make_star_field(world_of_level(core_data().number_levels_unlocked));
    // The current world is read from the level select's own field, so that instance must exist,
    // with the field set, before this one is created. A value that is not a whole number from 1 to
    // 7 becomes 0 and makes no stars.
    if (eng::Instance* select = eng::first(names::level_select))
        make_star_field(world_number(*names::level_select_current_world.in(*select)));
    // The stars do not refer back to their creator, so it can go at once.
    eng::destroy(this);
}
