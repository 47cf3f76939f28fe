// The vector loops of the canvas's row blends, written once for any width of
// vector. A file includes this inside a namespace of its own after defining,
// in a namespace `lanes` there, the vector type V, kPixels (the pixels one V
// holds) and the operations below on 8-bit, 16-bit and 32-bit lanes. Each
// loop does the whole vectors of a row and returns how many pixels that was;
// the caller does the rest one pixel at a time, with the same arithmetic.
// No header is included here: the file that includes this one may be built
// for another instruction set, and must not lend that to shared code.

using lanes::V;

// v / 255 rounded to the nearest, for v up to 255 * 255, in 16-bit lanes:
// the high half of (v + 128) * 257, which for every such v is the scalar
// loops' (v + 128 + ((v + 128) >> 8)) >> 8.
inline V div255_lanes(V v) {
    return lanes::mulhi16(lanes::add16(v, lanes::all16(128)), lanes::all16(257));
}

// The subtract blend at full strength: the bytes widened to words,
// multiplied by 255 - s, rounded to 255ths and narrowed again. The alpha
// bytes meet 255 - 0 = 255, which keeps them (whatever s's alpha holds).
inline V subtract_lanes(V d, V s) {
    const V zero = lanes::zero();
    const V inv = lanes::sub8(lanes::all32(0xFFFFFFFFu), lanes::bit_and(s, lanes::all32(0x00FFFFFFu)));
    const V lo = div255_lanes(lanes::mul16(lanes::lo8(d, zero), lanes::lo8(inv, zero)));
    const V hi = div255_lanes(lanes::mul16(lanes::hi8(d, zero), lanes::hi8(inv, zero)));
    return lanes::pack16(lo, hi);
}

// Pixels widened to words (b g r a each), tinted and laid over the
// destination's at the alpha words `a`. A white tint leaves every word as it
// is (v * 255 / 255 rounds back to v), so an untinted row skips it.
template <bool Tinted>
inline V over_words(V d, V s, V a, V tint) {
    if constexpr (Tinted) s = div255_lanes(lanes::mul16(s, tint));
    const V ia = lanes::sub16(lanes::all16(255), a);
    return div255_lanes(lanes::add16(lanes::mul16(s, a), lanes::mul16(d, ia)));
}

inline int subtract_run(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + lanes::kPixels <= n; i += lanes::kPixels)
        lanes::store(dst + i, subtract_lanes(lanes::load(dst + i), lanes::load(src + i)));
    return i;
}

inline int subtract_grey_run(uint32_t* dst, const uint8_t* level, int n) {
    int i = 0;
    for (; i + lanes::kPixels <= n; i += lanes::kPixels)
        lanes::store(dst + i, subtract_lanes(lanes::load(dst + i), lanes::grey(level + i)));
    return i;
}

inline int subtract_colour_run(uint32_t* dst, uint32_t rgb, int n) {
    const V s = lanes::all32(rgb);
    int i = 0;
    for (; i + lanes::kPixels <= n; i += lanes::kPixels)
        lanes::store(dst + i, subtract_lanes(lanes::load(dst + i), s));
    return i;
}

// One group of pixels laid over the destination's at `d`, into `out`; false
// when a wholly clear group leaves them as they are. A wholly opaque group
// that is `plain` (untinted, unfaded) replaces them unread.
template <bool Tinted, bool Faded>
inline bool over_group(const uint32_t* d, V s, V tint, V fade, bool plain, V& out) {
    const V zero = lanes::zero(), opaque_alpha = lanes::all32(0xFF000000u);
    const V sa = lanes::bit_and(s, opaque_alpha);
    if (lanes::all_equal32(sa, zero)) return false;
    if (plain && lanes::all_equal32(sa, opaque_alpha)) {
        out = s;
        return true;
    }
    // Each pixel's alpha, faded, worked out once in its low word, then put in
    // all four words of the pixel as the widened halves hold them. The tint
    // leaves the alpha (its alpha word is 255), and so does a full fade.
    V a = lanes::shr32<24>(s);
    if constexpr (Faded) a = div255_lanes(lanes::mul16(a, fade));
    a = lanes::bit_or(a, lanes::shl32<16>(a));
    const V dv = lanes::load(d);
    const V lo = over_words<Tinted>(lanes::lo8(dv, zero), lanes::lo8(s, zero), lanes::lo32(a, a), tint);
    const V hi = over_words<Tinted>(lanes::hi8(dv, zero), lanes::hi8(s, zero), lanes::hi32(a, a), tint);
    out = lanes::bit_or(lanes::pack16(lo, hi), opaque_alpha);
    return true;
}

