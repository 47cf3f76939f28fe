#pragma once
// A small mixer. Gains are per sound asset and can fade over milliseconds,
// counted in steps (1000/30 ms each) so runs are deterministic. The mixer's
// state is readable by tests; a device (SDL2) plays it when there is one.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace eng::audio {

// Starts a sound; returns a voice id (0 when the sound is null).
int play(const Sound* s, bool loop);
// With a priority, as some callers give one; the mixer has room for every
// voice, so the priority is not needed and is ignored.
inline int play(const Sound* s, bool loop, double /*priority*/) { return play(s, loop); }
void stop(const Sound* s);   // every voice of that sound
void stop_all();
bool is_playing(const Sound* s);
int voices_of(const Sound* s);

// Per-asset gain: at once (ms 0) or faded linearly over `ms` milliseconds.
void set_gain(const Sound* s, double gain, double ms = 0);
double gain(const Sound* s);  // current (mid-fade) value; 1 for an untouched sound
// Where the gain is heading: the end of its fade, or the gain itself when none runs.
double gain_target(const Sound* s);
// The factor the mixer applies: clamp(gain, 0, 1) * clamp(master, 0, 1).
double applied_gain(const Sound* s);

// Paused voices hold their places, and a sound whose every voice is paused
// holds its gain's fade, until resumed.
void pause_all();
void resume_all();
bool paused(const Sound* s);  // it has voices and every one is paused

void set_master(double g);
double master();

// Advances fades by one step and, with a device, mixes and queues one step of sound.
void step();
// Opens SDL2's audio device (or the dummy driver); false means silent running.
bool open_device();
void close_device();
void reset();

// The mixer (voices, gains and their fades, the master gain), for the
// engine's whole-state save. Sound already queued on a device stays queued.
struct SavedState;
std::shared_ptr<const SavedState> save_state();
void restore_state(const SavedState& s);

struct VoiceState {
    std::string sound;
    bool loop;
    bool paused;
    double position;  // seconds
    double gain, target;  // the sound's gain now and at the end of its fade
};
std::vector<VoiceState> voices();

}  // namespace eng::audio
