#pragma once
// Where each row of a decoded image holds anything: the stretches that are not
// wholly clear, and of those the ones wholly opaque. Art is mostly clear
// margins and opaque insides (a cell's wall, the backdrop grid's thin lines, a
// photograph-like backdrop with no clear pixel at all), so the canvas draws
// only the stretches and copies the opaque ones where nothing tints or fades
// them. Worked out once, when the image is decoded; an image whose pixels are
// changed afterwards (a copy that is tinted, a surface) has none, and is drawn
// pixel by pixel as before.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

struct Image;

struct ImageRuns {
    struct Run {
        uint16_t x0, x1;  // columns [x0, x1)
        bool opaque;      // every pixel's alpha is 255
    };
    std::vector<Run> runs;
    std::vector<uint32_t> first;  // row y's runs are runs[first[y]] .. runs[first[y + 1]]
    const uint32_t* of = nullptr;  // the pixels they were worked out from
    uint64_t serial = 0;           // which image's runs: no other runs have the same
    // Row y holds the very pixels of row same[y], the first such row: a row
    // that repeats another (the grid's rows between its lines) is read from
    // that one, which the cache still holds, and a device row that takes the
    // same pixels as the one above is made from it.
    std::vector<uint32_t> same;

    const Run* begin(int y) const { return runs.data() + first[static_cast<size_t>(y)]; }
    const Run* end(int y) const { return runs.data() + first[static_cast<size_t>(y) + 1]; }

    // The image's columns thinned out or mirrored for drawing it a whole
    // number of times smaller or flipped (see every_nth_column), made when
    // first asked for.
    struct Thinned {
        int n, phase;
        bool mirrored;
        std::shared_ptr<const Image> img;
    };
    mutable std::mutex lock;
    mutable std::vector<Thinned> thinned;
    ~ImageRuns();
};

// Works out the image's runs and keeps them with it.
void find_runs(Image& im);
// The image's runs, or nullptr when it has none or its pixels are no longer
// the ones they were worked out from.
const ImageRuns* runs_of(const Image& im);

// Every n-th column of a decoded image from column `phase` on, with its own
// runs; mirrored, from column w - 1 - phase down. An image drawn n times
// smaller (a full-HD backdrop in a 640x360 frame, a cell's art at render
// scale 2) or flipped takes only these texels, in this order: drawn from
// them it is drawn one texel a device pixel, its opaque stretches copied, and
// a large one's texels are no longer scattered over every cache line of it.
// Kept with the image, a few at a time; nullptr for one without runs, for the
// image itself (n = 1 unmirrored), or when the ones kept already take all
// that is allowed.
std::shared_ptr<const Image> every_nth_column(const Image& im, int n, int phase,
                                              bool mirrored = false);

}  // namespace eng
