#pragma once
// The 3 by 3 formation of the special levels, as data: its nine cells in
// keypad order (1 2 3 / 4 5 6 / 7 8 9, cell 5 the cube itself), where each
// stands from the cube, the letter of its joined art, and its two neighbours
// in the ring: a corner's two edges, an edge's two corners, the lower-numbered
// first. A cell attaches through either neighbour, and its art follows them.
#include <array>

namespace formation {

struct cell {
    int k;             // 1..9
    double dx, dy;     // from the cube, in cells (y down)
    char letter;       // its art: spr_special_level_cubo..._position<letter>
    bool corner;       // 1, 3, 7, 9
    int first, second;  // neighbours in the ring; 0 for the cube
};

inline constexpr std::array<cell, 10> kCells{{
    {0, 0, 0, ' ', false, 0, 0},
    {1, -1, -1, 'A', true, 2, 4},
    {2, 0, -1, 'B', false, 1, 3},
    {3, 1, -1, 'C', true, 2, 6},
    {4, -1, 0, 'D', false, 1, 7},
    {5, 0, 0, 'E', false, 0, 0},
    {6, 1, 0, 'F', false, 3, 9},
    {7, -1, 1, 'G', true, 4, 8},
    {8, 0, 1, 'H', false, 7, 9},
    {9, 1, 1, 'I', true, 6, 8},
}};

// The eight slots, in keypad order.
inline constexpr std::array<int, 8> kSlots{1, 2, 3, 4, 6, 7, 8, 9};
inline constexpr std::array<int, 4> kEdges{2, 4, 6, 8};
inline constexpr std::array<int, 4> kCorners{1, 3, 7, 9};

// The cell that stands (dx, dy) cells from the cube, or 0 outside the formation.
constexpr int cell_at(double dx, double dy) {
    for (const cell& c : kCells)
        if (c.k != 0 && c.dx == dx && c.dy == dy) return c.k;
    return 0;
}

// Where a slot is parked while dead: outside the room, 18 px from the next.
constexpr double parked_x(int k) { return -114 + 18 * ((k - 1) % 3); }
constexpr double parked_y(int k) { return -114 + 18 * ((k - 1) / 3); }

// The cube's frame for a set of live edges (bits: 2 up 1, 4 left 2, 6 right 4,
// 8 down 8); 0 for none, which leaves the cube's look as it is.
inline constexpr std::array<int, 16> kCubeFrames{
    0,  // none
    1,  // 2
    2,  // 4
    5,  // 2 4
    3,  // 6
    6,  // 2 6
    10,  // 4 6
    11,  // 2 4 6
    4,  // 8
    9,  // 2 8
    8,  // 4 8
    14,  // 2 4 8
    7,  // 6 8
    12,  // 2 6 8
    13,  // 4 6 8
    15,  // all four
};

}  // namespace formation
