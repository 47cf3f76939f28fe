#!/usr/bin/env python3
"""Level solver and checker for the level rooms.

It plays a room file the way the game does, pixel by pixel and step by step:
a move key sets every resting cube pulling one way (the red copycat the other
way), speeds grow by 1 a step to the cap of 12 (13 px moved once capped, the
cap snapping to the (2, 6) grid), a solid wall puts the cube back and stops it
against the wall, and a stop wears a wall below 4 hit points, which breaks in
the following step. A cube that leaves the room or touches another cube loses
the attempt; the goal takes the cubes, the player last; any cube takes the key.

Usage:
  level_solver.py ROOM [--moves N --blocks N]     shortest solutions
  level_solver.py ROOM --check SCRIPT              replay a solution script
  level_solver.py ROOM --check SCRIPT --game CUBO --level N
      also run the script through the game and compare, before each press,
      where the cubes rest and what the walls hold with this model
  level_solver.py --all [--game CUBO]
      every rooms/Level_N.room with tests/solutions/Level_N.txt: the
      solution within the targets, and the shortest solution the model finds

With --level N the targets come from the game's own table of targets.

Not modelled: shots, the mechanisms (transporters, arrows, portals, blocks),
and the raised and sunk walls of the 2.5D view (all walls count as solid, as
in the flat views). --classic gives the goal the reach it has in the classic
view, where its turning mask is twice as wide.

The moves counted are the game's counted moves: a press whose first cell is a
wall still starts the cubes (a copycat moves, a weak wall wears) but counts
nothing, so the search weighs those presses 0.
"""
import argparse
import heapq
import json
import math
import os
import subprocess
import sys
import tempfile

CELL = 12
CAP = 12
DIRS = {"Left": (-1, 0), "Up": (0, -1), "Right": (1, 0), "Down": (0, 1)}
OPPOSITE = {"Left": "Right", "Right": "Left", "Up": "Down", "Down": "Up"}
WALL_HP = {"cubo_wall_master": 4, "cubo_wall_04_high": 4, "cubo_wall_04_low": 4,
           "cubo_wall_03": 3, "cubo_wall_03_high": 3, "cubo_wall_03_low": 3,
           "cubo_wall_02": 2, "cubo_wall_02_high": 2, "cubo_wall_02_low": 2,
           "cubo_wall_01": 1, "cubo_wall_01_high": 1, "cubo_wall_01_low": 1}
CUBES = {"cubo_player": "P", "cubo_copycat": "Y", "cubo_inverted_copycat": "R"}
# The goal's HD mask: 36 px at 1/6, centred, turning: its box reaches at most
# 3 * sqrt(2) px from the centre.
GOAL_REACH = 3 * math.sqrt(2)
DEATH_STEPS = 300


class Room:
    def __init__(self, path):
        self.width = self.height = 0
        self.walls = {}      # (x, y) top-left -> hp
        self.cubes = []      # (kind letter, x, y), in creation order
        self.goal = None     # centre
        self.key = None      # top-left
        self.goal_first = True
        with open(path) as f:
            for n, line in enumerate(f, 1):
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                if words[0] == "size":
                    self.width, self.height = float(words[1]), float(words[2])
                if words[0] != "instance":
                    continue
                kind, x, y = words[1], float(words[2]), float(words[3])
                if kind in WALL_HP:
                    self.walls[(x, y)] = WALL_HP[kind]
                elif kind in CUBES:
                    if self.goal is None:
                        self.goal_first = False
                    self.cubes.append((CUBES[kind], snap(x, 2) if kind == "cubo_player" else x,
                                       snap(y, 6) if kind == "cubo_player" else y))
                elif kind == "cubo_goal":
                    self.goal = (snap(x, 2), snap(y, 6))
                elif kind == "collectible":
                    self.key = (x, y)

    def start(self):
        return State(tuple(self.cubes), tuple(sorted(self.walls.items())), self.key is not None, 0)


class State:
    __slots__ = ("cubes", "walls", "key_left", "broken")

    def __init__(self, cubes, walls, key_left, broken):
        self.cubes, self.walls, self.key_left, self.broken = cubes, walls, key_left, broken

    def id(self):
        return (self.cubes, self.walls, self.key_left)


def snap(v, grid):
    return round(v / grid) * grid  # ties to even, as the game rounds


