// The CPU canvas. Everything the game draws ends up here as 0xAARRGGBB pixels;
// SDL only shows the finished frame. Logical coordinates are turned into device
// pixels as floor((x - off_x) * scale), and a shape covers the device pixels
// whose centres fall inside it, so shapes that share an edge never overlap.
//
// Blend modes, per channel, with a = source alpha times the drawing alpha:
//   Normal:   straight-alpha "over".
//   Add:      dst + src * a, clamped at 255; the alpha grows as with "over".
//   Subtract: dst * (1 - src * a): what lies below is multiplied by one minus
//             the drawn colour, so white removes everything, black nothing, and
//             two overlapping cuts multiply (the light map relies on that).
//             The destination's alpha is kept.
#include "engine/drawing/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/drawing/canvas_threads.h"
#include "engine/drawing/pixel_rows.h"

namespace eng {

namespace {

constexpr double kFix = 4294967296.0;  // 32.32 fixed point for the blit's texture walk

inline uint32_t ch(uint32_t c, int shift) { return (c >> shift) & 255u; }
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
inline uint32_t div255(uint32_t v) { return (v + 127u) / 255u; }

inline uint32_t alpha255(double a) {
    if (!(a > 0)) return 0;  // also NaN
    if (a >= 1) return 255;
    // Rounded half away from zero, as std::lround does, without its call.
    const double v = a * 255.0;
    const uint32_t t = static_cast<uint32_t>(v);
    return t + (v - t >= 0.5);
}

// Rows [y0, y1) of a call that covers `pixels` device pixels, drawn by
// `draw(first, last)`: a large call in bands on the drawing threads, each
// band's first row a multiple of `align` rows from y0.
template <class F>
void by_rows(int y0, int y1, size_t pixels, int align, F&& draw) {
    if (pixels < canvas_threads::kMinPixels) draw(y0, y1);
    else canvas_threads::for_bands(y0, y1, align, draw);
}

// One source pixel (r, g, b at coverage a, all 0..255) into one device pixel.
template <Blend M>
inline void put(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    const uint32_t da = d >> 24, dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0);
    if constexpr (M == Blend::Normal) {
        if (a == 255) {
            d = pack(255, r, g, b);
        } else if (da == 255) {
            const uint32_t ia = 255 - a;
            d = pack(255, div255(r * a + dr * ia), div255(g * a + dg * ia), div255(b * a + db * ia));
        } else {
            // Over a translucent pixel: weigh the colours by their coverage.
            const uint32_t wd = da * (255 - a);  // destination weight, x255
            const uint32_t ws = a * 255;         // source weight, x255
            const uint32_t wt = ws + wd;
            if (wt == 0) return;
            const uint32_t h = wt / 2;
            d = pack(div255(wt), (r * ws + dr * wd + h) / wt, (g * ws + dg * wd + h) / wt,
                     (b * ws + db * wd + h) / wt);
        }
    } else if constexpr (M == Blend::Add) {
        d = pack(da + div255(a * (255 - da)), std::min(255u, dr + div255(r * a)),
                 std::min(255u, dg + div255(g * a)), std::min(255u, db + div255(b * a)));
    } else {
        if ((r | g | b) == 0) return;  // black takes nothing away
        constexpr uint32_t full = 255u * 255u;
        auto keep = [&](uint32_t dc, uint32_t sc) { return (dc * (full - sc * a) + full / 2) / full; };
        d = pack(da, keep(dr, r), keep(dg, g), keep(db, b));
    }
}

// A colour whose three channels are alike.
inline bool is_grey(uint32_t c) { return ch(c, 16) == ch(c, 8) && ch(c, 8) == ch(c, 0); }

// A device coordinate as an int; far-off values (and NaN) are pinned well
// outside any canvas instead of overflowing the conversion.
inline int to_px(double v) {
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

// std::floor, std::ceil and std::llround of a value well inside the whole
// numbers a double holds exactly, worked out from its cut toward zero: on a
// processor without SSE4.1 each is a call, and a draw takes several.
constexpr double kExactWhole = 4.0e15;
inline double floor_of(double v) {
    if (!(std::abs(v) < kExactWhole)) return std::floor(v);
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1 : t;
}
inline double ceil_of(double v) {
    if (!(std::abs(v) < kExactWhole)) return std::ceil(v);
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t < v ? t + 1 : t;
}
inline int64_t round_of(double v) {
    if (!(std::abs(v) < kExactWhole)) return std::llround(v);
    const int64_t t = static_cast<int64_t>(v);
    const double rest = v - static_cast<double>(t);
    return rest >= 0.5 ? t + 1 : rest <= -0.5 ? t - 1 : t;
}

// Device rows or columns whose centres lie in the logical span [a, b).
inline void span(double a, double b, double off, double s, int limit, int& first, int& last) {
    first = to_px(std::ceil((a - off) * s - 0.5));
    last = to_px(std::ceil((b - off) * s - 0.5));
    first = std::max(first, 0);
    last = std::min(last, limit);
}

// Exact cosine and sine for the right angles, so unrotated and quarter-turned
// sprites sample exactly.
inline void cos_sin(double deg, double& c, double& s) {
    if (deg == 0) {  // most calls: no remainder to work out
        c = 1;
        s = 0;
        return;
    }
    double a = std::fmod(deg, 360.0);
    if (a < 0) a += 360.0;
    if (a == 0) { c = 1; s = 0; }
    else if (a == 90) { c = 0; s = 1; }
    else if (a == 180) { c = -1; s = 0; }
    else if (a == 270) { c = 0; s = -1; }
    else {
        const double r = a * M_PI / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
}

// Narrows [lo, hi] to the t where 0 <= a + d*t < lim; false when none.
inline bool narrow(double a, double d, double lim, double& lo, double& hi) {
    if (d == 0) return a >= 0 && a < lim;
    double t0 = -a / d, t1 = (lim - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return lo <= hi;
}

struct Blit {
    const Image* src;
    uint32_t* dst;
    int pw;
    int bx0, by0, bx1, by1;  // device box, clipped
    double u0, v0;           // texture position at the centre of device pixel (0, 0)
    double dux, dvx, duy, dvy;
    uint32_t tr, tg, tb;     // tint
    bool tinted;
    uint32_t alpha;          // 0..255
    bool dst_opaque;         // every destination pixel is known to be opaque
    const ImageRuns* runs;   // where the source's rows hold anything, when known
    const struct Straight* straight;  // an unturned image's columns, or nullptr
    // A clear of the destination not yet written (see Canvas::written_): its
    // rows' written columns and its pixel; nullptr when none waits.
    int* written;
    uint32_t clear_px;
};

// The clear that waits in rows [y0, y1), written up to column `to`.
inline void write_clear_rows(const Blit& b, int y0, int y1, int to) {
    for (int py = y0; py < y1; ++py) {
        int& w = b.written[py];
        if (w >= to) continue;
        rows::fill(b.dst + static_cast<size_t>(py) * b.pw + w, b.clear_px, static_cast<size_t>(to - w));
        w = to;
    }
}

// One texel onto one device pixel, with the tint and the drawing alpha when
// they apply (decided once per draw, not per pixel).
template <Blend M, bool Tinted, bool Faded>
inline void shade(uint32_t& d, uint32_t s, const Blit& b) {
    uint32_t a = s >> 24;
    if (a == 0) return;
    if constexpr (M == Blend::Normal && !Tinted && !Faded) {
        if (a == 255) {
            d = s;
            return;
        }
    }
    if constexpr (Faded) a = div255(a * b.alpha);
    uint32_t r = ch(s, 16), g = ch(s, 8), bl = ch(s, 0);
    if constexpr (Tinted) {
        r = div255(r * b.tr);
        g = div255(g * b.tg);
        bl = div255(bl * b.tb);
    }
    put<M>(d, r, g, bl, a);
}

// floor(v * 2^32) as a whole number, taken for every device row drawn.
inline int64_t fixed(double v) {
    const double f = v * kFix;
    const int64_t t = static_cast<int64_t>(f);
    return t - (static_cast<double>(t) > f);
}

constexpr int64_t kOneTexel = int64_t{1} << 32;  // a texel a device pixel

// Device rows shorter than this are drawn whole, not by their runs.
constexpr int kRowsWithRuns = 16;

// The texels of n device pixels of a row, the first at texture position U.
// Four texels are read, then written with one store: a quarter of the
// stores for the reads to be checked against.
inline void gather(uint32_t* out, const uint32_t* srow, int64_t U, int64_t dU, int n) {
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4, U += 4 * dU) {
        const int t0 = static_cast<int>(srow[U >> 32]), t1 = static_cast<int>(srow[(U + dU) >> 32]),
                  t2 = static_cast<int>(srow[(U + 2 * dU) >> 32]), t3 = static_cast<int>(srow[(U + 3 * dU) >> 32]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_setr_epi32(t0, t1, t2, t3));
    }
#endif
    for (; k < n; ++k, U += dU) out[k] = srow[U >> 32];
}

// An image blown up so far that each texel covers a long stretch of a row (a
// glow over the whole frame, a light shaft stretched across the room, a
// one-pixel cover) is laid over the frame a stretch of one texel at a time,
// as one colour, instead of texel by texel. Turned, from eight device pixels
// a texel, where gathering texels one by one costs the most; unturned, whose
// texels are gathered once for the device rows that share them, from
// thirty-two, where laying one colour saves more than a stretch costs.
constexpr int64_t kMagnifiedTurned = kOneTexel / 8, kMagnifiedStraight = kOneTexel / 32;
inline bool magnified(int64_t dU, int64_t dV, int64_t most) {
    return dU >= -most && dU <= most && dV >= -most && dV <= most;
}

// How many device pixels from texture position P on, each d further, take
// P's texel (P's whole part): at least one.
inline int64_t same_texel(int64_t P, int64_t d) {
    if (d == 0) return INT64_MAX;
    const int64_t whole = P & ~(kOneTexel - 1);
    if (d > 0) return (whole + kOneTexel - P + d - 1) / d;
    return (P - whole) / -d + 1;
}

// n device pixels of an opaque row, the first at texture position (U, V) and
// each (dU, dV) further, laid over it one stretch of one texel at a time;
// texels outside the image leave the row as it is. The pixels are those of
// the same texels gathered one by one and laid over the row.
inline void over_spans(uint32_t* row, const Image& src, int64_t U, int64_t V, int64_t dU, int64_t dV,
                       int n, uint32_t tint, uint32_t fade) {
    for (int k = 0; k < n;) {
        const int len = static_cast<int>(std::min({int64_t{n - k}, same_texel(U, dU), same_texel(V, dV)}));
        const int64_t iu = U >> 32, iv = V >> 32;
        if (static_cast<uint64_t>(iu) < static_cast<uint64_t>(src.w) &&
            static_cast<uint64_t>(iv) < static_cast<uint64_t>(src.h))
            rows::over_colour(row + k, src.px[static_cast<size_t>(iv) * src.w + static_cast<size_t>(iu)], len,
                              tint, fade);
        k += len;
        U += dU * len;
        V += dV * len;
    }
}

// A device row's columns [x0, x1), all inside the image, the first at texture
// position U0 and each dU further on.
struct Columns {
    int x0, x1;
    int64_t U0, dU;
    int n() const { return x1 - x0; }
};

// A device row that takes the same texel row as the row drawn just before it
// takes the same texels: they are gathered once for all such rows (at render
// scale 6 a sprite's texel row covers six device rows). A call's rows go down
// one by one and their texel rows run one way, so the same texel row is
// always the row just before.
struct RowReuse {
    int64_t iv = -1;
    bool again(int64_t next) {
        const bool same = next == iv;
        iv = next;
        return same;
    }
};

// A texel row of an image with runs as a device row of a call takes it: its
// runs as device columns from the row's first, x0, and, drawn scaled, their
// texels gathered, one a device pixel. The same for every device row that
// takes that texel row, in this call and in any other that draws the image
// at the same scale and the same place within a texel (a board of cells, a
// row of walls, the same sprite again), so the last few are kept on each
// drawing thread and found again by what they depend on.
struct PreparedRow {
    struct Piece {
        int a, b;  // device columns [x0 + a, x0 + b)
        bool opaque;
    };
    uint64_t serial = 0;  // the image's runs
    int64_t iv = -1, U0 = 0, dU = 0;
    int n = -1;
    std::vector<Piece> pieces;
    std::vector<uint32_t> texels;  // from x0, when not one texel a device pixel
    bool is(uint64_t s, int64_t v, const Columns& c) const {
        return serial == s && iv == v && U0 == c.U0 && dU == c.dU && n == c.n();
    }
};

// Rows of at most this many device pixels are kept for other calls; a
// longer one is a large image's, whose own setting out costs far more.
constexpr int kKeptRowPixels = 256;
constexpr size_t kKeptRows = 64;

void prepare_row(PreparedRow& p, const Image& src, const ImageRuns& runs, int64_t iv, const Columns& c,
                 bool gathers) {
    p.serial = runs.serial;
    p.iv = iv;
    p.U0 = c.U0;
    p.dU = c.dU;
    p.n = c.n();
    p.pieces.clear();
    // The first device column of the row whose texel column is u or more:
    // the least k with U0 + k * dU >= u, guessed in floating point and put
    // right in whole numbers (a division a run would cost more than the run).
    const double per = 1.0 / static_cast<double>(c.dU);
    const bool one = c.dU == kOneTexel;
    auto column = [&](int u) {
        const int64_t need = (int64_t{u} << 32) - c.U0;
        if (need <= 0) return 0;
        if (one) {
            const int64_t k = (need + kOneTexel - 1) >> 32;
            return k >= c.n() ? c.n() : static_cast<int>(k);
        }
        int64_t k = static_cast<int64_t>(static_cast<double>(need) * per);
        while (k > 0 && c.dU * (k - 1) >= need) --k;
        while (c.dU * k < need) ++k;
        return k >= c.n() ? c.n() : static_cast<int>(k);
    };
    const uint32_t* srow = src.px.data() + static_cast<size_t>(iv) * src.w;
    if (gathers) p.texels.resize(static_cast<size_t>(c.n()));
    const ImageRuns::Run* end = runs.end(static_cast<int>(iv));
    for (const ImageRuns::Run* r = runs.begin(static_cast<int>(iv)); r != end; ++r) {
        const int a = column(r->x0), e = column(r->x1);
        if (a >= e) continue;
        p.pieces.push_back({a, e, r->opaque});
        if (gathers) gather(p.texels.data() + a, srow, c.U0 + c.dU * a, c.dU, e - a);
    }
}

const PreparedRow& prepared_row(const Image& src, const ImageRuns& runs, int64_t iv, const Columns& c,
                                bool gathers) {
    thread_local std::vector<PreparedRow> kept(kKeptRows + 1);  // the last one for long rows
    PreparedRow* p = &kept[kKeptRows];
    if (c.n() <= kKeptRowPixels) {
        const uint64_t h = (runs.serial * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(iv * 31 + c.U0 + c.n());
        p = &kept[(h ^ (h >> 29)) % kKeptRows];
        if (p->is(runs.serial, iv, c) && (!gathers || p->texels.size() == static_cast<size_t>(c.n()))) return *p;
    }
    prepare_row(*p, src, runs, iv, c, gathers);
    return *p;
}

// An image with runs over an opaque destination: only the runs are drawn,
// and an opaque run that nothing tints or fades is copied, from the device
// row above when that row took the same texels. Over a clear that waits, a
// copied run takes the clear's place; a run blended over it writes it first.
template <bool Tinted, bool Faded>
void blit_runs(const Blit& b, const Image& src, const ImageRuns& runs, const Columns& c) {
    constexpr bool plain = !Tinted && !Faded;
    const bool waits = b.written != nullptr;  // only ever so for a plain image
    const uint32_t tint = Tinted ? pack(0, b.tr, b.tg, b.tb) : 0xFFFFFFu;
    const uint32_t fade = Faded ? b.alpha : 255u;
    const int w = src.w, h = src.h;
    const bool one = c.dU == kOneTexel;
    const bool spans = magnified(c.dU, 0, kMagnifiedStraight);
    RowReuse reuse;
    const PreparedRow* p = nullptr;
    for (int py = b.by0; py < b.by1; ++py) {
        int64_t iv = fixed(b.v0 + b.dvy * py) >> 32;
        if (iv < 0 || iv >= h) continue;
        iv = runs.same[static_cast<size_t>(iv)];
        const bool again = reuse.again(iv);
        if (!again) p = &prepared_row(src, runs, iv, c, !one);
        const uint32_t* srow = src.px.data() + static_cast<size_t>(iv) * w;
        uint32_t* row = b.dst + static_cast<size_t>(py) * b.pw;
        for (const PreparedRow::Piece& piece : p->pieces) {
            const int p0 = c.x0 + piece.a, p1 = c.x0 + piece.b, n = p1 - p0;
            const int64_t U = c.U0 + c.dU * piece.a;
            if (plain && piece.opaque) {
                if (waits) write_clear_rows(b, py, py + 1, p0);
                const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(n);
                if (again) std::memcpy(row + p0, row - b.pw + p0, bytes);
                else if (one) std::memcpy(row + p0, srow + (U >> 32), bytes);
                else std::memcpy(row + p0, p->texels.data() + piece.a, bytes);
                if (waits) b.written[py] = std::max(b.written[py], p1);
                continue;
            }
            if (waits) write_clear_rows(b, py, py + 1, p1);
            if (spans) {
                over_spans(row + p0, src, U, iv << 32, c.dU, 0, n, tint, fade);
                continue;
            }
            rows::over(row + p0, one ? srow + (U >> 32) : p->texels.data() + piece.a, n, tint, fade);
        }
    }
}

// An unturned image: the texel row is the same along a device row, and the
// columns that land inside the image are found once a call, for all its
// bands. An image drawn a whole number of times smaller or flipped is read
// from its kept thinned-out or mirrored columns, one texel a device pixel.
struct Straight {
    const Image* src;
    const ImageRuns* runs;
    Columns c;
    std::shared_ptr<const Image> keep;  // the thinned-out columns, when read from them
};

// A row's texels every whole number n of columns, or going back n: those
// columns kept side by side (and reversed) are read in place instead.
inline void thin_out(Straight& s) {
    const int64_t step = s.c.dU < 0 ? -s.c.dU : s.c.dU;
    if (!s.runs || s.c.dU == kOneTexel || (step & (kOneTexel - 1)) != 0 || step >= (int64_t{1} << 40))
        return;
    const int n = static_cast<int>(step >> 32);
    const bool mirrored = s.c.dU < 0;
    // The columns are inside the image: 0 <= iu0 < w. Read from column iu0
    // on, n at a time, the texels are column (iu0 - phase) / n of those kept;
    // going back, column (w - 1 - iu0) / n of the mirrored ones.
    const int64_t iu0 = s.c.U0 >> 32, from = mirrored ? s.src->w - 1 - iu0 : iu0;
    auto kept = every_nth_column(*s.src, n, static_cast<int>(from % n), mirrored);
    if (!kept) return;
    s.keep = std::move(kept);
    s.src = s.keep.get();
    s.runs = runs_of(*s.src);
    s.c.U0 = (from / n) << 32;
    s.c.dU = kOneTexel;
}

// False when no column of the image lands in the box.
bool straight_columns(const Blit& b, Straight& s) {
    s.src = b.src;
    s.runs = b.runs;
    const int64_t dU = round_of(b.dux * kFix);
    double lo = b.bx0, hi = b.bx1;
    if (!narrow(b.u0, b.dux, b.src->w, lo, hi)) return false;
    int x0 = std::max(b.bx0, static_cast<int>(floor_of(lo)) - 1);
    int x1 = std::min(b.bx1, static_cast<int>(ceil_of(hi)) + 1);
    // Texel columns are taken at a pixel of the row, never at device pixel 0,
    // so the fixed-point values stay near the image's own size.
    const int64_t U0 = fixed(b.u0 + b.dux * x0);
    auto inside = [&](int px) {
        const int64_t iu = (U0 + dU * (px - x0)) >> 32;
        return iu >= 0 && iu < b.src->w;
    };
    int first = x0;
    while (first < x1 && !inside(first)) ++first;
    while (x1 > first && !inside(x1 - 1)) --x1;
    if (first >= x1) return false;
    s.c = Columns{first, x1, U0 + dU * (first - x0), dU};
    thin_out(s);
    return true;
}

template <Blend M, bool Tinted, bool Faded>
void blit_straight(const Blit& b, const Straight& st) {
    const Image* src = st.src;
    const Columns& c = st.c;
    if constexpr (M == Blend::Normal) {
        // Runs pay where a row is long enough to hold a clear or an opaque
        // stretch worth its own handling; a star's few pixels go row by row.
        if (b.dst_opaque && st.runs && c.dU > 0 && c.n() >= kRowsWithRuns) {
            blit_runs<Tinted, Faded>(b, *src, *st.runs, c);
            return;
        }
    }
    if (b.written) write_clear_rows(b, b.by0, b.by1, b.pw);
    const int n = c.n();
    const bool one = c.dU == kOneTexel;
    [[maybe_unused]] const bool spans = M == Blend::Normal && magnified(c.dU, 0, kMagnifiedStraight);
    thread_local std::vector<uint32_t> texels;  // one row's, one a device pixel
    if (!one) texels.resize(static_cast<size_t>(n));
    RowReuse reuse;
    for (int py = b.by0; py < b.by1; ++py) {
        int64_t iv = fixed(b.v0 + b.dvy * py) >> 32;
        if (iv < 0 || iv >= src->h) continue;
        if (st.runs) iv = st.runs->same[static_cast<size_t>(iv)];
        const uint32_t* srow = src->px.data() + static_cast<size_t>(iv) * src->w;
        uint32_t* row = b.dst + static_cast<size_t>(py) * b.pw + c.x0;
        if constexpr (M == Blend::Normal) {
            if (spans && b.dst_opaque) {
                over_spans(row, *src, c.U0, iv << 32, c.dU, 0, n, Tinted ? pack(0, b.tr, b.tg, b.tb) : 0xFFFFFFu,
                           Faded ? b.alpha : 255u);
                continue;
            }
        }
        // One texel a device pixel (surfaces, text) is read in place.
        const uint32_t* from = srow + (c.U0 >> 32);
        if (!one) {
            if (!reuse.again(iv)) gather(texels.data(), srow, c.U0, c.dU, n);
            from = texels.data();
        }
        if constexpr (M == Blend::Normal) {
            // Over an opaque row (the frame, most surfaces) a whole row at once.
            if (b.dst_opaque || rows::opaque(row, n)) {
                rows::over(row, from, n, Tinted ? pack(0, b.tr, b.tg, b.tb) : 0xFFFFFFu,
                           Faded ? b.alpha : 255u);
                continue;
            }
        }
        if constexpr (M == Blend::Subtract && !Tinted && !Faded) {
            if (one && rows::opaque(from, n)) {  // the light map laid over the frame
                rows::subtract(row, from, n);
                continue;
            }
        }
        for (int k = 0; k < n; ++k) shade<M, Tinted, Faded>(row[k], from[k], b);
    }
}

template <Blend M, bool Tinted, bool Faded>
void blit_turned(const Blit& b) {
    const int w = b.src->w, h = b.src->h;
    const uint32_t* sp = b.src->px.data();
    const int64_t dU = round_of(b.dux * kFix);
    const int64_t dV = round_of(b.dvx * kFix);
    [[maybe_unused]] const uint32_t tint = Tinted ? pack(0, b.tr, b.tg, b.tb) : 0xFFFFFFu;
    [[maybe_unused]] const uint32_t fade = Faded ? b.alpha : 255u;
    [[maybe_unused]] const bool spans = magnified(dU, dV, kMagnifiedTurned);
    thread_local std::vector<uint32_t> texels;  // a row's, one a device pixel
    for (int py = b.by0; py < b.by1; ++py) {
        const double ur = b.u0 + b.duy * py, vr = b.v0 + b.dvy * py;
        double lo = b.bx0, hi = b.bx1;
        if (!narrow(ur, b.dux, w, lo, hi) || !narrow(vr, b.dvx, h, lo, hi)) continue;
        const int x0 = std::max(b.bx0, static_cast<int>(floor_of(lo)) - 1);
        const int x1 = std::min(b.bx1, static_cast<int>(ceil_of(hi)) + 1);
        if (x0 >= x1) continue;
        int64_t U = fixed(ur + b.dux * x0);
        int64_t V = fixed(vr + b.dvx * x0);
        uint32_t* row = b.dst + static_cast<size_t>(py) * b.pw;
        if constexpr (M == Blend::Normal) {
            // Over the frame the row's texels are gathered, clear where they
            // fall outside the image, and laid over it at once.
            if (b.dst_opaque && spans) {
                over_spans(row + x0, *b.src, U, V, dU, dV, x1 - x0, tint, fade);
                continue;
            }
            if (b.dst_opaque) {
                texels.resize(static_cast<size_t>(x1 - x0));
                uint32_t* t = texels.data();
                for (int k = 0; k < x1 - x0; ++k, U += dU, V += dV) {
                    const int64_t iu = U >> 32, iv = V >> 32;
                    t[k] = static_cast<uint64_t>(iu) < static_cast<uint64_t>(w) &&
                                   static_cast<uint64_t>(iv) < static_cast<uint64_t>(h)
                               ? sp[static_cast<size_t>(iv) * w + static_cast<size_t>(iu)]
                               : 0;
                }
                rows::over(row + x0, t, x1 - x0, tint, fade);
                continue;
            }
        }
        for (int px = x0; px < x1; ++px, U += dU, V += dV) {
            const int64_t iu = U >> 32, iv = V >> 32;
            if (static_cast<uint64_t>(iu) >= static_cast<uint64_t>(w) ||
                static_cast<uint64_t>(iv) >= static_cast<uint64_t>(h))
                continue;
            shade<M, Tinted, Faded>(row[px], sp[static_cast<size_t>(iv) * w + static_cast<size_t>(iu)], b);
        }
    }
}

template <Blend M, bool Tinted, bool Faded>
void run_blit(const Blit& b) {
    if (b.straight) blit_straight<M, Tinted, Faded>(b, *b.straight);
    else blit_turned<M, Tinted, Faded>(b);
}

template <Blend M>
void run_blit(const Blit& b) {
    const bool faded = b.alpha != 255;
    if (b.tinted) faded ? run_blit<M, true, true>(b) : run_blit<M, true, false>(b);
    else faded ? run_blit<M, false, true>(b) : run_blit<M, false, false>(b);
}

// ---------------------------------------------------------------- gradient stamps

// A gradient ellipse on the device pixels: its radii, its centre's pixel and
// where in that pixel the centre lies.
struct Placed {
    double rx, ry, fx, fy;
    int px0, py0;
};

// Where a gradient in the box (x1, y1)-(x2, y2), drawn at origin (off_x,
// off_y), lands at `scale`; false when it draws nothing.
bool place_gradient(double x1, double y1, double x2, double y2, double off_x, double off_y,
                    double scale, Placed& p) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    p.rx = (x2 - x1) / 2;
    p.ry = (y2 - y1) / 2;
    if (!(p.rx > 0) || !(p.ry > 0)) return false;
    const double ux = (x1 + p.rx - off_x) * scale, uy = (y1 + p.ry - off_y) * scale;
    if (!(std::abs(ux) < 5e8 && std::abs(uy) < 5e8) || !(p.rx * scale < 5e8 && p.ry * scale < 5e8))
        return false;
    const double ix = std::floor(ux), iy = std::floor(uy);
    p.fx = ux - ix;
    p.fy = uy - iy;
    p.px0 = static_cast<int>(ix);
    p.py0 = static_cast<int>(iy);
    return true;
}

// What a gradient's colours depend on: its size, the scale, where in its
// pixel the centre lies and the colours.
struct StampKey {
    double rx, ry, scale, fx, fy;
    uint32_t centre, rim;
    bool operator==(const StampKey&) const = default;
};

// The colours of a gradient ellipse, device pixel by device pixel, for one
// key. Lights that stand still are cut at the same places every step, so
// each is worked out once and afterwards only blended.
struct Stamp {
    StampKey key;
    struct Row {
        int j, k0, k1;  // device row and columns, from the centre's pixel
        size_t at;      // its first colour in `colours`
    };
    std::vector<Row> rows;
    std::vector<uint32_t> colours;  // 0x00RRGGBB
    // The colours cut out of an opaque darkness `lit_dark`: what a light map
    // holds where this light alone falls. Made when a map first needs it.
    std::vector<uint32_t> lit;
    uint32_t lit_dark = 0;
    uint64_t used = 0;

    size_t held() const { return colours.size() + lit.size(); }
    // Row j, or nullptr when the light has no pixels there.
    const Row* row(int j) const {
        if (rows.empty() || j < rows.front().j || j > rows.back().j) return nullptr;
        const Row* r = &rows[static_cast<size_t>(j - rows.front().j)];
        if (r->j == j) return r;  // rows run without a gap but at odd sizes
        auto at = std::lower_bound(rows.begin(), rows.end(), j, [](const Row& x, int v) { return x.j < v; });
        return at != rows.end() && at->j == j ? &*at : nullptr;
    }
};

// Stamps larger than this are worked out row by row as they are drawn; the
// cache as a whole holds at most kStampCache colours.
constexpr size_t kStampLimit = size_t{1} << 20;
constexpr size_t kStampCache = size_t{4} << 20;
// A stamp looked up within this many lookups is not pushed out for another.
constexpr uint64_t kStampRecent = 4096;
// Keys looked up without a stamp that are remembered: a light gets its stamp
// only when it is cut again the same way.
constexpr size_t kStampSeen = 256;

// The gradient rows of one light over columns [k_lo, k_hi) from its centre's
// pixel. A pixel's place across the light is worked out from the centre of
// the pixel once for each column, not summed along the row, so its colour
// does not depend on where its row was clipped.
struct Gradient {
    int k_lo;
    std::vector<float> nx;  // column k's at k - k_lo
    float centre[3], change[3];

    Gradient(double rx, double scale, double fx, uint32_t c, uint32_t rim, int k_lo_, int k_hi)
        : k_lo(k_lo_) {
        const double inv = 1.0 / scale;
        nx.resize(static_cast<size_t>(std::max(0, k_hi - k_lo)));
        for (size_t i = 0; i < nx.size(); ++i)
            nx[i] = static_cast<float>(((k_lo + static_cast<int>(i) + 0.5 - fx) * inv) / rx);
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            const double cc = ch(c, shift);
            centre[i] = static_cast<float>(cc);
            change[i] = static_cast<float>(double(ch(rim, shift)) - cc);
        }
    }
    // Columns [k_lo, k_hi) of the whole light whose centre lies fx into its pixel.
    static int first_column(double rx, double scale, double fx) {
        return static_cast<int>(std::ceil(fx - rx * scale - 0.5));
    }
    static int end_column(double rx, double scale, double fx) {
        return static_cast<int>(std::ceil(fx + rx * scale - 0.5));
    }
    int k_hi() const { return k_lo + static_cast<int>(nx.size()); }

    // The colours of columns [k0, k1), within the table's, of a row at ny.
    void row(double ny, int k0, int k1, uint32_t* out) const {
        rows::gradient(out, nx.data() + (k0 - k_lo), k1 - k0, static_cast<float>(ny * ny), centre, change);
    }
};

// The rows of an ellipse of radii (rx, ry) whose centre lies fx, fy into its
// device pixel: rows whose pixel centres lie in [-ry, ry), and in each the
// columns whose centres lie within the ellipse's half-width there.
// Only rows [lo, hi) are visited.
template <class F>
void ellipse_rows(double rx, double ry, double scale, double fx, double fy, int lo, int hi,
                  F&& each) {
    const double inv = 1.0 / scale;
    const int j0 = std::max(lo, static_cast<int>(std::floor(fy - ry * scale - 0.5)) - 1);
    const int j1 = std::min(hi - 1, static_cast<int>(std::ceil(fy + ry * scale - 0.5)) + 1);
    for (int j = j0; j <= j1; ++j) {
        const double dy = (j + 0.5 - fy) * inv;
        if (!(dy >= -ry && dy < ry)) continue;
        const double ny = dy / ry;
        if (ny * ny > 1) continue;
        const double dx = rx * std::sqrt(1 - ny * ny);
        const int k0 = static_cast<int>(std::ceil(fx - dx * scale - 0.5));
        const int k1 = static_cast<int>(std::ceil(fx + dx * scale - 0.5));
        if (k0 < k1) each(j, ny, k0, k1);
    }
}

// Looked up from every drawing thread at once (the light map's bands), so
// behind a lock; a stamp pushed out of the cache lives on while a band
// still blends it.
struct Stamps {
    std::mutex lock;
    std::vector<std::shared_ptr<Stamp>> kept;
    size_t colours = 0;
    uint64_t clock = 0;
    std::vector<StampKey> seen;  // a ring of keys looked up without a stamp
    size_t seen_next = 0;
};

Stamps& stamps() {
    static Stamps s;
    return s;
}

// The stamp of these settings, made when they were looked up before; nullptr
// when there is none yet or it would be too large to keep.
std::shared_ptr<Stamp> stamp_for(const StampKey& key) {
    Stamps& ss = stamps();
    const std::lock_guard<std::mutex> hold(ss.lock);
    ++ss.clock;
    for (auto& st : ss.kept)
        if (st->key == key) {
            st->used = ss.clock;
            return st;
        }
    const double rx = key.rx, ry = key.ry, scale = key.scale;
    if (rx * scale * ry * scale * 4 > double(kStampLimit)) return nullptr;
    // A light that moves or changes its size is seldom cut the same way twice:
    // the first time it is worked out where it shows.
    if (std::find(ss.seen.begin(), ss.seen.end(), key) == ss.seen.end()) {
        if (ss.seen.size() < kStampSeen) ss.seen.push_back(key);
        else ss.seen[ss.seen_next] = key;
        ss.seen_next = (ss.seen_next + 1) % kStampSeen;
        return nullptr;
    }
    // Making room by pushing out a stamp looked up lately would thrash: a frame
    // lays its lights band by band, so each band would make every light's stamp
    // again. Such a light is worked out row by row instead, band by band, at
    // the cost of one stamp.
    const size_t need =
        static_cast<size_t>(std::ceil(3.15 * rx * scale * ry * scale + 2 * ry * scale)) + 16;
    size_t freeable = kStampCache > ss.colours ? kStampCache - ss.colours : 0;
    for (const auto& k : ss.kept)
        if (k->used + kStampRecent < ss.clock) freeable += k->held();
    if (freeable < need) return nullptr;
    auto st = std::make_shared<Stamp>();
    st->key = key;
    st->used = ss.clock;
    // The rows first, then their colours in one block of exactly their size:
    // the cache's bound counts what the stamps hold, which a block grown
    // row by row would overshoot by up to half as much again.
    const Gradient g(rx, scale, key.fx, key.centre, key.rim, Gradient::first_column(rx, scale, key.fx),
                     Gradient::end_column(rx, scale, key.fx));
    std::vector<double> row_ny;
    size_t count = 0;
    ellipse_rows(rx, ry, scale, key.fx, key.fy, INT_MIN, INT_MAX, [&](int j, double ny, int k0, int k1) {
        k0 = std::max(k0, g.k_lo);
        k1 = std::min(k1, g.k_hi());
        if (k0 >= k1) return;
        st->rows.push_back({j, k0, k1, count});
        row_ny.push_back(ny);
        count += static_cast<size_t>(k1 - k0);
    });
    st->rows.shrink_to_fit();
    st->colours.resize(count);
    for (size_t i = 0; i < st->rows.size(); ++i) {
        const Stamp::Row& r = st->rows[i];
        g.row(row_ny[i], r.k0, r.k1, st->colours.data() + r.at);
    }
    ss.colours += st->colours.size();
    ss.kept.push_back(st);
    // The least used go first when the cache is full (never the new one).
    while (ss.colours > kStampCache && ss.kept.size() > 1) {
        auto oldest = std::min_element(ss.kept.begin(), ss.kept.end() - 1,
                                       [](const auto& a, const auto& b) { return a->used < b->used; });
        ss.colours -= (*oldest)->held();
        ss.kept.erase(oldest);
    }
    return st;
}

// The stamp's colours cut out of the opaque darkness `dark`, made or made
// again for that darkness. Only between drawing calls: the bands read it.
const uint32_t* lit_colours(Stamp& st, uint32_t dark) {
    Stamps& ss = stamps();
    const std::lock_guard<std::mutex> hold(ss.lock);
    if (st.lit.empty() || st.lit_dark != dark) {
        const size_t before = st.lit.size();
        st.lit.assign(st.colours.size(), dark);
        rows::subtract(st.lit.data(), st.colours.data(), static_cast<int>(st.colours.size()));
        st.lit_dark = dark;
        // Counted in the cache while it is kept there.
        if (std::any_of(ss.kept.begin(), ss.kept.end(), [&](const auto& k) { return k.get() == &st; }))
            ss.colours += st.lit.size() - before;
    }
    return st.lit.data();
}

// A light cut into a kept map, ready to be laid row by row: its stamp, or,
// without one, its gradient over the map's columns that are laid.
struct Cut {
    Placed at;
    std::shared_ptr<const Stamp> stamp;
    const uint32_t* lit = nullptr;  // the stamp's colours cut into the darkness
    std::optional<Gradient> g;
    int j0 = 0, j1 = 0;  // without a stamp: the rows it may reach, from its centre's pixel

    // False when the light cuts nothing in map columns [m0, m1).
    bool place(double x1, double y1, double x2, double y2, double off_x, double off_y, double scale,
               uint32_t centre, uint32_t rim, uint32_t dark, int m0, int m1) {
        if (!place_gradient(x1, y1, x2, y2, off_x, off_y, scale, at)) return false;
        if (auto st = stamp_for(StampKey{at.rx, at.ry, scale, at.fx, at.fy, centre, rim})) {
            lit = lit_colours(*st, dark);
            stamp = std::move(st);
            return true;
        }
        const int k_lo = std::max(Gradient::first_column(at.rx, scale, at.fx), m0 - at.px0);
        const int k_hi = std::min(Gradient::end_column(at.rx, scale, at.fx), m1 - at.px0);
        if (k_lo >= k_hi) return false;
        g.emplace(at.rx, scale, at.fx, centre, rim, k_lo, k_hi);
        j0 = static_cast<int>(std::floor(at.fy - at.ry * scale - 0.5)) - 1;
        j1 = static_cast<int>(std::ceil(at.fy + at.ry * scale - 0.5)) + 1;
        return true;
    }
};

// Row `sy` of a map of an opaque darkness with `cuts` cut into it, over map
// columns [m0, m1), handed over piece by piece as `emit(column, n, pixels)`:
// where no light falls the darkness alone (pixels nullptr), where one falls
// alone its stamp cut into the darkness, and where lights overlap the
// darkness with each cut into it in turn, as the map would hold it.
template <class Emit>
void cut_row(const std::vector<Cut>& cuts, double scale, uint32_t dark, int m0, int m1, int sy,
             Emit&& emit) {
    // A light's part of the row: columns [a, b), its colours and its colours
    // cut into the darkness (`lit`), both from column a. Without a stamp
    // both are worked out in `made`, from `made_at`, the lit ones only when
    // the light lies alone.
    struct Part {
        int a, b;
        const uint32_t* colours;
        const uint32_t* lit;
        const Gradient* g;
        double ny;
        int k0;
        size_t made_at;
    };
    thread_local std::vector<Part> parts;
    thread_local std::vector<uint32_t> order, made, mixed;
    parts.clear();
    size_t to_make = 0;
    for (const Cut& c : cuts) {
        const int j = sy - c.at.py0, base = c.at.px0;  // base: the map column of its column 0
        if (c.stamp) {
            const Stamp::Row* r = c.stamp->row(j);
            if (!r) continue;
            const int a = std::max(m0, base + r->k0), b = std::min(m1, base + r->k1);
            if (a >= b) continue;
            const size_t at = r->at + static_cast<size_t>(a - base - r->k0);
            parts.push_back({a, b, c.stamp->colours.data() + at, c.lit + at, nullptr, 0, 0, 0});
        } else if (j >= c.j0 && j <= c.j1) {
            const Gradient& g = *c.g;
            ellipse_rows(c.at.rx, c.at.ry, scale, c.at.fx, c.at.fy, j, j + 1, [&](int, double ny, int k0, int k1) {
                k0 = std::max(k0, g.k_lo);
                k1 = std::min(k1, g.k_hi());
                if (k0 >= k1) return;
                parts.push_back({base + k0, base + k1, nullptr, nullptr, &g, ny, k0, to_make});
                to_make += 2 * static_cast<size_t>(k1 - k0);
            });
        }
    }
    if (parts.empty()) {
        emit(m0, m1 - m0, nullptr);
        return;
    }
    made.resize(to_make);
    for (Part& pt : parts)
        if (pt.g) {
            uint32_t* out = made.data() + pt.made_at;
            pt.g->row(pt.ny, pt.k0, pt.k0 + (pt.b - pt.a), out);
            pt.colours = out;
        }
    // Parts that overlap or touch make one stretch of the map.
    order.resize(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) order[k] = static_cast<uint32_t>(k);
    std::sort(order.begin(), order.end(), [&](uint32_t l, uint32_t r) { return parts[l].a < parts[r].a; });
    int at = m0;
    for (size_t k = 0; k < order.size();) {
        const size_t from = k;
        const int s0 = parts[order[k]].a;
        int s1 = parts[order[k]].b;
        for (++k; k < order.size() && parts[order[k]].a <= s1; ++k) s1 = std::max(s1, parts[order[k]].b);
        if (s0 > at) emit(at, s0 - at, nullptr);
        at = s1;
        const int n = s1 - s0;
        Part& first = parts[order[from]];
        if (k - from == 1) {  // one light alone
            if (!first.lit) {
                uint32_t* out = made.data() + first.made_at + static_cast<size_t>(n);
                rows::fill(out, dark, static_cast<size_t>(n));
                rows::subtract(out, first.colours, n);
                first.lit = out;
            }
            emit(s0, n, first.lit);
            continue;
        }
        // The lights in the order they were cut.
        std::sort(order.begin() + static_cast<ptrdiff_t>(from), order.begin() + static_cast<ptrdiff_t>(k));
        mixed.resize(static_cast<size_t>(n));
        uint32_t* m = mixed.data();
        const Part& lead = parts[order[from]];
        if (lead.a != s0 || lead.b != s1 || !lead.lit) rows::fill(m, dark, static_cast<size_t>(n));
        if (lead.lit) std::memcpy(m + (lead.a - s0), lead.lit, static_cast<size_t>(lead.b - lead.a) * 4);
        else rows::subtract(m + (lead.a - s0), lead.colours, lead.b - lead.a);
        for (size_t o = from + 1; o < k; ++o) {
            const Part& pt = parts[order[o]];
            rows::subtract(m + (pt.a - s0), pt.colours, pt.b - pt.a);
        }
        emit(s0, n, m);
    }
    if (m1 > at) emit(at, m1 - at, nullptr);
}

template <class F>
void with_mode(Blend mode, F&& f) {
    switch (mode) {
    case Blend::Normal: f.template operator()<Blend::Normal>(); break;
    case Blend::Add: f.template operator()<Blend::Add>(); break;
    case Blend::Subtract: f.template operator()<Blend::Subtract>(); break;
    }
}

}  // namespace

// A call kept for the band-by-band pass: an image decoded from a file (its
// pixels stay as they are), a shape, or the rest of a clear that waits. It
// holds what it was drawn with worked out, and is drawn over any of its rows.
struct Canvas::Waiting {
    enum class Op : uint8_t { Image, Shape, WriteClear } op;
    Blend mode = Blend::Normal;
    bool takes_clear = false;    // an image that may take the place of the clear that waits
    bool straight_set = false;   // an unturned image, with its columns found
    int y0 = 0, y1 = 0;          // the rows it may touch
    size_t area = 0;             // the pixels it may touch
    Blit blit{};
    Straight straight{};
    Shape shape{};
    uint32_t clear_px = 0;
};

Canvas::Canvas() = default;
Canvas::Canvas(const Canvas&) = default;
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(const Canvas&) = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

Canvas::Canvas(int logical_w, int logical_h, double scale)
    : lw_(std::max(0, logical_w)), lh_(std::max(0, logical_h)), scale_(scale > 0 ? scale : 1) {
    img_.w = static_cast<int>(std::ceil(lw_ * scale_ - 1e-9));
    img_.h = static_cast<int>(std::ceil(lh_ * scale_ - 1e-9));
}

// ---------------------------------------------------------------- drawing in bands

void Canvas::draw_in_bands(bool on) {
    if (!on) draw_waiting();
    banded_ = on;
}

// A band of the frame's rows and what the source images read for it stay in
// the processor's second-level cache: a quarter of a megabyte of pixels.
int Canvas::band_rows() const {
    constexpr size_t kBandBytes = size_t{256} << 10;
    const size_t row = std::max<size_t>(1, static_cast<size_t>(img_.w) * sizeof(uint32_t));
    return std::clamp(static_cast<int>(kBandBytes / row), 8, std::max(8, img_.h));
}

void Canvas::finish() const {
    write_clear();  // in the same bands as the rest
    draw_waiting();
}

void Canvas::draw_waiting() const {
    if (waiting_.empty()) return;
    const std::vector<Waiting> calls = std::move(waiting_);
    waiting_.clear();
    pixels();
    int lo = img_.h, hi = 0;
    size_t work = 0;
    for (const Waiting& w : calls) {
        lo = std::min(lo, w.y0);
        hi = std::max(hi, w.y1);
        work += w.area;
    }
    const int rows = band_rows();
    // Each band of rows has every call drawn over it in turn; the rows of a
    // call are drawn by the same code from the same inputs in whatever
    // pieces, so the pixels are those of the calls drawn one by one.
    by_rows(lo, hi, work, rows, [&](int first, int last) {
        for (int y = first; y < last; y += rows) {
            const int end = std::min(last, y + rows);
            for (const Waiting& w : calls)
                if (w.y0 < end && w.y1 > y) run_waiting(w, std::max(y, w.y0), std::min(end, w.y1));
        }
    });
}

bool Canvas::wait_in_bands(const Shape& s) {
    if (!bands_wait()) return false;
    int x0, y0, x1, y1;
    s.reach(scale_, x0, y0, x1, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, img_.w);
    y1 = std::min(y1, img_.h);
    if (x0 >= x1 || y0 >= y1) return true;  // nothing of it shows
    Waiting w{Waiting::Op::Shape};
    w.mode = s.mode;
    w.y0 = y0;
    w.y1 = y1;
    w.area = static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
    w.shape = s;
    waiting_.push_back(w);
    return true;
}

void Canvas::run_waiting(const Waiting& w, int first, int last) const {
    uint32_t* const px = img_.px.data();
    switch (w.op) {
    case Waiting::Op::Image: {
        Blit part = w.blit;
        part.dst = px;
        part.by0 = first;
        part.by1 = last;
        part.straight = w.straight_set ? &w.straight : nullptr;
        part.written = w.takes_clear ? written_.data() : nullptr;
        with_mode(w.mode, [&]<Blend M>() { run_blit<M>(part); });
        break;
    }
    case Waiting::Op::Shape:
        run(w.shape, Band{px + static_cast<size_t>(first) * img_.w, img_.w, 0, first, img_.w, last});
        break;
    case Waiting::Op::WriteClear:
        for (int py = first; py < last; ++py) {
            const int from = written_[static_cast<size_t>(py)];
            rows::fill(px + static_cast<size_t>(py) * img_.w + from, w.clear_px, static_cast<size_t>(img_.w - from));
        }
        break;
    }
}

uint32_t* Canvas::pixels() const {
    if (img_.px.empty()) img_.px.assign(static_cast<size_t>(img_.w) * img_.h, 0u);
    return img_.px.data();
}

// ---------------------------------------------------------------- raster modes

void Canvas::set_raster(Raster r) {
    if (r != Raster::Deferred) draw_kept();
    write_clear();  // a clear waits only on a canvas that draws at once
    draw_waiting();
    raster_ = r;
}

bool Canvas::skip() {
    if (raster_ != Raster::Off) return false;
    stale_ = true;
    return true;
}

bool Canvas::keep(const Shape& s) {
    if (raster_ != Raster::Deferred) return false;
    if (s.op == Shape::Op::Clear) kept_.clear();  // what lay below is covered
    kept_.push_back(s);
    if (kept_.size() >= kMaxKept) draw_kept();
    return true;
}

void Canvas::draw_kept() const {
    if (kept_.empty()) return;
    const Band all = whole();
    for (const Shape& s : kept_) run(s, all);
    kept_.clear();
}

void Canvas::run(const Shape& s, const Band& b) const {
    switch (s.op) {
    case Shape::Op::Clear: clear_now(s, b); break;
    case Shape::Op::Rect: fill_rect_now(s, b); break;
    case Shape::Op::Ellipse:
    case Shape::Op::Outline: ellipse_now(s, b); break;
    case Shape::Op::Gradient: gradient_ellipse_now(s, b); break;
    }
}

void Canvas::Shape::reach(double scale, int& rx0, int& ry0, int& rx1, int& ry1) const {
    if (op == Op::Clear) {
        rx0 = ry0 = INT_MIN;
        rx1 = ry1 = INT_MAX;
        return;
    }
    // A pixel is touched when its centre falls inside; one more either side
    // covers the rounding.
    auto edge = [&](double v, double off) { return to_px(std::floor((v - off) * scale)); };
    rx0 = edge(std::min(x1, x2), off_x) - 1;
    rx1 = edge(std::max(x1, x2), off_x) + 2;
    ry0 = edge(std::min(y1, y2), off_y) - 1;
    ry1 = edge(std::max(y1, y2), off_y) + 2;
}

bool Canvas::Shape::cuts_light() const {
    return op == Op::Gradient && mode == Blend::Subtract && alpha255(alpha) == 255;
}

bool Canvas::subtract_kept(const Canvas& src, double x, double y) {
    if (src.raster_ != Raster::Deferred || src.kept_.empty() || raster_ != Raster::Now ||
        src.scale_ != scale_)
        return false;
    const Shape& base = src.kept_.front();
    if (base.op != Shape::Op::Clear || alpha255(base.alpha) != 255) return false;
    // Whole device pixels only, so each texel lands on one pixel.
    const double fx = (x - off_x) * scale_, fy = (y - off_y) * scale_;
    if (!(std::abs(fx) < 1e9 && std::abs(fy) < 1e9) || fx != std::floor(fx) || fy != std::floor(fy))
        return false;
    const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
    const int c0 = std::max(0, dx), c1 = std::min(img_.w, dx + src.img_.w);
    const int r0 = std::max(0, dy), r1 = std::min(img_.h, dy + src.img_.h);
    if (c0 >= c1 || r0 >= r1) return true;
    write_clear();
    draw_waiting();
    // Every pixel of the canvas is opaque (an opaque clear, then shapes, which
    // keep that), so subtracting it is subtracting its colours.
    const uint32_t dark = base.colour & 0xFFFFFFu;
    if (std::all_of(src.kept_.begin() + 1, src.kept_.end(), [](const Shape& s) { return s.cuts_light(); })) {
        // Black takes nothing away, and a light cut into black leaves it black.
        if (dark != 0) lay_cuts(src, dx, dy, c0, c1, r0, r1, dark);
        return true;
    }
    struct Reach {
        int x0, y0, x1, y1;
    };
    std::vector<Reach> reach;
    for (size_t k = 1; k < src.kept_.size(); ++k) {
        Reach r;
        src.kept_[k].reach(scale_, r.x0, r.y0, r.x1, r.y1);
        reach.push_back(r);
    }
    constexpr int kBandRows = 16;  // a band stays in the cache between drawing and laying
    uint32_t* const dst = pixels();
    // Rows [first, last), kBandRows at a time: the map's band drawn from its
    // shapes where they reach, then laid over the frame.
    auto lay_rows = [&](int first, int last) {
        thread_local std::vector<uint32_t> band;
        band.resize(static_cast<size_t>(src.img_.w) * kBandRows);
        std::vector<std::pair<int, int>> spans;  // source columns the shapes reach in a band
        for (int ry = first; ry < last; ry += kBandRows) {
            const int ry1 = std::min(last, ry + kBandRows);
            const int sy0 = ry - dy, sy1 = ry1 - dy;  // the band's source rows
            spans.clear();
            for (const Reach& r : reach)
                if (r.y0 < sy1 && r.y1 > sy0)
                    spans.emplace_back(std::max(r.x0, c0 - dx), std::min(r.x1, c1 - dx));
            std::sort(spans.begin(), spans.end());
            // Where no shape reaches, the canvas is its clear colour.
            int at = c0 - dx;
            auto lay = [&](int to, bool shaped) {
                if (to <= at) return;
                for (int py = ry; py < ry1; ++py) {
                    uint32_t* d = dst + static_cast<size_t>(py) * img_.w + (at + dx);
                    if (shaped)
                        rows::subtract(d, band.data() + static_cast<size_t>(py - ry) * src.img_.w + at, to - at);
                    else rows::subtract_colour(d, dark, to - at);
                }
                at = to;
            };
            for (size_t k = 0; k < spans.size();) {
                int s0 = spans[k].first, s1 = spans[k].second;
                for (++k; k < spans.size() && spans[k].first <= s1; ++k) s1 = std::max(s1, spans[k].second);
                if (s0 >= s1) continue;
                lay(s0, false);
                const Band b{band.data(), src.img_.w, s0, sy0, s1, sy1};
                for (const Shape& s : src.kept_) src.run(s, b);
                lay(s1, true);
            }
            lay(c1 - dx, false);
        }
    };
    by_rows(r0, r1, static_cast<size_t>(c1 - c0) * static_cast<size_t>(r1 - r0), kBandRows, lay_rows);
    return true;
}

void Canvas::lay_cuts(const Canvas& src, int dx, int dy, int c0, int c1, int r0, int r1,
                      uint32_t dark) {
    uint32_t* const dst = pixels();
    const size_t area = static_cast<size_t>(c1 - c0) * static_cast<size_t>(r1 - r0);
    auto resolve = [&](int m0, int m1) {
        std::vector<Cut> cuts;
        cuts.reserve(src.kept_.size());
        for (size_t k = 1; k < src.kept_.size(); ++k) {
            const Shape& s = src.kept_[k];
            Cut c;
            if (c.place(s.x1, s.y1, s.x2, s.y2, s.off_x, s.off_y, scale_, s.colour, s.rim, dark, m0, m1))
                cuts.push_back(std::move(c));
        }
        return cuts;
    };
    // The map over the box its lights reach, in the map's device pixels.
    auto make_again = [&] {
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (size_t k = 1; k < src.kept_.size(); ++k) {
            int a, b, c, d;
            src.kept_[k].reach(scale_, a, b, c, d);
            x0 = std::min(x0, a);
            y0 = std::min(y0, b);
            x1 = std::max(x1, c);
            y1 = std::max(y1, d);
        }
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, src.img_.w);
        y1 = std::min(y1, src.img_.h);
        if (x0 >= x1 || y0 >= y1) return;
        const size_t w = static_cast<size_t>(x1 - x0), h = static_cast<size_t>(y1 - y0);
        const std::vector<Cut> cuts = resolve(x0, x1);
        Composed& m = src.composed_;
        // A grey light cut into a grey darkness leaves it grey: the same
        // arithmetic on three equal channels. Such a map is kept as its
        // levels, a quarter of the bytes to read each time it is laid.
        const bool grey = is_grey(dark) && std::all_of(src.kept_.begin() + 1, src.kept_.end(), [](const Shape& s) {
            return is_grey(s.colour) && is_grey(s.rim);
        });
        if (grey) m.grey.resize(w * h);
        else m.px.resize(w * h);
        by_rows(y0, y1, w * h, 1, [&](int first, int last) {
            for (int sy = first; sy < last; ++sy) {
                const size_t at = static_cast<size_t>(sy - y0) * w;
                cut_row(cuts, scale_, dark, x0, x1, sy, [&](int u, int n, const uint32_t* px) {
                    if (grey) {
                        uint8_t* to = m.grey.data() + at + (u - x0);
                        if (!px) std::memset(to, static_cast<int>(dark & 255u), static_cast<size_t>(n));
                        else for (int i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(px[i]);
                        return;
                    }
                    uint32_t* to = m.px.data() + at + (u - x0);
                    if (px) std::memcpy(to, px, static_cast<size_t>(n) * 4);
                    else rows::fill(to, dark, static_cast<size_t>(n));
                });
            }
        });
        m.x0 = x0;
        m.y0 = y0;
        m.x1 = x1;
        m.y1 = y1;
        m.shapes = src.kept_;
    };
    // Lights that stood still since the last time are laid from the map
    // they made, kept over the box they reach; lights that move are laid as
    // they are cut.
    Composed& made = src.composed_;
    if (!made.made() || made.shapes != src.kept_) {
        made.px = {};
        made.grey = {};
        made.shapes.clear();
        if (made.last == src.kept_) make_again();
    }
    if (made.made()) {
        const int w = made.x1 - made.x0;
        by_rows(r0, r1, area, 1, [&](int first, int last) {
            for (int py = first; py < last; ++py) {
                uint32_t* row = dst + static_cast<size_t>(py) * img_.w;
                const int sy = py - dy;
                if (sy < made.y0 || sy >= made.y1) {
                    rows::subtract_colour(row + c0, dark, c1 - c0);
                    continue;
                }
                const int a = std::clamp(made.x0 + dx, c0, c1), b = std::clamp(made.x1 + dx, a, c1);
                const size_t at = static_cast<size_t>(sy - made.y0) * w + (a - dx - made.x0);
                rows::subtract_colour(row + c0, dark, a - c0);
                if (made.grey.empty()) rows::subtract(row + a, made.px.data() + at, b - a);
                else rows::subtract_grey(row + a, made.grey.data() + at, b - a);
                rows::subtract_colour(row + b, dark, c1 - b);
            }
        });
        return;
    }
    made.last = src.kept_;
    const std::vector<Cut> cuts = resolve(c0 - dx, c1 - dx);
    by_rows(r0, r1, area, 1, [&](int first, int last) {
        for (int py = first; py < last; ++py) {
            uint32_t* row = dst + static_cast<size_t>(py) * img_.w;
            cut_row(cuts, scale_, dark, c0 - dx, c1 - dx, py - dy, [&](int u, int n, const uint32_t* map) {
                if (map) rows::subtract(row + (u + dx), map, n);
                else rows::subtract_colour(row + (u + dx), dark, n);
            });
        }
    });
}

const Image& Canvas::pixels_for_reading() const {
    pixels();
    draw_kept();
    write_clear();
    draw_waiting();
    return img_;
}

void Canvas::write_clear() const {
    if (!unwritten_) return;
    unwritten_ = false;
    size_t left = 0;
    for (int w : written_) left += static_cast<size_t>(img_.w - w);
    if (left == 0) return;
    if (bands_wait()) {
        Waiting w{Waiting::Op::WriteClear};
        w.y1 = img_.h;
        w.area = left;
        w.clear_px = clear_px_;
        waiting_.push_back(w);
        return;
    }
    uint32_t* px = img_.px.data();
    by_rows(0, img_.h, left, 1, [&](int first, int last) {
        for (int py = first; py < last; ++py) {
            const int w = written_[static_cast<size_t>(py)];
            rows::fill(px + static_cast<size_t>(py) * img_.w + w, clear_px_, static_cast<size_t>(img_.w - w));
        }
    });
}

const Image& Canvas::image() const {
    if (stale_ && !stale_told_) {
        stale_told_ = true;
        std::fprintf(stderr,
                     "canvas: these pixels miss drawing that was left out (a step that did not "
                     "ask for pixels); ask with world().request_pixels() or Pixels::EveryStep\n");
    }
    return pixels_for_reading();
}

Image& Canvas::image() {
    opaque_ = false;  // whoever holds the pixels may write any alpha
    const Canvas& self = *this;
    return const_cast<Image&>(self.image());  // img_ is mutable: never a const object
}

uint32_t Canvas::pixel(int px, int py) const {
    if (px < 0 || py < 0 || px >= img_.w || py >= img_.h) return 0;
    return image().at(px, py);
}

uint32_t Canvas::pixel_at(double x, double y) const {
    return pixel(to_px(std::floor((x - off_x) * scale_)), to_px(std::floor((y - off_y) * scale_)));
}

// ---------------------------------------------------------------- drawing calls

void Canvas::clear(uint32_t rgb, double alpha) {
    if (raster_ == Raster::Off) {
        stale_ = true;
        return;
    }
    stale_ = stale_told_ = false;  // every pixel is known again
    unwritten_ = false;            // what waited is covered
    const Shape s{Shape::Op::Clear, Blend::Normal, 0, 0, 0, 0, alpha, 0, 0, rgb, 0};
    if (keep(s)) return;
    if (alpha255(alpha) == 255) {
        waiting_.clear();  // what waits is covered
        pixels();  // made now, so the images that take the clear's place have them
        written_.assign(static_cast<size_t>(img_.h), 0);
        clear_px_ = 0xFF000000u | (rgb & 0xFFFFFFu);
        unwritten_ = opaque_ = true;
        return;
    }
    draw_waiting();
    clear_now(s, whole());
}

void Canvas::blend(int px, int py, uint32_t rgb, double alpha, Blend mode) {
    if (skip()) return;
    if (px < 0 || py < 0 || px >= img_.w || py >= img_.h) return;
    draw_kept();
    write_clear();
    draw_waiting();
    uint32_t& d = pixels()[static_cast<size_t>(py) * img_.w + px];
    const uint32_t a = alpha255(alpha);
    with_mode(mode, [&]<Blend M>() { put<M>(d, ch(rgb, 16), ch(rgb, 8), ch(rgb, 0), a); });
}

void Canvas::fill_rect(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha,
                       Blend mode) {
    if (skip()) return;
    write_clear();
    const Shape s{Shape::Op::Rect, mode, x1, y1, x2, y2, alpha, off_x, off_y, rgb, 0};
    if (!keep(s) && !wait_in_bands(s)) fill_rect_now(s, whole());
}

void Canvas::ellipse(double x1, double y1, double x2, double y2, uint32_t rgb, double alpha,
                     bool outline, Blend mode) {
    if (skip()) return;
    write_clear();
    const Shape s{outline ? Shape::Op::Outline : Shape::Op::Ellipse, mode, x1, y1, x2, y2, alpha,
                  off_x, off_y, rgb, 0};
    if (!keep(s) && !wait_in_bands(s)) ellipse_now(s, whole());
}

void Canvas::gradient_ellipse(double x1, double y1, double x2, double y2, uint32_t centre,
                              uint32_t rim, double alpha, Blend mode) {
    if (skip()) return;
    write_clear();
    const Shape s{Shape::Op::Gradient, mode, x1, y1, x2, y2, alpha, off_x, off_y, centre, rim};
    if (!keep(s) && !wait_in_bands(s)) gradient_ellipse_now(s, whole());
}

void Canvas::draw_canvas(const Canvas& src, double x, double y, double xs, double ys,
                         uint32_t tint, double alpha, Blend mode) {
    if (&src == this) return;  // drawing a canvas onto itself would read what it writes
    if (skip()) return;
    // What the source misses, this one misses too, without a word until read.
    if (src.stale_) stale_ = true;
    // A canvas never drawn on is clear through and through: it changes no
    // pixel in any mode, and is not given pixels just to show that.
    if (src.img_.px.empty() && src.kept_.empty()) return;
    if (mode == Blend::Subtract && xs == 1 && ys == 1 && (tint & 0xFFFFFFu) == 0xFFFFFFu &&
        alpha255(alpha) == 255 && subtract_kept(src, x, y))
        return;
    // The source's pixels are 1/scale logical units wide.
    draw_image(src.pixels_for_reading(), 0, 0, x, y, xs / src.scale(), ys / src.scale(), 0, tint,
               alpha, mode);
}

bool Canvas::invisible(double alpha) { return alpha255(alpha) == 0; }

void Canvas::draw_image(const Image& src, double ox, double oy, double x, double y, double xs,
                        double ys, double angle, uint32_t tint, double alpha, Blend mode) {
    if (skip()) return;
    if (src.w <= 0 || src.h <= 0 || src.px.size() < static_cast<size_t>(src.w) * src.h) return;
    if (!(xs != 0) || !(ys != 0) || !std::isfinite(xs) || !std::isfinite(ys) ||
        !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle) || !std::isfinite(ox) ||
        !std::isfinite(oy))
        return;
    const uint32_t a = alpha255(alpha);
    if (a == 0 || img_.w == 0 || img_.h == 0) return;
    // Images are drawn at once, over whatever shapes wait.
    draw_kept();
    double c, s;
    cos_sin(angle, c, s);
    // Device box of the turned, scaled image.
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    const double cu[4] = {0, static_cast<double>(src.w), 0, static_cast<double>(src.w)};
    const double cv[4] = {0, 0, static_cast<double>(src.h), static_cast<double>(src.h)};
    for (int i = 0; i < 4; ++i) {
        const double qx = (cu[i] - ox) * xs, qy = (cv[i] - oy) * ys;
        const double dx = (x + qx * c + qy * s - off_x) * scale_;
        const double dy = (y - qx * s + qy * c - off_y) * scale_;
        minx = std::min(minx, dx);
        maxx = std::max(maxx, dx);
        miny = std::min(miny, dy);
        maxy = std::max(maxy, dy);
    }
    if (maxx <= 0 || maxy <= 0 || minx >= img_.w || miny >= img_.h) return;

