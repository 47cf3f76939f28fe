// A decoded image is drawn over the frame through the stretches of its rows
// that hold anything, copying the opaque ones, reusing a texel row for the
// device rows that share it, and reading a large image drawn a whole number
// of times smaller from its thinned-out columns. Each of those must give the
// pixels of the same image drawn texel by texel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/drawing/canvas.h"
#include "engine/assets/image_runs.h"
#include "test_world.h"

using eng::Blend;
using eng::Canvas;
using eng::Image;

namespace {

// Rows of stretches of clear, opaque and translucent texels, their lengths
// on both sides of what the runs treat as short; the first rows wholly
// clear, wholly opaque and wholly translucent.
Image rows_of_every_kind(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Image im;
    im.w = w;
    im.h = h;
    im.px.resize(static_cast<size_t>(w) * h);
    const int lengths[] = {1, 3, 7, 8, 31, 32, 33, 127, 128, 129, 200};
    for (int y = 0; y < h; ++y) {
        uint32_t* row = im.px.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w;) {
            const int kind = y < 3 ? y : static_cast<int>(rng() % 3);
            const int n = y < 3 ? w : lengths[rng() % std::size(lengths)];
            for (int e = std::min(w, x + n); x < e; ++x) {
                const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
                row[x] = (a << 24) | (rng() & 0xFFFFFFu);
            }
        }
    }
    return im;
}

Image without_runs(const Image& im) {
    Image plain = im;
    plain.runs = nullptr;
    return plain;
}

// An opaque frame known to be so, as the game's is after its clear, with
// varied pixels drawn over it.
Canvas opaque_frame(int lw, int lh, double scale) {
    Canvas c(lw, lh, scale);
    c.clear(0x203040, 1);
    std::mt19937 rng(7);
    Image under;
    under.w = c.pw();
    under.h = c.ph();
    under.px.resize(static_cast<size_t>(under.w) * under.h);
    for (uint32_t& p : under.px) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    c.draw_image(under, 0, 0, 0, 0, 1 / scale, 1 / scale, 0, 0xFFFFFF, 1, Blend::Normal);
    return c;
}

TEST(CanvasRuns, ImagesWithRunsGiveThePixelsOfThePlainDraw) {
    Image big = rows_of_every_kind(300, 240, 1);  // large enough to be thinned out
    Image small = rows_of_every_kind(37, 9, 2);
    eng::find_runs(big);
    eng::find_runs(small);
    ASSERT_NE(eng::runs_of(big), nullptr);
    const Image big_plain = without_runs(big), small_plain = without_runs(small);
    struct Scale {
        double xs, ys;
    };
    // A texel to several device pixels, one, and several texels to one (a
    // whole number of them, as the backdrops at render scale 2); flipped and
    // mirrored; and a hair off a whole scale, as the text boxes draw.
    const Scale scales[] = {{1.0 / 6, 1.0 / 6}, {0.25, 0.25},  {0.5, 0.5},        {1, 1},
                            {1.0003, 1.0003},   {2.5, -2.5},   {-1, 1},           {6, 6},
                            {-1.0 / 6, 1.0 / 6}, {-0.5, -0.5}, {-0.25, 1.0 / 6}, {-1.0 / 3, -1.0 / 3}};
    struct Look {
        uint32_t tint;
        double alpha;
    };
    const Look looks[] = {{0xFFFFFF, 1}, {0xFFFFFF, 0.4}, {0x3080F0, 1}};
    const double places[][2] = {{-7.3, 3.2}, {0, 0}, {13.77, -4.5}, {41.5, 30.25}};
    for (double scale : {1.0, 2.0, 6.0}) {
        const Canvas start = opaque_frame(60, 40, scale);
        for (const auto& [img, plain] : {std::pair{&big, &big_plain}, std::pair{&small, &small_plain}})
            for (const Scale& s : scales)
                for (const Look& l : looks)
                    for (const auto& at : places) {
                        auto drawn = [&](const Image& im) {
                            Canvas c = start;
                            c.draw_image(im, 3, 2, at[0], at[1], s.xs, s.ys, 0, l.tint, l.alpha,
                                         Blend::Normal);
                            return c.image().px;
                        };
                        ASSERT_TRUE(drawn(*img) == drawn(*plain))
                            << img->w << "x" << img->h << " at render scale " << scale << ", scale "
                            << s.xs << "," << s.ys << ", tint " << std::hex << l.tint << std::dec
                            << ", alpha " << l.alpha << ", at " << at[0] << "," << at[1];
                    }
    }
    // The table reached the thinned-out columns, not only the texel walk.
    const eng::ImageRuns* runs = eng::runs_of(big);
    ASSERT_NE(runs, nullptr);
    EXPECT_FALSE(runs->thinned.empty());
    EXPECT_TRUE(std::any_of(runs->thinned.begin(), runs->thinned.end(),
                            [](const eng::ImageRuns::Thinned& t) { return t.mirrored; }));
}

