#include "engine/assets/image_runs.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/assets/assets.h"

namespace eng {

namespace {

// Shorter opaque stretches beside translucent ones, and clear gaps, are drawn
// as part of the stretch around them: a run's own cost outweighs what copying
// so few pixels, or leaving them out, saves (the row loops skip clear pixels
// eight at a time).
constexpr int kShortestOpaque = 32;
constexpr int kShortestGap = 128;

// The thinned images kept take at most kThinnedBudget bytes in all, and an
// image keeps at most kThinnedEach: a sprite moving by fractions of a device
// pixel is drawn from each of the n phases in turn, flipped or not.
constexpr size_t kThinnedBudget = size_t{16} << 20;
constexpr size_t kThinnedEach = 8;
std::atomic<size_t> g_thinned_bytes{0};

size_t bytes_of(const Image& im) { return im.px.size() * sizeof(uint32_t); }

enum Class : uint8_t { Clear, Mixed, Opaque };

Class class_of(uint32_t px) {
    const uint32_t a = px >> 24;
    return a == 0 ? Clear : a == 255 ? Opaque : Mixed;
}

struct Stretch {
    int x0, x1;
    Class c;
};

// One row's runs: its stretches of one class, the short ones taken into
// their neighbours, the clear ones left out.
void row_runs(const uint32_t* px, int w, std::vector<Stretch>& st,
              std::vector<ImageRuns::Run>& out) {
    st.clear();
    for (int x = 0; x < w;) {
        const Class c = class_of(px[x]);
        int e = x + 1;
        while (e < w && class_of(px[e]) == c) ++e;
        st.push_back({x, e, c});
        x = e;
    }
    for (size_t i = 1; i + 1 < st.size(); ++i)
        if (st[i].c == Clear && st[i].x1 - st[i].x0 < kShortestGap) st[i].c = Mixed;
    // A short opaque stretch is one run whatever it is taken for when it
    // stands alone (a small sprite's opaque row): it stays opaque, to be copied.
    for (size_t i = 0; i < st.size(); ++i) {
        const bool beside_mixed = (i > 0 && st[i - 1].c == Mixed) || (i + 1 < st.size() && st[i + 1].c == Mixed);
        if (st[i].c == Opaque && st[i].x1 - st[i].x0 < kShortestOpaque && beside_mixed) st[i].c = Mixed;
    }
    for (size_t i = 0; i < st.size();) {
        size_t e = i + 1;
        while (e < st.size() && st[e].c == st[i].c) ++e;
        if (st[i].c != Clear)
            out.push_back({static_cast<uint16_t>(st[i].x0), static_cast<uint16_t>(st[e - 1].x1),
                           st[i].c == Opaque});
        i = e;
    }
}

// Each row's first row of the very same pixels, found by a hash of the row
// and then compared whole.
std::vector<uint32_t> repeated_rows(const Image& im) {
    const size_t w = static_cast<size_t>(im.w);
    std::vector<uint32_t> same(static_cast<size_t>(im.h));
    std::unordered_map<uint64_t, uint32_t> first_of;
    for (size_t y = 0; y < same.size(); ++y) {
        const uint32_t* row = im.px.data() + y * w;
        uint64_t hash = 1469598103934665603ull;  // FNV-1a, a pixel at a time
        for (size_t x = 0; x < w; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
        const auto [at, added] = first_of.try_emplace(hash, static_cast<uint32_t>(y));
        const bool repeats =
            !added && std::memcmp(row, im.px.data() + at->second * w, w * sizeof(uint32_t)) == 0;
        same[y] = repeats ? at->second : static_cast<uint32_t>(y);
    }
    return same;
}

}  // namespace

void find_runs(Image& im) {
    im.runs.reset();
    if (im.w <= 0 || im.h <= 0 || im.w > 65535 ||
        im.px.size() < static_cast<size_t>(im.w) * static_cast<size_t>(im.h))
        return;
    auto r = std::make_shared<ImageRuns>();
    r->first.reserve(static_cast<size_t>(im.h) + 1);
    std::vector<Stretch> st;
    for (int y = 0; y < im.h; ++y) {
        r->first.push_back(static_cast<uint32_t>(r->runs.size()));
        row_runs(im.px.data() + static_cast<size_t>(y) * im.w, im.w, st, r->runs);
    }
    r->first.push_back(static_cast<uint32_t>(r->runs.size()));
    r->runs.shrink_to_fit();
    r->same = repeated_rows(im);
    r->of = im.px.data();
    static std::atomic<uint64_t> serials{0};
    r->serial = ++serials;
    im.runs = std::move(r);
}

ImageRuns::~ImageRuns() {
    for (const Thinned& t : thinned) g_thinned_bytes -= bytes_of(*t.img);
}

const ImageRuns* runs_of(const Image& im) {
    const ImageRuns* r = im.runs.get();
    if (!r || r->of != im.px.data() || r->first.size() != static_cast<size_t>(im.h) + 1 ||
        im.px.size() < static_cast<size_t>(im.w) * static_cast<size_t>(im.h))
        return nullptr;
    return r;
}


std::shared_ptr<const Image> every_nth_column(const Image& im, int n, int phase, bool mirrored) {
    const ImageRuns* r = runs_of(im);
    if (!r || n < 1 || (n == 1 && !mirrored) || phase < 0 || phase >= n || phase >= im.w)
        return nullptr;
    const std::lock_guard<std::mutex> hold(r->lock);
    for (const ImageRuns::Thinned& t : r->thinned)
        if (t.n == n && t.phase == phase && t.mirrored == mirrored) return t.img;
    // The oldest goes first: one made for another render scale is done with.
    if (r->thinned.size() >= kThinnedEach) {
        g_thinned_bytes -= bytes_of(*r->thinned.front().img);
        r->thinned.erase(r->thinned.begin());
    }
    auto out = std::make_shared<Image>();
    out->w = (im.w - phase + n - 1) / n;
    out->h = im.h;
    const size_t bytes = static_cast<size_t>(out->w) * static_cast<size_t>(out->h) * sizeof(uint32_t);
    if (g_thinned_bytes + bytes > kThinnedBudget) return nullptr;
    out->px.resize(static_cast<size_t>(out->w) * static_cast<size_t>(out->h));
    const ptrdiff_t step = mirrored ? -n : n;
    for (int y = 0; y < im.h; ++y) {
        const uint32_t* row = im.px.data() + static_cast<size_t>(y) * im.w;
        const uint32_t* from = row + (mirrored ? im.w - 1 - phase : phase);
        uint32_t* to = out->px.data() + static_cast<size_t>(y) * out->w;
        for (int m = 0; m < out->w; ++m) to[m] = from[m * step];
    }
    find_runs(*out);
    g_thinned_bytes += bytes;
    r->thinned.push_back({n, phase, mirrored, out});
    return out;
}

}  // namespace eng