    Blit b;
    b.src = &src;
    b.pw = img_.w;
    b.bx0 = std::max(0, to_px(floor_of(minx)));
    b.by0 = std::max(0, to_px(floor_of(miny)));
    b.bx1 = std::min(img_.w, to_px(ceil_of(maxx)));
    b.by1 = std::min(img_.h, to_px(ceil_of(maxy)));
    // Texture coordinates of a device pixel centre: undo the view offset, the
    // position, the turn and the scale.
    const double inv = 1.0 / scale_;
    const double lx0 = 0.5 * inv + off_x - x, ly0 = 0.5 * inv + off_y - y;
    b.u0 = ox + (lx0 * c - ly0 * s) / xs;
    b.v0 = oy + (lx0 * s + ly0 * c) / ys;
    b.dux = c * inv / xs;
    b.dvx = s * inv / ys;
    b.duy = -s * inv / xs;
    b.dvy = c * inv / ys;
    // A texture walked in steps this large is far below a device pixel.
    if (std::abs(b.dux) > 1e6 || std::abs(b.dvx) > 1e6 || std::abs(b.duy) > 1e6 ||
        std::abs(b.dvy) > 1e6)
        return;
    tint &= 0xFFFFFFu;
    b.tinted = tint != 0xFFFFFFu;
    b.tr = ch(tint, 16);
    b.tg = ch(tint, 8);
    b.tb = ch(tint, 0);
    b.alpha = a;
    b.dst_opaque = opaque_;
    b.runs = runs_of(src);
    b.straight = nullptr;
    Straight straight;
    if (b.dvx == 0 && b.duy == 0) {
        if (!straight_columns(b, straight)) return;
        b.straight = &straight;
    }
    // Only a plain, unturned image with runs may take the place of a clear
    // that waits; anything else is drawn over it written.
    b.written = nullptr;
    b.clear_px = clear_px_;
    if (unwritten_) {
        if (mode == Blend::Normal && a == 255 && !b.tinted && b.straight && b.straight->runs)
            b.written = written_.data();
        else write_clear();
    }
    const size_t area = static_cast<size_t>(b.bx1 - b.bx0) * static_cast<size_t>(std::max(0, b.by1 - b.by0));
    // An image decoded from a file keeps its pixels: it may wait to be
    // drawn in bands. Any other is drawn now, after what waits.
    if (bands_wait() && b.runs) {
        if (b.by0 >= b.by1) return;
        Waiting w{Waiting::Op::Image};
        w.mode = mode;
        w.takes_clear = b.written != nullptr;
        w.straight_set = b.straight != nullptr;
        w.y0 = b.by0;
        w.y1 = b.by1;
        w.area = area;
        w.blit = b;
        if (b.straight) w.straight = std::move(straight);
        waiting_.push_back(std::move(w));
        return;
    }
    draw_waiting();
    b.dst = pixels();
    with_mode(mode, [&]<Blend M>() {
        by_rows(b.by0, b.by1, area, 1, [&](int first, int last) {
            if (first == b.by0 && last == b.by1) {  // one band: most calls, small ones
                run_blit<M>(b);
                return;
            }
            Blit part = b;
            part.by0 = first;
            part.by1 = last;
            run_blit<M>(part);
        });
    });
}

