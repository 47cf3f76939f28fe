// The game's own art and sound as the game loads them: the files agree with
// the manifest, the pieces of a level board read without colour, and the
// world tracks loop without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/core_data.h"
#include "core/rules.h"
#include "engine/rooms/room_parse.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"
#include "engine/world/fields.h"
#include "engine/world/names.h"
#include "level/collectible.h"
#include "level/copycat.h"
#include "level/cubo_goal.h"
#include "level/cubo_player.h"
#include "level_map.h"
#include "test_world.h"
#include "walls/cubo_wall_master.h"
#include "walls/wall_tile_rule.h"

using namespace cubo_test;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(CUBO_SOURCE_DIR) + "/assets";

struct Entry {
    std::string type, name;
    int w = 0, h = 0, frames = 1, detail = 1;
};

// The manifest's sprite, sound and music lines (first of a name wins, as in
// the game).
std::vector<Entry> manifest_entries() {
    std::ifstream in(kAssets + "/manifest.txt");
    std::vector<Entry> out;
    std::set<std::string> seen;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ws(line);
        Entry e;
        if (!(ws >> e.type >> e.name) || e.type[0] == '#') continue;
        if (e.type == "sprite") {
            ws >> e.w >> e.h;
            for (std::string kv; ws >> kv;)
                if (kv.rfind("frames=", 0) == 0) e.frames = std::stoi(kv.substr(7));
                else if (kv.rfind("detail=", 0) == 0) e.detail = std::stoi(kv.substr(7));
        } else if (e.type != "sound" && e.type != "music") {
            continue;
        }
        if (seen.insert(e.type + " " + e.name).second) out.push_back(e);
    }
    return out;
}

// A new manifest entry needs its file: scripts/make_assets.sh makes it.
TEST(AssetFiles, EveryEntryHasItsFileAndEveryFileAnEntry) {
    std::set<std::string> named;
    for (const Entry& e : manifest_entries()) {
        if (e.type == "sprite") {
            const std::string path = kAssets + "/sprites/" + e.name + ".png";
            named.insert(path);
            eng::Image img;
            ASSERT_TRUE(eng::assets::read_png(path, img)) << path;
            EXPECT_EQ(img.w, e.w * e.detail * e.frames) << e.name;
            EXPECT_EQ(img.h, e.h * e.detail) << e.name;
        } else {
            const char* dirs[] = {"/sounds/", "/music/"};
            int found = 0;
            for (const char* d : dirs)
                for (const char* ext : {".wav", ".ogg"}) {
                    const std::string path = kAssets + d + e.name + ext;
                    if (fs::exists(path)) {
                        named.insert(path);
                        ++found;
                    }
                }
            EXPECT_EQ(found, 1) << e.type << " " << e.name;
        }
    }
    for (const char* d : {"sprites", "sounds", "music"}) {
        if (!fs::exists(kAssets + "/" + d)) continue;
        for (const auto& f : fs::directory_iterator(kAssets + "/" + d))
            EXPECT_TRUE(named.count(f.path().string())) << f.path() << " is in no manifest line";
    }
}

// The player waits for the first frame only for what it shows: the intro
// names every world's track and the level grid (hidden there) but decodes
// none of them. A track is decoded once it is mixed for a sound device: a
// run without one plays it on from its length, read from the file's headers.
TEST(AssetLoading, TheFirstFrameDecodesOnlyWhatItShows) {
    TempDir save;
    boot_game(save.path());
    draw_every_step();
    eng::world().step();
    ASSERT_EQ(eng::world().room_name(), "Intro_Screen");
    for (const Entry& e : manifest_entries())
        if (e.type == "music") {
            EXPECT_FALSE(eng::assets::sound(e.name)->samples.made()) << e.name;
        }
    EXPECT_FALSE(eng::assets::sprite("spr_bg_grid")->frames.made());

    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    eng::world().step();
    const eng::Sound* title = eng::assets::sound("music_title_screen");
    ASSERT_TRUE(eng::audio::is_playing(title));
    EXPECT_FALSE(title->samples.made());
    EXPECT_GT(title->frames(), 44100u * 30) << "its length, from the headers";
    EXPECT_FALSE(eng::assets::sound("music_world_01")->samples.made());
    EXPECT_EQ(title->samples[1], title->samples.get()[1]);  // read, it decodes
    EXPECT_TRUE(title->samples.made());
    EXPECT_EQ(title->samples.size(), title->frames() * 2);
}

