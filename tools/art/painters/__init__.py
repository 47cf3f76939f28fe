"""Every painter module registers itself when imported."""
from painters import cubes, walls, pickups, goal, effects, mechanisms, ui, board, titles, scenery, special, level_select, backdrops  # noqa: F401