// ---------------------------------------------------------------- the drawing itself

void Canvas::clear_now(const Shape& s, const Band& b) const {
    const uint32_t px = (alpha255(s.alpha) << 24) | (s.colour & 0xFFFFFFu);
    if (b.px == img_.px.data() && b.x0 == 0 && b.x1 == img_.w && b.y0 == 0 && b.y1 == img_.h) {
        uint32_t* to = img_.px.data();
        const size_t w = static_cast<size_t>(img_.w);
        by_rows(0, img_.h, img_.px.size(), 1, [&](int first, int last) {
            rows::fill(to + first * w, px, (last - first) * w);
        });
        opaque_ = (px >> 24) == 255;
        return;
    }
    if (b.px == img_.px.data() && (px >> 24) != 255) opaque_ = false;
    for (int py = b.y0; py < b.y1; ++py)
        rows::fill(b.row(py) + b.x0, px, static_cast<size_t>(b.x1 - b.x0));
}

// Device rows or columns [first, last) of a span, within the band's [lo, hi).
inline void span_in(double a, double b, double off, double scale, int lo, int hi, int& first,
                    int& last) {
    span(a, b, off, scale, hi, first, last);
    first = std::max(first, lo);
}

void Canvas::fill_rect_now(const Shape& s, const Band& bd) const {
    double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int cx0, cx1, cy0, cy1;
    span_in(x1, x2, s.off_x, scale_, bd.x0, bd.x1, cx0, cx1);
    span_in(y1, y2, s.off_y, scale_, bd.y0, bd.y1, cy0, cy1);
    const uint32_t a = alpha255(s.alpha);
    if (cx0 >= cx1 || cy0 >= cy1 || a == 0) return;
    const uint32_t r = ch(s.colour, 16), g = ch(s.colour, 8), b = ch(s.colour, 0);
    const size_t area = static_cast<size_t>(cx1 - cx0) * static_cast<size_t>(cy1 - cy0);
    if (s.mode == Blend::Normal && a == 255) {  // an opaque fill replaces what was there
        by_rows(cy0, cy1, area, 1, [&](int first, int last) {
            for (int py = first; py < last; ++py)
                rows::fill(bd.row(py) + cx0, pack(255, r, g, b), static_cast<size_t>(cx1 - cx0));
        });
        return;
    }
    if (s.mode == Blend::Subtract && a == 255) {
        by_rows(cy0, cy1, area, 1, [&](int first, int last) {
            for (int py = first; py < last; ++py)
                rows::subtract_colour(bd.row(py) + cx0, s.colour & 0xFFFFFFu, cx1 - cx0);
        });
        return;
    }
    with_mode(s.mode, [&]<Blend M>() {
        by_rows(cy0, cy1, area, 1, [&](int first, int last) {
            for (int py = first; py < last; ++py) {
                uint32_t* row = bd.row(py);
                for (int px = cx0; px < cx1; ++px) put<M>(row[px], r, g, b, a);
            }
        });
    });
}