// Looped music must not click where its end meets its start: that step is no
// bigger than the ordinary steps between its samples. One-shot sounds start
// and end in silence, or each play would click.
TEST(AssetSounds, LoopsMeetTheirStartAndOneShotsEndInSilence) {
    eng::assets::load_manifest(kAssets);
    int tracks = 0;
    for (const Entry& e : manifest_entries()) {
        if (e.type == "sprite") continue;
        const eng::Sound* s = eng::assets::sound(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        const std::vector<float>& x = s->samples;
        ASSERT_GT(x.size(), 100u) << e.name;
        if (e.type == "music") {
            ++tracks;
            const size_t ch = static_cast<size_t>(s->channels), n = s->frames();
            for (size_t c = 0; c < ch; ++c) {
                std::vector<float> steps(n - 1);
                for (size_t i = 1; i < n; ++i) steps[i - 1] = std::abs(x[i * ch + c] - x[(i - 1) * ch + c]);
                auto p99 = steps.begin() + static_cast<long>(steps.size() * 99 / 100);
                std::nth_element(steps.begin(), p99, steps.end());
                EXPECT_LE(std::abs(x[c] - x[(n - 1) * ch + c]), std::max(*p99, 1e-4f)) << e.name << " side " << c;
            }
        } else {
            EXPECT_LT(std::abs(x.front()), 0.01f) << e.name;
            EXPECT_LT(std::abs(x.back()), 0.01f) << e.name;
        }
    }
    EXPECT_GT(tracks, 0);
}

// Joined walls read as one mass: in every wall set, the frame the tile rule
// picks for a set of neighbours runs opaque to each side that has one and
// keeps a clear margin on each side that has none.
TEST(AssetWalls, EachTileFrameRunsToTheSidesItJoins) {
    eng::assets::load_manifest(kAssets);
    for (int art = 1; art <= 4; ++art)
        for (const char* set : {"_2D_HD", "HD", "HD_High", "HD_Low"}) {
            const std::string name = "spr_wall_0" + std::to_string(art) + set;
            const eng::Sprite* s = eng::assets::sprite(name);
            ASSERT_EQ(s->frame_count(), 16) << name;
            for (int joins = 0; joins < 16; ++joins) {
                const wall_neighbours n{(joins & 1) != 0, (joins & 2) != 0, (joins & 4) != 0, (joins & 8) != 0};
                const int frame = wall_tile_frame(n);
                const eng::Image& img = s->frames[static_cast<size_t>(frame)];
                // The mean alpha of a frame's outermost row or column.
                auto edge = [&](bool column, int at) {
                    double sum = 0;
                    const int len = column ? img.h : img.w;
                    for (int i = 0; i < len; ++i) sum += (column ? img.at(at, i) : img.at(i, at)) >> 24;
                    return sum / len / 255.0;
                };
                const std::pair<bool, double> sides[] = {{n.up, edge(false, 0)},
                                                         {n.right, edge(true, img.w - 1)},
                                                         {n.down, edge(false, img.h - 1)},
                                                         {n.left, edge(true, 0)}};
                const char* side_names[] = {"up", "right", "down", "left"};
                for (int i = 0; i < 4; ++i) {
                    const auto& [joined, alpha] = sides[i];
                    if (joined)
                        EXPECT_GT(alpha, 0.8) << name << " frame " << frame << " leaves a gap " << side_names[i];
                    else
                        EXPECT_LT(alpha, 0.2) << name << " frame " << frame << " runs " << side_names[i]
                                              << " with no wall there";
                }
            }
        }
}

// ---------------------------------------------------------------- colour blindness

using Rgb = std::array<double, 3>;

double to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The light a viewer with no red (protanopia) or no green (deuteranopia)
// cones sees, as the standard full-severity simulation matrices give it, then
// reduced to luminance: what is left once hue can no longer be told.
using Matrix = std::array<Rgb, 3>;
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};