def overlap(ax, ay, aw, bx, by, bw):
    return ax < bx + bw and bx < ax + aw and ay < by + bw and by < ay + aw


def goal_overlap(room, x, y):
    gx, gy = room.goal
    return (x < gx + GOAL_REACH and gx - GOAL_REACH < x + CELL and
            y < gy + GOAL_REACH and gy - GOAL_REACH < y + CELL)


class Outcome:
    def __init__(self):
        self.result = "rest"   # rest | win | lose
        self.why = ""
        self.counted = False
        self.steps = 0
        self.notes = []


def press(room, state, key):
    """One move key, run until every cube rests. Returns (new state, Outcome)."""
    out = Outcome()
    walls = dict(state.walls)
    cubes = []
    for letter, x, y in state.cubes:
        d = DIRS[OPPOSITE[key] if letter == "R" else key]
        cubes.append({"k": letter, "x": x, "y": y, "vx": 0.0, "vy": 0.0, "g": d, "moving": True})
    player = next(c for c in cubes if c["k"] == "P")
    px, py = player["x"] + DIRS[key][0] * CELL, player["y"] + DIRS[key][1] * CELL
    out.counted = not any(overlap(px, py, CELL, wx, wy, CELL) for (wx, wy) in walls)
    key_left = state.key_left
    broken = state.broken
    worn = []
    for step in range(1, 400):
        # The step phase: walls worn out in the last step break.
        for w in worn:
            if w in walls and walls[w] <= 0:
                del walls[w]
                broken += 1
        worn = []
        for c in cubes:
            if c["x"] < 0 or c["x"] > room.width or c["y"] < 0 or c["y"] > room.height:
                out.result, out.why = "lose", "a cube left the room"
                return None, out
            if c["vx"] < -CAP: c["x"], c["vx"] = snap(c["x"], 2), -CAP; c["y"] = snap(c["y"], 6)
            if c["vy"] < -CAP: c["x"], c["vy"] = snap(c["x"], 2), -CAP; c["y"] = snap(c["y"], 6)
            if c["vy"] > CAP: c["x"], c["vy"] = snap(c["x"], 2), CAP; c["y"] = snap(c["y"], 6)
            if c["vx"] > CAP: c["x"], c["vx"] = snap(c["x"], 2), CAP; c["y"] = snap(c["y"], 6)
        # Motion.
        for c in cubes:
            if c["moving"]:
                c["vx"] += c["g"][0]
                c["vy"] += c["g"][1]
                c["px"], c["py"] = c["x"], c["y"]
                c["x"] += c["vx"]
                c["y"] += c["vy"]
        if any(c["moving"] for c in cubes):
            out.steps += 1
        # The goal's contacts come first: it is older than every cube.
        arrived = [c for c in cubes if goal_overlap(room, c["x"], c["y"])]
        for c in arrived:
            if c["k"] != "P":
                cubes.remove(c)
        if any(c["k"] == "P" for c in arrived):
            if len(cubes) == 1:
                if len(arrived) > 1:
                    out.notes.append("the player and a copycat arrive in the same step")
                out.result = "win"
                return State((), tuple(sorted(walls.items())), key_left, broken), out
            out.result, out.why = "lose", "the player arrived before the copycats"
            return None, out
        # Each cube's contacts, in creation order: other cubes, the key, walls.
        for c in cubes:
            for o in cubes:
                if o is not c and overlap(c["x"], c["y"], CELL, o["x"], o["y"], CELL):
                    out.result, out.why = "lose", "two cubes crashed"
                    return None, out
            if key_left and overlap(c["x"], c["y"], CELL, room.key[0], room.key[1], CELL):
                key_left = False
            for w in sorted(walls):
                if c["moving"] and overlap(c["x"], c["y"], CELL, w[0], w[1], CELL):
                    # Put back, then on up to the speed until touching; the
                    # wall of this contact is the one worn.
                    c["x"], c["y"] = c["px"], c["py"]
                    stop_at_contact(c, walls)
                    if walls[w] < 4:
                        walls[w] -= 1
                        worn.append(w)
        if not any(c["moving"] for c in cubes) and not worn:
            break
    new_cubes = tuple((c["k"], c["x"], c["y"]) for c in cubes)
    return State(new_cubes, tuple(sorted(walls.items())), key_left, broken), out


