#pragma once
// Where an effect shows. Everything on the grid stands at its cell's top-left
// corner, so that is where a wall, a cube or the goal makes its bursts and
// implosions; the effect shows, lights and throws its pieces from the middle
// of that cell, where its art turns and grows about its centre.
#include "core/rules.h"
#include "engine/drawing/draw.h"
#include "engine/world/instance.h"

inline double mark_x(const eng::Instance& e) { return e.x + rules::cell / 2; }
inline double mark_y(const eng::Instance& e) { return e.y + rules::cell / 2; }

// Its art with its own frame, scales, angle, tint and alpha, on the middle of its cell.
inline void draw_on_cell(const eng::Instance& e) {
    eng::draw::sprite_ext(e.sprite, e.frame, mark_x(e), mark_y(e), e.xscale, e.yscale, e.angle,
                          e.tint, e.alpha);
}

// Alphas that fall by a fixed step reach 0 in a known step; in binary
// arithmetic they may stop a hair above it (0.63 - 7 x 0.09 leaves 1.4e-16),
// which would keep an effect one step too long.
inline constexpr double kFadeTolerance = 1e-9;
inline bool faded_out(double alpha) { return alpha <= kFadeTolerance; }