double seen_luminance(uint32_t argb, const Matrix& m) {
    const Rgb lin{to_linear(((argb >> 16) & 255) / 255.0), to_linear(((argb >> 8) & 255) / 255.0),
                  to_linear((argb & 255) / 255.0)};
    Rgb s{};
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
    return 0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2];
}

// Puts every piece of the room into one view, as the view switch will.
void show_view(int view) {
    for (eng::Instance* i : eng::world().list()) {
        for (auto [name, value] : {std::pair{"HD", double(view)}, {"Resize", 1.0}, {"check_my_sprite", 1.0}})
            if (double* f = eng::field_of<double>(*i, name)) *f = value;
    }
    steps(2);
    eng::world().draw_frame();
}

// One cell of the frame as luminance seen through a simulation.
std::vector<double> cell_seen(double x, double y, const Matrix& m) {
    const eng::Canvas& f = eng::world().frame();
    const double s = f.scale();
    std::vector<double> out;
    for (int py = static_cast<int>(y * s); py < static_cast<int>((y + 12) * s); ++py)
        for (int px = static_cast<int>(x * s); px < static_cast<int>((x + 12) * s); ++px)
            out.push_back(seen_luminance(f.pixel(px, py), m));
    return out;
}

double mean_difference(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / static_cast<double>(a.size());
}

// How far two cells differ in pattern once their brightness and contrast are
// taken away: what is left to tell them by when even light is not.
double shape_difference(const std::vector<double>& a, const std::vector<double>& b) {
    auto standard = [](const std::vector<double>& v) {
        double mean = 0, var = 0;
        for (double x : v) mean += x;
        mean /= static_cast<double>(v.size());
        for (double x : v) var += (x - mean) * (x - mean);
        const double sd = std::max(std::sqrt(var / static_cast<double>(v.size())), 1e-6);
        std::vector<double> z;
        for (double x : v) z.push_back((x - mean) / sd);
        return z;
    };
    return mean_difference(standard(a), standard(b));
}

// Measured: two wall switches alike but for colour differ by about 0.14, and
// two keys of one pose but of other bows by about 0.3; a switch with an
// emblem of its own by 0.44, an upright key beside one lying down by 0.8.
constexpr double kShapeApart = 0.35;

struct Piece {
    const char* what;
    double x, y;  // the top-left corner of its cell
};

// The cell an instance stands in, whether its origin is a corner or a centre.
Piece piece(const char* what, const eng::Instance* i) {
    EXPECT_NE(i, nullptr) << what;
    if (!i) return {what, 0, 0};
    const double c = rules::cell;
    return {what, std::floor(i->x / c) * c, std::floor(i->y / c) * c};
}

// What two pieces must differ in, beyond hue: their light, or their pattern
// once light is evened out.
enum class Apart { in_light, in_shape };

// In each of the views, through both simulations, every two pieces must
// still differ as asked.
void expect_apart(const std::vector<Piece>& pieces, std::initializer_list<int> views, Apart how) {
    const std::pair<const char*, const Matrix*> sims[] = {{"protanopia", &kProtanopia},
                                                          {"deuteranopia", &kDeuteranopia}};
    for (int view : views) {
        show_view(view);
        for (const auto& [sim_name, sim] : sims) {
            std::vector<std::vector<double>> seen;
            for (const Piece& p : pieces) seen.push_back(cell_seen(p.x, p.y, *sim));
            for (size_t a = 0; a < pieces.size(); ++a)
                for (size_t b = a + 1; b < pieces.size(); ++b) {
                    if (how == Apart::in_light)
                        EXPECT_GT(mean_difference(seen[a], seen[b]), 0.04)
                            << pieces[a].what << " and " << pieces[b].what << " in view " << view
                            << " with " << sim_name;
                    else
                        EXPECT_GT(shape_difference(seen[a], seen[b]), kShapeApart)
                            << pieces[a].what << " and " << pieces[b].what << " have one shape in view "
                            << view << " with " << sim_name;
                }
        }
    }
}

