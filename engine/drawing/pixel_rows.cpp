#include "engine/drawing/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::rows {

namespace {

// v / 255 rounded to the nearest, for v up to 255 * 255: (v + 127) / 255.
inline uint32_t div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

inline uint32_t ch(uint32_t c, int shift) { return (c >> shift) & 255u; }

// The subtract blend at full strength is a product of bytes rounded to the
// nearest 255th: round(d * (255 - s) / 255), which is what the blend's
// (d * (65025 - s * 255) + 32512) / 65025 comes to.
inline uint32_t subtract_one(uint32_t d, uint32_t s) {
    return (d & 0xFF000000u) | (div255(ch(d, 16) * (255 - ch(s, 16))) << 16) |
           (div255(ch(d, 8) * (255 - ch(s, 8))) << 8) | div255(ch(d, 0) * (255 - ch(s, 0)));
}

// "Over" onto an opaque pixel: each channel div255(s * a + d * (255 - a)),
// with the source tinted and faded first as the blit does it.
inline uint32_t over_one(uint32_t d, uint32_t s, uint32_t tint, uint32_t fade) {
    const uint32_t a = div255(ch(s, 24) * fade), ia = 255 - a;
    const uint32_t r = div255(ch(s, 16) * ch(tint, 16)), g = div255(ch(s, 8) * ch(tint, 8)),
                   b = div255(ch(s, 0) * ch(tint, 0));
    return 0xFF000000u | (div255(r * a + ch(d, 16) * ia) << 16) |
           (div255(g * a + ch(d, 8) * ia) << 8) | div255(b * a + ch(d, 0) * ia);
}

// One channel of a gradient at distance t, as the vector loops do it.
inline uint32_t gradient_level(float t, float c, float e) {
    return static_cast<uint32_t>(c + e * t + 0.5f);
}

#if defined(__SSE2__)
namespace sse2 {
namespace lanes {

using V = __m128i;
constexpr int kPixels = 4;

inline V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
// kPixels bytes, each in all four bytes of its pixel.
inline V grey(const uint8_t* p) {
    int32_t four;
    std::memcpy(&four, p, sizeof four);
    const V b = _mm_cvtsi32_si128(four);
    const V twice = _mm_unpacklo_epi8(b, b);
    return _mm_unpacklo_epi16(twice, twice);
}
inline V zero() { return _mm_setzero_si128(); }
inline V all32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline V all16(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
inline V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V mulhi16(V a, V b) { return _mm_mulhi_epu16(a, b); }  // unsigned
inline V sub8(V a, V b) { return _mm_sub_epi8(a, b); }
inline V bit_and(V a, V b) { return _mm_and_si128(a, b); }
inline V bit_or(V a, V b) { return _mm_or_si128(a, b); }
inline V lo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
inline V hi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
inline V lo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
inline V hi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
inline V pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
inline bool all_equal32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
template <int N>
inline V shl32(V a) { return _mm_slli_epi32(a, N); }
template <int N>
inline V shr32(V a) { return _mm_srli_epi32(a, N); }

// Floats, one a pixel.
using F = __m128;
inline F loadf(const float* p) { return _mm_loadu_ps(p); }
inline F allf(float v) { return _mm_set1_ps(v); }
inline F addf(F a, F b) { return _mm_add_ps(a, b); }
inline F mulf(F a, F b) { return _mm_mul_ps(a, b); }
inline F minf(F a, F b) { return _mm_min_ps(a, b); }
inline F root(F a) { return _mm_sqrt_ps(a); }
inline V trunc32(F a) { return _mm_cvttps_epi32(a); }

}  // namespace lanes

#include "engine/drawing/pixel_rows_lanes.h"

}  // namespace sse2
#endif

// The widest loops the processor has: AVX2 where it is there (and not turned
// off), SSE2 otherwise.
bool g_wide = true;

#if defined(CUBO_ROWS_AVX2)
bool avx2_here() {
    static const bool here = __builtin_cpu_supports("avx2");
    return here;
}
#endif

}  // namespace

#if defined(CUBO_ROWS_AVX2)
namespace avx2 {  // pixel_rows_avx2.cpp
int subtract(uint32_t* dst, const uint32_t* src, int n);
int subtract_colour(uint32_t* dst, uint32_t rgb, int n);
int subtract_grey(uint32_t* dst, const uint8_t* level, int n);
int over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade);
int over_colour(uint32_t* dst, uint32_t rgb, uint32_t a, int n);
int gradient(uint32_t* out, const float* nx, int n, float ny2, const float* centre,
             const float* change);
}  // namespace avx2
#define CUBO_ROWS_RUN(loop, ...) \
    ((g_wide && avx2_here()) ? avx2::loop(__VA_ARGS__) : sse2::loop##_run(__VA_ARGS__))
#elif defined(__SSE2__)
#define CUBO_ROWS_RUN(loop, ...) sse2::loop##_run(__VA_ARGS__)
#else
#define CUBO_ROWS_RUN(loop, ...) 0
#endif

bool use_wide(bool on) {
    const bool was = g_wide;
    g_wide = on;
    return was;
}

// The pixels past a row's last whole vector go through one more vector, on
// copies with room to spare: a row of lights is cut into many short stretches.
constexpr int kTail = 8;  // whole vectors of either width
struct Tail {
    uint32_t px[kTail] = {};
    Tail(const uint32_t* from, int m) { std::memcpy(px, from, static_cast<size_t>(m) * 4); }
    void put(uint32_t* to, int m) const { std::memcpy(to, px, static_cast<size_t>(m) * 4); }
};

void subtract(uint32_t* dst, const uint32_t* src, int n) {
    int i = CUBO_ROWS_RUN(subtract, dst, src, n);
    if (const int m = n - i; m > 0) {
        Tail d(dst + i, m);
        const Tail s(src + i, m);
        if (CUBO_ROWS_RUN(subtract, d.px, s.px, kTail) == kTail) {
            d.put(dst + i, m);
            i = n;
        }
    }
    for (; i < n; ++i) dst[i] = subtract_one(dst[i], src[i]);
}

void subtract_colour(uint32_t* dst, uint32_t rgb, int n) {
    int i = CUBO_ROWS_RUN(subtract_colour, dst, rgb, n);
    if (const int m = n - i; m > 0) {
        Tail d(dst + i, m);
        if (CUBO_ROWS_RUN(subtract_colour, d.px, rgb, kTail) == kTail) {
            d.put(dst + i, m);
            i = n;
        }
    }
    for (; i < n; ++i) dst[i] = subtract_one(dst[i], rgb);
}

void subtract_grey(uint32_t* dst, const uint8_t* level, int n) {
    int i = CUBO_ROWS_RUN(subtract_grey, dst, level, n);
    if (const int m = n - i; m > 0) {
        Tail d(dst + i, m);
        uint8_t l[kTail] = {};
        std::memcpy(l, level + i, static_cast<size_t>(m));
        if (CUBO_ROWS_RUN(subtract_grey, d.px, l, kTail) == kTail) {
            d.put(dst + i, m);
            i = n;
        }
    }
    for (; i < n; ++i) dst[i] = subtract_one(dst[i], level[i] * 0x010101u);
}

void over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    // A row of eight pixels or more is done whole by the widest vector loop,
    // one of four to seven by the narrower one, a shorter one pixel by pixel.
    int i = 0;
    if (n >= 8) i = CUBO_ROWS_RUN(over, dst, src, n, tint, fade);
#if defined(__SSE2__)
    else if (n >= 4) i = sse2::over_run(dst, src, n, tint, fade);
#endif
    for (; i < n; ++i) dst[i] = over_one(dst[i], src[i], tint, fade);
}

