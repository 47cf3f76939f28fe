#pragma once
// The canvas's inner loops over one row of pixels, where most of a frame's
// time goes. Each gives exactly the pixels of the canvas's per-pixel blend for
// the same case, in vector loops where the machine has them.
#include <cstddef>
#include <cstdint>

namespace eng::rows {

// dst = dst * (1 - src) in each colour channel, the destination's alpha kept:
// the subtract blend of opaque source pixels at full strength.
void subtract(uint32_t* dst, const uint32_t* src, int n);
// The same with one source colour (0xRRGGBB) for the whole row.
void subtract_colour(uint32_t* dst, uint32_t rgb, int n);
// The same with grey source pixels, one byte each: pixel i is taken away as
// the colour whose three channels are all level[i].
void subtract_grey(uint32_t* dst, const uint8_t* level, int n);
// The normal blend of source pixels over opaque destination pixels, each
// source first tinted (0xRRGGBB; white leaves it) and its alpha faded
// (0..255; 255 leaves it).
void over(uint32_t* dst, const uint32_t* src, int n, uint32_t tint, uint32_t fade);
// The same for one source pixel laid over all n: what over() gives for a
// row of n copies of it (an image blown up so far that each of its texels
// covers a long stretch of the row).
void over_colour(uint32_t* dst, uint32_t src, int n, uint32_t tint, uint32_t fade);
// A light's colours along a row, 0x00RRGGBB: at pixel i its distance from
// the centre t = min(1, sqrt(nx[i]^2 + ny2)), worked out in floats, and each
// channel c of the centre and change e to the rim made c + e * t + 1/2 and
// cut to a whole number. A grey light (the three channels alike) is worked
// out once for all three.
void gradient(uint32_t* out, const float* nx, int n, float ny2, const float centre[3],
              const float change[3]);
// Every pixel of the row set to `px`, sixteen bytes a store.
void fill(uint32_t* dst, uint32_t px, size_t n);
// True when every pixel of the row is opaque.
bool opaque(const uint32_t* px, int n);

// Where the processor has AVX2, the blends above do eight pixels at a time
// (four with SSE2 otherwise), with the same results. Off, the narrower loops
// run everywhere, so a test can hold both to the same pixels. Returns the
// setting it replaces.
bool use_wide(bool on);

}  // namespace eng::rows