// A row of at least one vector, all of it. Most groups of a sprite or a glyph
// are wholly clear or, untinted and unfaded, wholly opaque; only edges are
// blended. The last group ends at the row's end, overlapping the one before
// it: it is worked out from the destination as it is before the loop and
// stored after it, so where it overlaps it puts back what the loop made of
// the same pixels.
template <bool Tinted, bool Faded>
inline int over_run_as(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    if (n < lanes::kPixels) return 0;
    const V t = lanes::lo8(lanes::all32(tint | 0xFF000000u), lanes::zero());
    const V f = lanes::all16(static_cast<uint16_t>(fade));
    const bool plain = !Tinted && !Faded;
    const int last = n - lanes::kPixels;
    V end = lanes::load(dst + last);
    over_group<Tinted, Faded>(dst + last, lanes::load(src + last), t, f, plain, end);
    for (int i = 0; i < last; i += lanes::kPixels) {
        V out;
        if (over_group<Tinted, Faded>(dst + i, lanes::load(src + i), t, f, plain, out)) lanes::store(dst + i, out);
    }
    lanes::store(dst + last, end);
    return n;
}

inline int over_run(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade) {
    const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu, faded = fade != 255;
    if (tinted) return faded ? over_run_as<true, true>(dst, src, n, tint, fade)
                             : over_run_as<true, false>(dst, src, n, tint, fade);
    return faded ? over_run_as<false, true>(dst, src, n, tint, fade)
                 : over_run_as<false, false>(dst, src, n, tint, fade);
}

// One colour over a row of at least one vector: `rgb` (already tinted) at
// alpha a, 1..254. Its words times a are the same for every pixel, so only
// the destination's are multiplied. The last vector overlaps the one before
// it and is worked out from the destination as it was, as in over_run_as.
inline int over_colour_run(uint32_t* dst, uint32_t rgb, uint32_t a, int n) {
    if (n < lanes::kPixels) return 0;
    const V zero = lanes::zero(), opaque_alpha = lanes::all32(0xFF000000u);
    const V k = lanes::mul16(lanes::lo8(lanes::all32(rgb), zero), lanes::all16(static_cast<uint16_t>(a)));
    const V ia = lanes::all16(static_cast<uint16_t>(255 - a));
    auto blend = [&](V d) {
        const V lo = div255_lanes(lanes::add16(k, lanes::mul16(lanes::lo8(d, zero), ia)));
        const V hi = div255_lanes(lanes::add16(k, lanes::mul16(lanes::hi8(d, zero), ia)));
        return lanes::bit_or(lanes::pack16(lo, hi), opaque_alpha);
    };
    const int last = n - lanes::kPixels;
    const V end = blend(lanes::load(dst + last));
    for (int i = 0; i < last; i += lanes::kPixels) lanes::store(dst + i, blend(lanes::load(dst + i)));
    lanes::store(dst + last, end);
    return n;
}

// A light's gradient: float lanes with the scalar loop's operations in the
// scalar loop's order (IEEE sums, products and square roots are exact to the
// bit in any width), each channel cut to a whole number.
inline V gradient_level_lanes(lanes::F t, float c, float e) {
    using namespace lanes;
    return trunc32(addf(addf(allf(c), mulf(allf(e), t)), allf(0.5f)));
}

template <bool Grey>
inline int gradient_run_as(uint32_t* out, const float* nx, int n, float ny2, const float* c,
                           const float* e) {
    using namespace lanes;
    const F y2 = allf(ny2), one = allf(1.0f);
    int i = 0;
    for (; i + kPixels <= n; i += kPixels) {
        const F x = loadf(nx + i);
        const F t = minf(root(addf(mulf(x, x), y2)), one);
        if constexpr (Grey) {
            const V v = gradient_level_lanes(t, c[0], e[0]);
            store(out + i, bit_or(bit_or(shl32<16>(v), shl32<8>(v)), v));
        } else {
            const V r = gradient_level_lanes(t, c[0], e[0]), g = gradient_level_lanes(t, c[1], e[1]),
                    b = gradient_level_lanes(t, c[2], e[2]);
            store(out + i, bit_or(bit_or(shl32<16>(r), shl32<8>(g)), b));
        }
    }
    return i;
}

inline int gradient_run(uint32_t* out, const float* nx, int n, float ny2, const float* c,
                        const float* e) {
    const bool grey = c[0] == c[1] && c[1] == c[2] && e[0] == e[1] && e[1] == e[2];
    return grey ? gradient_run_as<true>(out, nx, n, ny2, c, e)
                : gradient_run_as<false>(out, nx, n, ny2, c, e);
}