void over_colour(uint32_t* dst, uint32_t src, int n, uint32_t tint, uint32_t fade) {
    const uint32_t a = div255(ch(src, 24) * fade);
    if (a == 0 || n <= 0) return;
    const uint32_t r = div255(ch(src, 16) * ch(tint, 16)), g = div255(ch(src, 8) * ch(tint, 8)),
                   b = div255(ch(src, 0) * ch(tint, 0));
    const uint32_t rgb = (r << 16) | (g << 8) | b;
    if (a == 255) {  // s * 255 + d * 0 rounds back to s
        fill(dst, 0xFF000000u | rgb, static_cast<size_t>(n));
        return;
    }
    int i = 0;
    if (n >= 8) i = CUBO_ROWS_RUN(over_colour, dst, rgb, a, n);
#if defined(__SSE2__)
    else if (n >= 4) i = sse2::over_colour_run(dst, rgb, a, n);
#endif
    const uint32_t ia = 255 - a;
    for (; i < n; ++i) {
        const uint32_t d = dst[i];
        dst[i] = 0xFF000000u | (div255(r * a + ch(d, 16) * ia) << 16) | (div255(g * a + ch(d, 8) * ia) << 8) |
                 div255(b * a + ch(d, 0) * ia);
    }
}

void gradient(uint32_t* out, const float* nx, int n, float ny2, const float centre[3],
              const float change[3]) {
    for (int i = CUBO_ROWS_RUN(gradient, out, nx, n, ny2, centre, change); i < n; ++i) {
        const float t = std::min(1.0f, std::sqrt(nx[i] * nx[i] + ny2));
        out[i] = (gradient_level(t, centre[0], change[0]) << 16) |
                 (gradient_level(t, centre[1], change[1]) << 8) | gradient_level(t, centre[2], change[2]);
    }
}

void fill(uint32_t* dst, uint32_t px, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(px));
    for (; i + 8 <= n; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
    }
#endif
    for (; i < n; ++i) dst[i] = px;
}

#undef CUBO_ROWS_RUN

bool opaque(const uint32_t* px, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Eight at a time; a row that is not opaque is mostly told at its start.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 8 <= n; i += 8) {
        const __m128i both = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i + 4)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(both, alpha), alpha)) != 0xFFFF)
            return false;
    }
#endif
    for (; i < n; ++i)
        if ((px[i] >> 24) != 255) return false;
    return true;
}

}  // namespace eng::rows