void Canvas::ellipse_now(const Shape& s, const Band& bd) const {
    double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
    const uint32_t a = alpha255(s.alpha);
    if (!(rx > 0) || !(ry > 0) || a == 0) return;
    const double cx = x1 + rx, cy = y1 + ry;
    // The rim is one logical unit thick; a thinner ellipse is all rim.
    const double irx = rx - 1, iry = ry - 1;
    const bool hollow = s.op == Shape::Op::Outline && irx > 0 && iry > 0;
    int ry0, ry1;
    span_in(y1, y2, s.off_y, scale_, bd.y0, bd.y1, ry0, ry1);
    const uint32_t r = ch(s.colour, 16), g = ch(s.colour, 8), b = ch(s.colour, 0);
    const double inv = 1.0 / scale_;
    with_mode(s.mode, [&]<Blend M>() {
        for (int py = ry0; py < ry1; ++py) {
            const double ny = ((py + 0.5) * inv + s.off_y - cy) / ry;
            if (ny * ny > 1) continue;
            const double dx = rx * std::sqrt(1 - ny * ny);
            int a0, a1;
            span_in(cx - dx, cx + dx, s.off_x, scale_, bd.x0, bd.x1, a0, a1);
            int h0 = a1, h1 = a1;  // the hole of an outline, if this row has one
            if (hollow) {
                const double iy = ((py + 0.5) * inv + s.off_y - cy) / iry;
                if (iy * iy < 1) {
                    const double idx = irx * std::sqrt(1 - iy * iy);
                    span_in(cx - idx, cx + idx, s.off_x, scale_, bd.x0, bd.x1, h0, h1);
                    h0 = std::max(h0, a0);
                    h1 = std::max(h1, h0);
                }
            }
            uint32_t* row = bd.row(py);
            for (int px = a0; px < std::min(h0, a1); ++px) put<M>(row[px], r, g, b, a);
            for (int px = std::max(h1, a0); px < a1; ++px) put<M>(row[px], r, g, b, a);
        }
    });
}

