#pragma once
// The game's rule numbers, each stated once: the shape of the two games'
// level lists, the grid the cubes slide on, the sizes of the lights and the
// input platforms. Every subsystem reads them from here.

namespace rules {

// --- levels and worlds ---
inline constexpr int levels_per_world = 10;
inline constexpr int main_game_levels = 63;    // MODE 1: levels 1..63, 7 worlds
inline constexpr int second_game_levels = 23;  // MODE 2: levels 1..23, 3 worlds
// MODE 1's last world: levels 61..63 end in the final cutscene.
inline constexpr int first_final_level = 61;
inline constexpr int last_final_level = 63;
// MODE 1 levels 10, 20 .. 60 hold the formation cube.
inline constexpr int first_special_level = 10;
inline constexpr int last_special_level = 60;

constexpr int worlds(int levels) { return (levels + levels_per_world - 1) / levels_per_world; }
constexpr bool is_final_level(double level) { return level >= first_final_level; }
constexpr bool is_special_level(double level) {
    for (int l = first_special_level; l <= last_special_level; l += levels_per_world)
        if (level == l) return true;
    return false;
}

// --- the grid ---
inline constexpr double cell = 12;        // px; also the cap of a cube's speed a step
inline constexpr double snap_x = 2;       // a cube at rest stands on multiples of these
inline constexpr double snap_y = 6;
inline constexpr double hd_scale = 1.0 / 6.0;  // high-definition art is made 6 times larger

// --- drawing bands ---
// A depth of -y + band x the room's height (lower draws on top): within a band
// what stands lower on the screen draws in front, and every band keeps its
// place whatever y is.
namespace band {
inline constexpr double raised_walls = -1;
inline constexpr double normal_walls = 0;
inline constexpr double sunk_walls = 1;          // the classic and flat views
inline constexpr double floor_marks = 2;
inline constexpr double sunk_walls_sunken = 3;   // the 2.5D view: under the floor marks
}  // namespace band
constexpr double band_depth(double y, double band, double room_height) { return -y + band * room_height; }

// --- lights (diameters in px) ---
inline constexpr double cube_light = 128;  // cubes, the key, the goal's shadow, lamps
inline constexpr double shot_light = 32;
inline constexpr double shot_trail_light = 16;  // a shot's trail mark, times its width

// --- shots ---
// The cubes shoot once more than this many levels of the game in play are open.
inline constexpr double levels_open_before_shots = 3;
inline constexpr double shot_speed = 12;  // px a step

// --- the screen ---
// The game's base size; the window is a whole multiple of it.
inline constexpr int base_width = 320;
inline constexpr int base_height = 180;

// --- the player's settings ---
inline constexpr double highest_volume = 10;  // music and sound effects: levels 0..10

// --- input ---
// `Game_Platform` of CoreData: which input the build plays with.
enum class Platform { keyboard_mouse = 0, gamepad = 1, touch = 2 };
inline constexpr Platform default_platform = Platform::gamepad;

constexpr bool is_platform(double game_platform, Platform p) {
    return game_platform == static_cast<double>(p);
}

// --- gamepads and touch ---
inline constexpr double pad_direction = 0.65;  // a stick past this gives a direction
inline constexpr double pad_trigger = 0.75;    // a trigger at this or more fires
inline constexpr double pad_dead_zone = 0.05;  // stick readings nearer 0 count as 0
inline constexpr double swipe_length = 12;     // px along its axis for a swipe
inline constexpr double gesture_steps = 15;    // a gesture's release comes within these

// --- stepped fades ---
// An opacity or size stepped by a fraction reaches its end within this, so a
// fade of ten steps of 0.1 ends on its tenth step, not an eleventh.
inline constexpr double step_tolerance = 1e-9;
constexpr bool faded_out(double alpha) { return alpha <= step_tolerance; }

}  // namespace rules
