#pragma once
// The threads that share a large drawing call: a full-HD frame's clear, its
// backdrop and its light map are each cut into bands of rows, and the bands
// are drawn at once on several threads. The bands are cut at the same rows
// whatever the number of threads, and each pixel is worked out by the same
// code from the same inputs wherever its band is drawn, so the pixels are the
// same with one thread or many; only who draws a band changes.
#include <cstddef>
#include <type_traits>

namespace eng::canvas_threads {

// How many threads draw a large call, the caller's included; 1 draws
// everything on the caller's thread. Values below 1 mean `default_count()`.
void set_count(int n);
int count();
// The number a run starts with: a few, as the machine has them.
int default_count();

// Calls with fewer device pixels than this are drawn on the caller's thread:
// waking the others would cost more than they save. A whole frame at render
// scale 2 (640x360) stays on one thread, where it is drawn in well under a
// millisecond; from scale 4 up its large calls are shared, down to a
// backdrop's tile cut off by the frame's edge (a whole one is 768x768 at
// scale 6; half of one left to the caller's thread was a quarter of its time).
constexpr size_t kMinPixels = size_t{1} << 18;

// Runs `fn(first, last)` over rows [y0, y1) cut into bands, each band's first
// row `align` rows apart from y0 times a whole number (so a caller that works
// in groups of rows keeps its groups). Returns when every band is drawn. The
// bands are drawn at once, so `fn` may touch only its own rows.
using BandFn = void (*)(void* ctx, int first, int last);
void for_bands(int y0, int y1, int align, BandFn fn, void* ctx);

// A step and its frame took `seconds` of wall time.
// Now and then a few frames are drawn sharing their calls and as many with
// every call on the caller's thread, and the faster way is kept for the
// frames after them: on a machine whose cores are all busy with other work,
// sharing may cost more than it saves.
void frame_drawn(double seconds);

// How many calls were cut into bands for several threads since the run
// began (a test tells by it that the threads had work).
size_t shared_calls();

// The same for a callable: `draw(first, last)`.
template <class F>
void for_bands(int y0, int y1, int align, F&& draw) {
    using Fn = std::remove_reference_t<F>;
    for_bands(y0, y1, align,
              [](void* ctx, int first, int last) { (*static_cast<Fn*>(ctx))(first, last); },
              const_cast<void*>(static_cast<const void*>(&draw)));
}

}  // namespace eng::canvas_threads