// Over a frame known to be opaque, turned images are gathered a row at a
// time and laid over it in the vector loop; over pixels not known to be
// opaque (the same pixels, after someone held them) they are drawn texel by
// texel. Both must agree, at any angle, mirrored or not, with every tint and
// fade, wholly inside the frame and cut off by its edges.
TEST(CanvasRuns, TurnedImagesGiveThePixelsOfThePlainDraw) {
    Image art = rows_of_every_kind(72, 72, 5), plain_art = rows_of_every_kind(19, 13, 6);
    eng::find_runs(art);
    const double angles[] = {37, 90, 180, 270, -33.5, 359.9};
    const double scales[][2] = {{1.0 / 6, 1.0 / 6}, {-1.0 / 3, 1.0 / 3}, {1.7, -0.9}};
    const double places[][2] = {{30, 20}, {-2.5, 3.25}, {58.7, 39.1}};
    for (double scale : {2.0, 6.0}) {
        const Canvas start = opaque_frame(60, 40, scale);
        for (const Image* im : {&art, &plain_art})
            for (double angle : angles)
                for (const auto& s : scales)
                    for (uint32_t tint : {0xFFFFFFu, 0x3080F0u})
                        for (double alpha : {1.0, 0.4})
                            for (const auto& at : places) {
                                Canvas fast = start, slow = start;
                                slow.image();  // no longer known to be opaque
                                ASSERT_TRUE(fast.opaque() && !slow.opaque());
                                for (Canvas* c : {&fast, &slow})
                                    c->draw_image(*im, im->w / 2.0, im->h / 3.0, at[0], at[1], s[0], s[1],
                                                  angle, tint, alpha, Blend::Normal);
                                ASSERT_TRUE(fast.image().px == slow.image().px)
                                    << im->w << "x" << im->h << " at render scale " << scale << ", angle "
                                    << angle << ", scale " << s[0] << "," << s[1] << ", tint " << std::hex
                                    << tint << std::dec << ", alpha " << alpha << ", at " << at[0] << ","
                                    << at[1];
                            }
    }
}

// Images blown up so far that a texel covers a long stretch of a row (a glow
// over the whole frame, a light shaft stretched across the room, a one-pixel
// cover) are laid over the frame one texel's stretch at a time. Over pixels
// not known to be opaque they are drawn texel by texel; both must agree,
// turned or not, mirrored, tinted and faded, inside the frame and cut off by
// its edges, down to stretches of a single pixel where a texel's edge falls.
TEST(CanvasRuns, BlownUpImagesGiveThePixelsOfThePlainDraw) {
    Image shaft;  // one column, bright in the middle, clear at its ends
    shaft.w = 1;
    shaft.h = 8;
    for (uint32_t a : {0u, 60u, 180u, 255u, 255u, 180u, 60u, 0u}) shaft.px.push_back((a << 24) | 0xFFF0C0u);
    eng::find_runs(shaft);
    Image glow = rows_of_every_kind(12, 12, 8), cover;
    eng::find_runs(glow);
    cover.w = cover.h = 1;
    cover.px = {0xFF000000u};
    eng::find_runs(cover);
    struct Case {
        const Image* im;
        double xs, ys;
    };
    const Case cases[] = {{&shaft, 640, 5}, {&shaft, 640, 1}, {&shaft, -90, 2.5}, {&glow, 30, 30},
                          {&glow, -3.1, 2.4}, {&glow, 1.0, 0.75}, {&cover, 332, 192}, {&cover, 17.5, -9}};
    const double angles[] = {0, 37, 90, -123.4, 1890.64};
    const double places[][2] = {{30, 20}, {-2.5, 3.25}, {58.7, 39.1}};
    for (double scale : {2.0, 6.0}) {
        const Canvas start = opaque_frame(60, 40, scale);
        for (const Case& k : cases)
            for (double angle : angles)
                for (uint32_t tint : {0xFFFFFFu, 0x3080F0u})
                    for (double alpha : {1.0, 0.4})
                        for (const auto& at : places) {
                            Canvas fast = start, slow = start;
                            slow.image();  // no longer known to be opaque
                            for (Canvas* c : {&fast, &slow})
                                c->draw_image(*k.im, k.im->w / 3.0, k.im->h / 2.0, at[0], at[1], k.xs, k.ys, angle,
                                              tint, alpha, Blend::Normal);
                            ASSERT_TRUE(fast.image().px == slow.image().px)
                                << k.im->w << "x" << k.im->h << " at render scale " << scale << ", angle " << angle
                                << ", scale " << k.xs << "," << k.ys << ", tint " << std::hex << tint << std::dec
                                << ", alpha " << alpha << ", at " << at[0] << "," << at[1];
                        }
    }
}

