#include "engine/pixel_rows.h"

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

#if defined(__SSE2__)
namespace sse2 {
namespace lanes {

using V = __m128i;
constexpr int kPixels = 4;

inline V load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void store(uint32_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V zero() { return _mm_setzero_si128(); }
inline V all32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
inline V all16(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
inline V add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V sub16(V a, V b) { return _mm_sub_epi16(a, b); }
inline V mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V shr16_8(V a) { return _mm_srli_epi16(a, 8); }
inline V sub8(V a, V b) { return _mm_sub_epi8(a, b); }
inline V bit_and(V a, V b) { return _mm_and_si128(a, b); }
inline V bit_or(V a, V b) { return _mm_or_si128(a, b); }
inline V lo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
inline V hi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
inline V pack16(V lo, V hi) { return _mm_packus_epi16(lo, hi); }
inline bool all_equal32(V a, V b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
// Each pixel's alpha word in all four of its words.
inline V alpha_words(V s) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF); }

}  // namespace lanes

#include "engine/pixel_rows_lanes.h"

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
int over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade);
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

void subtract(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = CUBO_ROWS_RUN(subtract, dst, src, n); i < n; ++i) dst[i] = subtract_one(dst[i], src[i]);
}

void subtract_colour(uint32_t* dst, uint32_t rgb, int n) {
    for (int i = CUBO_ROWS_RUN(subtract_colour, dst, rgb, n); i < n; ++i)
        dst[i] = subtract_one(dst[i], rgb);
}

void over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    for (int i = CUBO_ROWS_RUN(over, dst, src, n, tint, fade); i < n; ++i)
        dst[i] = over_one(dst[i], src[i], tint, fade);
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