def stop_at_contact(c, walls):
    """Back where it stood, then on 1 px at a time up to its speed until a wall."""
    dx, dy = (c["g"][0], c["g"][1])
    speed = abs(c["vx"]) + abs(c["vy"])
    moved = 0.0
    while moved < speed:
        step = min(1.0, speed - moved)
        nx, ny = c["x"] + dx * step, c["y"] + dy * step
        if any(overlap(nx, ny, CELL, w[0], w[1], CELL) for w in walls):
            break
        c["x"], c["y"] = nx, ny
        moved += step
    c["x"], c["y"] = snap(c["x"], 2), snap(c["y"], 6)
    c["vx"] = c["vy"] = 0.0
    c["g"] = (0, 0)
    c["moving"] = False


def solve(room, max_moves, max_blocks, need_key=True, keys=("Left", "Up", "Right", "Down")):
    """Fewest counted moves to finish (key taken when need_key), broken walls
    at most max_blocks. Returns (moves, press list) or None."""
    start = room.start()
    heap = [(0, 0, [], start)]
    seen = {}
    tick = 0
    while heap:
        moves, _, path, st = heapq.heappop(heap)
        if moves > max_moves:
            return None
        sid = st.id()
        if sid in seen and seen[sid] <= moves:
            continue
        seen[sid] = moves
        for k in keys:
            nst, out = press(room, st, k)
            if out.result == "lose":
                continue
            nm = moves + (1 if out.counted else 0)
            if nst.broken > max_blocks or nm > max_moves:
                continue
            if out.result == "win":
                if need_key and nst.key_left:
                    continue
                return nm, path + [(k, out.counted)], nst
            if nst.id() == sid:
                continue
            tick += 1
            heapq.heappush(heap, (nm, tick, path + [(k, out.counted)], nst))
    return None


def read_script(path):
    """Move presses of an input script, in step order (key K / key_down K)."""
    presses = []
    with open(path) as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) >= 3 and words[1] in ("key", "key_down") and words[2] in DIRS:
                presses.append((int(words[0]), words[2]))
    return presses


def check(room, script, quiet=False):
    st = room.start()
    moves = 0
    slide_steps = 0
    presses = read_script(script)
    for i, (at, k) in enumerate(presses):
        nst, out = press(room, st, k)
        gap = presses[i + 1][0] - at if i + 1 < len(presses) else None
        if not quiet:
            print(f"  step {at:4d} {k:5s} {'counted' if out.counted else 'free   '} "
                  f"{out.steps:3d} steps -> {out.result} {out.why} {' '.join(out.notes)}")
        if gap is not None and out.steps + 2 > gap:
            print(f"  warning: the next press comes {gap} steps later, the slide takes {out.steps}")
        moves += out.counted
        slide_steps += out.steps
        if slide_steps >= DEATH_STEPS and all(c[0] == "P" for c in room.cubes):
            out.result, out.why = "lose", "the player slid 300 steps in one attempt"
        if out.result == "lose":
            if quiet:
                print(f"  the press of {k} at step {at} loses: {out.why}")
            return False, moves, 0, False
        st = nst
        if out.result == "win":
            if i + 1 < len(presses):
                print("  warning: presses after the finish")
            return True, moves, st.broken, not st.key_left
    return False, moves, st.broken, not st.key_left


def compare_with_game(room, script, game, level):
    """True when the game's resting cubes and walls match the model before each press."""
    presses = read_script(script)
    with tempfile.TemporaryDirectory() as tmp:
        args = []
        for at, _ in presses[1:]:
            args += ["--dump", f"{at - 1}:{tmp}/d{at - 1}.json"]
        subprocess.run([game, "--headless", "--platform", "0", "--level", str(level), "--mode", "1",
                        "--save-dir", os.path.join(tmp, "save"), "--input", script,
                        "--steps", str(presses[-1][0] + 1)] + args,
                       capture_output=True, check=False)
        state, same = room.start(), True
        for i, (at, k) in enumerate(presses[:-1]):
            state, out = press(room, state, k)
            if state is None:
                print(f"  the model loses at the press of {k} at step {at}")
                return False
            nxt = presses[i + 1][0] - 1
            try:
                with open(f"{tmp}/d{nxt}.json") as f:
                    dump = json.load(f)["instances"]
            except (OSError, ValueError, KeyError):
                print(f"  no dump of the game at step {nxt}")
                return False
            real = sorted((CUBES[d["kind"]], d["x"], d["y"]) for d in dump if d["kind"] in CUBES)
            walls = sorted((d["x"], d["y"], d["fields"]["hp"]) for d in dump
                           if d["kind"] in WALL_HP)
            if real != sorted(state.cubes) or walls != sorted((x, y, hp) for (x, y), hp in state.walls):
                print(f"  differs after {k} (step {at}): game {real}, model {sorted(state.cubes)}")
                same = False
        return same


REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_targets():
    """MODE 1 targets (moves, blocks) by level, read from the game's table."""
    import re
    with open(os.path.join(REPO, "level", "level_par_table.cpp")) as f:
        text = f.read()
    body = text[text.index("kMainGame{{"):]
    body = body[:body.index("}};")]
    pairs = re.findall(r"\{\s*(-?\d+)\s*,\s*(-?\d+)\s*\}", body)
    return {n: (int(m), int(b)) for n, (m, b) in enumerate(pairs, 1)}


def check_all(game, classic):
    targets = level_targets()
    ok = True
    n = 1
    while os.path.exists(os.path.join(REPO, "rooms", f"Level_{n}.room")):
        room_path = os.path.join(REPO, "rooms", f"Level_{n}.room")
        script = os.path.join(REPO, "tests", "solutions", f"Level_{n}.txt")
        moves_t, blocks_t = targets[n]
        room = Room(room_path)
        if not os.path.exists(script):
            print(f"Level_{n}: no stored solution")
            ok = False
            n += 1
            continue
        won, moves, blocks, key = check(room, script, quiet=True)
        good = won and key and moves <= moves_t and blocks <= blocks_t
        best = solve(room, moves_t, blocks_t, True)
        shortest = f"{best[0]} moves, {best[2].broken} blocks" if best else "none"
        line = (f"Level_{n}: target {moves_t}/{blocks_t}; solution {moves} moves, {blocks} blocks, "
                f"key {'taken' if key else 'missed'}, {'finished' if won else 'NOT finished'}; "
                f"shortest {shortest}")
        if game:
            same = compare_with_game(room, script, game, n)
            line += "; game " + ("agrees" if same else "DIFFERS")
            good = good and same
        print(("ok   " if good else "FAIL ") + line)
        ok = ok and good
        n += 1
    return ok


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("room", nargs="?")
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--moves", type=int)
    ap.add_argument("--blocks", type=int)
    ap.add_argument("--check")
    ap.add_argument("--game", help="the cubo executable, to compare the model with the game")
    ap.add_argument("--level", type=int, help="the level number the room is entered as")
    ap.add_argument("--classic", action="store_true",
                    help="the classic view: the goal's 12-px mask, turning, reaches farther")
    a = ap.parse_args()
    if a.classic:
        global GOAL_REACH
        GOAL_REACH = 6 * math.sqrt(2)
    if a.all:
        sys.exit(0 if check_all(a.game, a.classic) else 1)
    if not a.room:
        ap.error("a room file, or --all")
    if a.level and (a.moves is None or a.blocks is None):
        m, b = level_targets()[a.level]
        a.moves = m if a.moves is None else a.moves
        a.blocks = b if a.blocks is None else a.blocks
    a.moves = 20 if a.moves is None else a.moves
    a.blocks = 99 if a.blocks is None else a.blocks
    room = Room(a.room)
    if not room.goal_first:
        print("warning: a cube is created before the goal")
    if a.check:
        won, moves, blocks, key = check(room, a.check)
        print(f"{a.room}: {'finished' if won else 'NOT finished'}, moves {moves}, "
              f"blocks {blocks}, key {'taken' if key else 'missed'}")
        ok = won and key and moves <= a.moves and blocks <= a.blocks
        if a.game:
            same = compare_with_game(room, a.check, a.game, a.level)
            print(f"{a.room}: the game {'rests as the model does' if same else 'DIFFERS from the model'}")
            ok = ok and same
        sys.exit(0 if ok else 1)
    for label, need_key, blocks in (("with the key", True, a.blocks),
                                    ("any finish", False, 99)):
        r = solve(room, a.moves if need_key else max(a.moves, 20), blocks, need_key)
        if r is None:
            print(f"{label}: no solution within {a.moves} moves, {blocks} blocks")
        else:
            n, path, st = r
            seq = " ".join(k if c else f"({k})" for k, c in path)
            print(f"{label}: {n} moves, {st.broken} blocks: {seq}")


if __name__ == "__main__":
    main()