// A row of a small image as a call draws it is kept for the next call that
// draws an image at the same scale and place within a texel: an image made
// where another of its size was, after that one is gone, shows its own texels.
TEST(CanvasRuns, AnImageInThePlaceOfAnotherOfItsSizeShowsItsOwnTexels) {
    Canvas c(60, 40, 6);
    c.clear(0x000000, 1);
    for (uint32_t seed : {11u, 12u, 13u}) {
        auto im = std::make_unique<Image>(rows_of_every_kind(12, 12, seed));
        eng::find_runs(*im);
        const Image plain = without_runs(*im);
        Canvas fast = c, slow = c;
        fast.draw_image(*im, 0, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1, Blend::Normal);
        slow.draw_image(plain, 0, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 1, Blend::Normal);
        ASSERT_TRUE(fast.image().px == slow.image().px) << "image " << seed;
    }
}

// Every n-th column of an image, from each place within the first n, read
// forwards and mirrored (from the last column back), for a large image and a
// cell-sized one; n = 1 forwards is the image itself.
TEST(CanvasRuns, ThinnedColumnsAreTheImagesOwn) {
    Image big = rows_of_every_kind(301, 230, 3), small = rows_of_every_kind(72, 72, 4);
    eng::find_runs(big);
    eng::find_runs(small);
    for (const Image* im : {&big, &small})
        for (bool mirrored : {false, true})
            for (int n : {1, 2, 3, 6})
                for (int phase = 0; phase < n; ++phase) {
                    const auto t = eng::every_nth_column(*im, n, phase, mirrored);
                    if (n == 1 && !mirrored) {
                        EXPECT_EQ(t, nullptr);
                        continue;
                    }
                    ASSERT_NE(t, nullptr) << n << " " << phase << " " << mirrored;
                    ASSERT_EQ(t->w, (im->w - phase + n - 1) / n);
                    ASSERT_EQ(t->h, im->h);
                    ASSERT_NE(eng::runs_of(*t), nullptr);
                    for (int y = 0; y < t->h; y += 7)
                        for (int x = 0; x < t->w; ++x) {
                            const int from = mirrored ? im->w - 1 - phase - x * n : phase + x * n;
                            ASSERT_EQ(t->at(x, y), im->at(from, y)) << n << " " << phase << " " << mirrored;
                        }
                }
}

// A copy of a decoded image changed in memory (a glyph tinted row by row, a
// test's own pixels) is drawn from its pixels, not from the runs it was
// copied with: a texel made opaque in the middle of a long clear gap shows.
TEST(CanvasRuns, AChangedCopyIsDrawnFromItsOwnPixels) {
    Image im;
    im.w = 200;
    im.h = 1;
    im.px.assign(200, 0u);
    im.px[0] = im.px[199] = 0xFF00FF00u;
    eng::find_runs(im);
    Image changed = im;
    changed.px[100] = 0xFFFF0000u;
    Canvas c(200, 1, 1);
    c.clear(0x000000, 1);
    c.draw_image(changed, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1, Blend::Normal);
    EXPECT_EQ(c.pixel(100, 0), 0xFFFF0000u);
    EXPECT_EQ(c.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.pixel(50, 0), 0xFF000000u);
}

