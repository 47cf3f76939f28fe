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
// Eight 16-bit lanes at once, the same rounding.
inline __m128i div255_x8(__m128i v) {
    v = _mm_add_epi16(v, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Four pixels: the sixteen bytes widened to words, multiplied by 255 - s,
// rounded to 255ths and narrowed again. The alpha bytes meet 255 - 0 = 255,
// which keeps them.
inline __m128i subtract_four(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_sub_epi8(_mm_set1_epi8(static_cast<char>(0xFF)),
                                     _mm_and_si128(s, _mm_set1_epi32(0x00FFFFFF)));
    const __m128i lo = div255_x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(inv, zero)));
    const __m128i hi = div255_x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(inv, zero)));
    return _mm_packus_epi16(lo, hi);
}

// Two pixels widened to words (b g r a b g r a): tinted, faded, laid over the
// destination's two.
inline __m128i over_two(__m128i d, __m128i s, __m128i tint, __m128i fade) {
    s = div255_x8(_mm_mullo_epi16(s, tint));  // the tint's alpha word is 255
    // Each pixel's alpha in all four of its words, faded.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    a = div255_x8(_mm_mullo_epi16(a, fade));
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return div255_x8(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
}
#endif

}  // namespace

void subtract(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), subtract_four(d, s));
    }
#endif
    for (; i < n; ++i) dst[i] = subtract_one(dst[i], src[i]);
}

void subtract_colour(uint32_t* dst, uint32_t rgb, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), subtract_four(d, s));
    }
#endif
    for (; i < n; ++i) dst[i] = subtract_one(dst[i], rgb);
}

void over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint | 0xFF000000u)), zero);
    const __m128i f = _mm_set1_epi16(static_cast<short>(fade));
    const __m128i opaque_alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Most groups of a sprite or a glyph are wholly clear (left as they are)
    // or, untinted and unfaded, wholly opaque (copied); only edges are blended.
    const bool plain = (tint & 0xFFFFFFu) == 0xFFFFFFu && fade == 255;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i sa = _mm_and_si128(s, opaque_alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, opaque_alpha)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = over_two(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), t, f);
        const __m128i hi = over_two(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), t, f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_packus_epi16(lo, hi), opaque_alpha));
    }
#endif
    for (; i < n; ++i) dst[i] = over_one(dst[i], src[i], tint, fade);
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
