#pragma once
// A whole-state save of the engine: a copy of every instance (ids, creation
// order and every field kept, so instances that name each other by id still
// do after a restore), the room and its view and backgrounds, the loop's
// counters and pending requests, the random numbers, the input state, the
// mixer, and the drawing state with its surfaces. Restoring puts all of it
// back as it was, with no event run: what happened since never happened.
//
// Saved without pixels, the frame and the surfaces' contents are left out
// (the surfaces' ids and sizes are kept): far cheaper, and enough for
// anything that reads fields rather than pixels, such as a search over the
// states of a level.
//
// The game's own globals outside the instances are not part of it, and
// neither are the rooms, the kinds and the assets, which are data.
#include <cstddef>
#include <memory>

#include "engine/assets/audio.h"
#include "engine/drawing/draw.h"
#include "engine/io/input.h"
#include "engine/world/world.h"

namespace eng {

class Snapshot {
public:
    Snapshot() = default;  // empty: restores nothing

    // Saves the state of the one world. Only between steps; an empty
    // snapshot and a message on stderr otherwise, or when an instance's kind
    // cannot be copied.
    static Snapshot take();
    static Snapshot take_without_pixels();

    // Puts the saved state back. The snapshot stays as it was, so it can be
    // restored again and again. False (and a message) when empty or asked for
    // inside a step.
    bool restore() const;

    bool empty() const { return !world_; }
    size_t instance_count() const;

private:
    static Snapshot take_state(bool pixels);

    std::shared_ptr<const World::Saved> world_;
    std::shared_ptr<const input::SavedState> input_;
    std::shared_ptr<const audio::SavedState> audio_;
    std::shared_ptr<const draw::SavedState> draw_;
};

}  // namespace eng
