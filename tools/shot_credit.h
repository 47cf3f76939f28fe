#pragma once
// Shots the search has not fired yet: which walls a shot could have struck
// since anything last looked at them.
//
// A shot takes one hit point from the first wall on its line and does nothing
// else in play. A wall's hit points and presence matter only when something
// looks at the wall (step_watch.h): a cube stopping against it or passing its
// cell, a press toward it, a probe, another shot. So the search fires no shot
// at the moment it could be fired. It remembers, for each wall, the stretches
// of steps in which the shooting piece rested with the wall on a line of fire
// (shot_lines.h) and how many steps each shot would take to strike; when a
// step looks at the wall, the search plays that step again once for each
// number of hits that could have struck the wall since it was last looked at
// (one hit point at a time, down to breaking it), as if the shots had been
// fired then. Between two looks nothing depends on when a hit came, so this
// is every way shots can wear the wall, with no search over moments that
// cannot differ.
//
// Times are steps of the search's own run, relative to the last step played
// (0), so two states reached at different steps compare equal.
//
// A stretch at a state where every piece rests and waiting changes nothing (a
// rest node) starts "any time before": the player may wait there, fire, and
// let every shot land before the next press, and the script made from the
// search holds those steps. A node reached while shots fired during a slide
// may still be in the air keeps only that they can land before the next
// press (the player may wait for them), not that they could land after it.
#include <cstdint>
#include <string>
#include <vector>

namespace level_check {

struct ShotLine;

// Where and when the shots of a stretch are fired, for the script.
struct ShotOrigin {
    long first = 0, last = 0;  // firing steps of the search's run; a node: its own step
    bool node = false;         // fired while waiting at the rest node of that step
    const ShotLine* line = nullptr;
};

// A stretch of steps from which shots may strike one wall.
struct ShotWindow {
    static constexpr int kAnyTimeBefore = -1000000;  // a stretch at a rest node
    static constexpr int kStillOpen = 1000000;       // the piece still rests there
    int first = 0, last = kStillOpen;  // firing steps, relative to now
    uint64_t flights = 0;              // bit k: a shot fired at step g strikes at g + k
    int most = 0;                      // hits it can give at most; 0: as many as wanted
    std::vector<ShotOrigin> origins;   // not compared
    long settled_at = -1;              // the rest node that gathered it (its shots land there), or -1
    long looked_before = 0;            // gathered: the wall's last look before, a step of the search
    bool operator==(const ShotWindow& o) const {
        return first == o.first && last == o.last && flights == o.flights && most == o.most;
    }
};

struct WallCredit {
    int last_look = -1000000;  // the last step something looked at the wall, relative to now
    std::vector<ShotWindow> windows;  // those whose shots may land after the last look
    bool operator==(const WallCredit&) const = default;
};

// One shot of the script that stands for a hit the search took.
struct PlannedShot {
    long node = -1;        // fired while waiting at the rest node of this step, or -1
    long fire_step = 0;    // else: the search step it is fired in
    int before_press = -1; // at a node: this many steps before its press (-1: any time, landing before it)
    int flight = 0;
    int aim_x = 0, aim_y = 0;
    long land_by_node = -1;  // the rest node whose waiting must last until it has struck (-1: none)
};

class ShotCredit {
public:
    // The walls of the level by instance id, so that each has its place;
    // `now` is the search step last played.
    void set_walls(const std::vector<int>& ids, long now);

    // The shooting piece rests from the next step on (or at a rest node: any
    // time before the next press) with these lines of fire; a line to a wall
    // already open is kept.
    void open(const std::vector<ShotLine>& lines, bool at_node);
    // It cannot fire from the next step on: every open stretch ends with the
    // last step played.
    void close();
    bool is_open() const { return open_; }

    // How many hits (up to `most`) could have struck the wall before the step
    // about to be played, since it was last looked at.
    int hits_possible(int wall_id, int most) const;
    // Shots for `hits` of those hits, for the script; empty when none can be found.
    std::vector<PlannedShot> plan(int wall_id, int hits) const;
    // The step about to be played looks at the wall.
    void looked_at(int wall_id);
    // One step was played: every time moves one back.
    void step();
    // At a rest node: a wall that could have been struck before the next
    // press keeps that much, and nothing of when.
    void settle_at_node();

    // What tells two states' credit apart, for the search's key.
    uint64_t key() const;
    // Every wall with some hit possible before the next step (for a report).
    std::string describe() const;

private:
    int index(int wall_id) const;
    std::vector<int> ids_;           // sorted wall ids
    std::vector<WallCredit> walls_;  // by index
    long now_ = 0;
    long node_ = -1;  // the rest node of the open stretch at one, else -1
    bool open_ = false;
};

}  // namespace level_check