void Canvas::gradient_ellipse_now(const Shape& s, const Band& bd) const {
    const uint32_t a = alpha255(s.alpha);
    Placed p;
    if (a == 0 || !place_gradient(s.x1, s.y1, s.x2, s.y2, s.off_x, s.off_y, scale_, p)) return;
    const int px0 = p.px0, py0 = p.py0;
    // Rows of one colour each, blended as the mode asks.
    auto blend_row = [&](int j, int k0, int k1, const uint32_t* colours) {
        const int py = py0 + j;
        if (py < bd.y0 || py >= bd.y1) return;
        const int c0 = std::max(px0 + k0, bd.x0), c1 = std::min(px0 + k1, bd.x1);
        if (c0 >= c1) return;
        uint32_t* row = bd.row(py);
        const uint32_t* from = colours + (c0 - px0 - k0);
        if (s.mode == Blend::Subtract && a == 255) {
            rows::subtract(row + c0, from, c1 - c0);
            return;
        }
        with_mode(s.mode, [&]<Blend M>() {
            for (int px = c0; px < c1; ++px, ++from)
                put<M>(row[px], ch(*from, 16), ch(*from, 8), ch(*from, 0), a);
        });
    };
    if (const auto st = stamp_for(StampKey{p.rx, p.ry, scale_, p.fx, p.fy, s.colour, s.rim})) {
        // Only the stamp's rows that fall in the band.
        auto first = std::lower_bound(st->rows.begin(), st->rows.end(), bd.y0 - py0,
                                      [](const Stamp::Row& r, int j) { return r.j < j; });
        for (auto r = first; r != st->rows.end() && py0 + r->j < bd.y1; ++r)
            blend_row(r->j, r->k0, r->k1, st->colours.data() + r->at);
        return;
    }
    // No stamp: worked out row by row, only where it shows.
    const int k_lo = std::max(Gradient::first_column(p.rx, scale_, p.fx), bd.x0 - px0);
    const int k_hi = std::min(Gradient::end_column(p.rx, scale_, p.fx), bd.x1 - px0);
    if (k_lo >= k_hi) return;
    const Gradient g(p.rx, scale_, p.fx, s.colour, s.rim, k_lo, k_hi);
    std::vector<uint32_t> line;
    ellipse_rows(p.rx, p.ry, scale_, p.fx, p.fy, bd.y0 - py0, bd.y1 - py0, [&](int j, double ny, int k0, int k1) {
        k0 = std::max(k0, k_lo);
        k1 = std::min(k1, k_hi);
        if (k0 >= k1) return;
        line.resize(static_cast<size_t>(k1 - k0));
        g.row(ny, k0, k1, line.data());
        blend_row(j, k0, k1, line.data());
    });
}

}  // namespace eng
