// The row blends eight pixels at a time, for machines with AVX2; the build
// gives this file alone that instruction set, and pixel_rows.cpp uses it only
// where the processor has it.
#if defined(CUBO_ROWS_AVX2)
#include <immintrin.h>

#include <cstdint>

namespace eng::rows::avx2 {

namespace {
namespace lanes {

using V = __m256i;
constexpr int kPixels = 8;

inline V load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void store(uint32_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
// kPixels bytes, each in all four bytes of its pixel: both halves hold the
// eight, and each half's shuffle picks its four.
inline V grey(const uint8_t* p) {
    const V both = _mm256_broadcastsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    const V pick = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,  //
                                    4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    return _mm256_shuffle_epi8(both, pick);
}
inline V zero() { return _mm256_setzero_si256(); }
inline V all32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
inline V all16(uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
inline V add16(V a, V b) { return _mm256_add_epi16(a, b); }
inline V sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V mulhi16(V a, V b) { return _mm256_mulhi_epu16(a, b); }  // unsigned
inline V sub8(V a, V b) { return _mm256_sub_epi8(a, b); }
inline V bit_and(V a, V b) { return _mm256_and_si256(a, b); }
inline V bit_or(V a, V b) { return _mm256_or_si256(a, b); }
// Widening and narrowing work within each 128-bit half, and pack16 puts the
// halves back in the order lo8 and hi8 took them.
inline V lo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
inline V hi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
inline V lo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
inline V hi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
inline V pack16(V lo, V hi) { return _mm256_packus_epi16(lo, hi); }
inline bool all_equal32(V a, V b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
template <int N>
inline V shl32(V a) { return _mm256_slli_epi32(a, N); }
template <int N>
inline V shr32(V a) { return _mm256_srli_epi32(a, N); }

// Floats, one a pixel.
using F = __m256;
inline F loadf(const float* p) { return _mm256_loadu_ps(p); }
inline F allf(float v) { return _mm256_set1_ps(v); }
inline F addf(F a, F b) { return _mm256_add_ps(a, b); }
inline F mulf(F a, F b) { return _mm256_mul_ps(a, b); }
inline F minf(F a, F b) { return _mm256_min_ps(a, b); }
inline F root(F a) { return _mm256_sqrt_ps(a); }
inline V trunc32(F a) { return _mm256_cvttps_epi32(a); }

}  // namespace lanes

#include "engine/drawing/pixel_rows_lanes.h"

}  // namespace

int subtract(uint32_t* dst, const uint32_t* src, int n) { return subtract_run(dst, src, n); }
int subtract_colour(uint32_t* dst, uint32_t rgb, int n) { return subtract_colour_run(dst, rgb, n); }
int subtract_grey(uint32_t* dst, const uint8_t* level, int n) { return subtract_grey_run(dst, level, n); }
int over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    return over_run(dst, src, n, tint, fade);
}
int over_colour(uint32_t* dst, uint32_t rgb, uint32_t a, int n) { return over_colour_run(dst, rgb, a, n); }
int gradient(uint32_t* out, const float* nx, int n, float ny2, const float* centre,
             const float* change) {
    return gradient_run(out, nx, n, ny2, centre, change);
}

}  // namespace eng::rows::avx2
#endif