class BoardArt : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { boot_game(dir.path(), "", {{"--platform", "0"}}); }
};

// Every piece that can stand next to another on a level board, one to a
// cell with a free cell between: the three cubes, the key, the goal and the
// four hit points of wall. All differ in light; the cubes, the key, the goal
// and a wall also in shape (walls of other hit points differ by their cracks,
// too fine for this measure, and in the classic view share one sprite).
TEST_F(BoardArt, PiecesOfABoardDifferBeyondHueForColourBlindViewers) {
    enter_map("Art_Lineup", {"...........................",
                             ".P.Y.R.K.G.#.3.2.1.........",
                             "..........................."});
    std::vector<Piece> pieces{piece("player", eng::first<cubo_player>()),
                              piece("copycat", cubo_test::first_of("cubo_copycat")),
                              piece("inverted copycat", cubo_test::first_of("cubo_inverted_copycat")),
                              piece("key", eng::first<collectible>()),
                              piece("goal", eng::first<cubo_goal>())};
    const char* wall_names[] = {"wall hp 4", "wall hp 3", "wall hp 2", "wall hp 1"};
    int w = 0;
    for (const eng::Instance* i : eng::world().list())
        if (i->is<cubo_wall_master>() && w < 4) pieces.push_back(piece(wall_names[w++], i));
    ASSERT_EQ(pieces.size(), 9u);
    expect_apart(pieces, {0, 1, 2}, Apart::in_light);
    for (const Piece& wall : {pieces[5], pieces[8]}) {
        std::vector<Piece> kinds(pieces.begin(), pieces.begin() + 5);
        kinds.push_back(wall);
        expect_apart(kinds, {0, 1, 2}, Apart::in_shape);
    }
}

// The mechanisms that can share a board with them: the door's key beside the
// level's key, the door beside a wall of 2 hit points (its wood's colour),
// and the two colours of wall switch, each on a wall of its own. The
// classic view draws every wall switch with one sprite, so the switches are
// held apart in views 1 and 2.
TEST_F(BoardArt, MechanismsDifferBeyondHueForColourBlindViewers) {
    const std::vector<std::string> rows{"..........", "..........", ".........."};
    std::string room = room_size_lines(rows) +
                       "instance level_records 0 0\ninstance level_finisher 0 0\n"
                       "instance level_opening_dialog 0 0\n"
                       "instance collectible 12 12\ninstance door_key 36 12\n"
                       "instance door 60 12\ninstance cubo_wall_02 84 12\n"
                       "instance cubo_player 108 24\n";
    // Each switch faces up, on the wall below its cell.
    room += "instance cubo_wall_master 12 36\ninstance switch_B 18 30\n"
            "instance cubo_wall_master 36 36\ninstance speed_arrow_flipper_switch_U 42 30\n";
    eng::RoomDef def;
    std::string err;
    ASSERT_TRUE(eng::parse_room(room, "Art_Mechanisms.room", def, err)) << err;
    def.name = "Art_Mechanisms";
    eng::world().add_room(def);
    core_data().level_intro_dialog_read = 1;
    ASSERT_TRUE(eng::world().goto_room("Art_Mechanisms"));
    steps(2);

    const std::vector<Piece> keys_and_door{
        piece("key", eng::first<collectible>()), piece("door key", cubo_test::first_of("door_key")),
        piece("door", cubo_test::first_of("door")), piece("wall hp 2", cubo_test::first_of("cubo_wall_02"))};
    const std::vector<Piece> switches{piece("purple switch", cubo_test::first_of("switch_B")),
                                      piece("green switch", cubo_test::first_of("speed_arrow_flipper_switch_U"))};
    for (Apart how : {Apart::in_light, Apart::in_shape}) {
        expect_apart(keys_and_door, {0, 1, 2}, how);
        expect_apart(switches, {1, 2}, how);
    }
}

}  // namespace