// The game's own art, decoded from its files, has runs; the backdrop's tiles
// and the faded grid drawn over a frame as the levels draw them give the
// pixels of their plain copies, at render scales 2 and 6.
TEST(CanvasRuns, TheGamesBackdropsDrawAsTheirPlainCopies) {
    cubo_test::TempDir dir;
    cubo_test::boot_game(dir.path());
    const eng::Sprite* grid = eng::assets::sprite("spr_bg_grid");
    const eng::Sprite* backdrop = eng::assets::sprite("bg_level_backdrop");
    ASSERT_TRUE(grid && backdrop);
    const Image& g = grid->frames[0];
    const Image& b = backdrop->frames[0];
    ASSERT_NE(eng::runs_of(g), nullptr);
    ASSERT_NE(eng::runs_of(b), nullptr);
    const Image g_plain = without_runs(g), b_plain = without_runs(b);
    for (double scale : {2.0, 6.0})
        for (double drift : {0.0, -0.25, -0.5, -17.75}) {
            auto draw = [&](const Image& tile, const Image& lines) {
                Canvas c = opaque_frame(320, 180, scale);
                for (double y = drift; y < 180; y += 128)
                    for (double x = drift; x < 320; x += 128)
                        c.draw_image(tile, 0, 0, x, y, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 1, Blend::Normal);
                c.draw_image(lines, 48, 0, -8 + drift, 0, 1.0 / 6, 1.0 / 6, 0, 0xFFFFFF, 0.125,
                             Blend::Normal);
                return c.image().px;
            };
            EXPECT_TRUE(draw(b, g) == draw(b_plain, g_plain))
                << "render scale " << scale << ", drift " << drift;
        }
}

// An opaque clear is written only where the opaque images drawn straight
// after it leave the frame showing: whatever comes next, the pixels are
// those of the clear written at once, with the tiles covering the frame
// whole, with gaps between them, or not at all.
TEST(CanvasRuns, AClearUnderOpaqueTilesGivesThePixelsOfAClearWrittenAtOnce) {
    Image tile = rows_of_every_kind(60, 50, 5);
    for (int y = 0; y < tile.h; ++y)  // opaque rows, and a clear margin in a few
        for (int x = 0; x < tile.w; ++x) {
            uint32_t& p = tile.px[static_cast<size_t>(y) * tile.w + x];
            p = (y % 7 == 3 && x < 40) ? (p & 0x00FFFFFFu) : (p | 0xFF000000u);
        }
    eng::find_runs(tile);
    const Image plain = without_runs(tile);
    Image sprite = rows_of_every_kind(20, 12, 6);
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> then = {
        {"nothing", [](Canvas&) {}},
        {"a faded sprite", [&](Canvas& c) {
             c.draw_image(sprite, 0, 0, 3.5, 2, 1, 1, 0, 0xFFFFFF, 0.5, Blend::Normal);
         }},
        {"a translucent fill", [](Canvas& c) { c.fill_rect(-2, 5, 30, 33, 0x80FF40, 0.3, Blend::Normal); }},
        {"a point and a subtracted ellipse", [](Canvas& c) {
             c.blend(5, 5, 0xFF0000, 0.5, Blend::Normal);
             c.ellipse(0, 0, 40, 30, 0x406080, 1, false, Blend::Subtract);
         }},
        {"shapes kept for later", [](Canvas& c) {
             c.set_raster(eng::Raster::Deferred);
             c.fill_rect(10, 10, 20, 20, 0x102030, 0.5, Blend::Add);
         }},
        {"a turned tile", [&](Canvas& c) {
             c.draw_image(tile, 30, 25, 30, 20, 0.5, 0.5, 30, 0xFFFFFF, 1, Blend::Normal);
         }},
        {"a clear again, translucent", [](Canvas& c) { c.clear(0x204060, 0.5); }},
    };
    // Tiles side by side and one below the other, as a backdrop's; the last
    // two leave columns and rows of the frame uncovered.
    const double layouts[][3] = {{-3.25, -2.5, 0}, {0, 0, 0}, {-3.25, -2.5, 1.5}, {7, 4, 0}};
    for (double scale : {1.0, 2.0, 6.0})
        for (const auto& l : layouts)
            for (const auto& [what, next] : then) {
                auto drawn = [&, &next = next](const Image& im) {
                    Canvas c(61, 41, scale);
                    c.clear(0x336699, 1);
                    for (double y = l[1]; y < 41; y += 25 + l[2])
                        for (double x = l[0]; x < 61; x += 30 + l[2])
                            c.draw_image(im, 0, 0, x, y, 0.5, 0.5, 0, 0xFFFFFF, 1, Blend::Normal);
                    next(c);
                    Canvas onto(61, 41, scale);
                    onto.clear(0, 1);
                    onto.draw_canvas(c, 0, 0, 1, 1, 0xFFFFFF, 1, Blend::Normal);
                    return std::pair{c.image().px, onto.image().px};
                };
                ASSERT_TRUE(drawn(tile) == drawn(plain))
                    << "then " << what << ", render scale " << scale << ", tiles from " << l[0] << ","
                    << l[1] << " apart by " << l[2];
            }
}

}  // namespace
