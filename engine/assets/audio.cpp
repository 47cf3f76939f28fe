// The mixer. Everything moves with the game step, never with the device's
// clock: fades and play positions advance in step(), so a headless run and a
// run with sound reach the same state. With a device, each step also queues
// one step of mixed sound (SDL_QueueAudio, so no audio thread of ours).
#include "engine/assets/audio.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <unordered_map>

namespace eng::audio {

namespace {

constexpr int kDeviceRate = 44100;
constexpr double kStepMs = 1000.0 / 30.0;
constexpr double kMaxQueuedSeconds = 0.2;

struct Voice {
    int id;
    const Sound* sound;
    bool loop;
    bool paused;
    double frame;  // position in the sound's own frames (a sample of each channel)
};

// A gain and its fade: the value after `done` of `steps` steps is computed from
// the start, not summed, so the last step lands on the target exactly.
struct Gain {
    double value = 1;
    double start = 1, target = 1;
    int steps = 0, done = 0;

    void advance() {
        if (done >= steps) return;
        ++done;
        value = done == steps ? target : start + (target - start) * done / steps;
    }
};

struct Mixer {
    std::vector<Voice> voices;
    std::unordered_map<const Sound*, Gain> gains;
    double master = 1;
    int next_id = 1;
};

Mixer g_mix;
SDL_AudioDeviceID g_device = 0;
SDL_AudioSpec g_spec{};
bool g_we_inited_audio = false;

// NaN and values out of range (a hand-edited volume of 50 or -3) play as 0..1.
double clamp01(double v) {
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

double rate_of(const Sound* s) { return s->rate > 0 ? s->rate : kDeviceRate; }

// Adds one step of a voice to `out` (`channels` interleaved): a stereo sound
// keeps its sides on a stereo device, a mono one plays on both, and a mono
// device hears the two sides' average.
void mix_voice(const Voice& v, std::vector<float>& out, int channels) {
    const std::vector<float>& smp = v.sound->samples;
    const size_t ch = v.sound->channels == 2 ? 2 : 1;
    const size_t frames_in = smp.size() / ch;
    const double g = applied_gain(v.sound);
    if (frames_in == 0 || g <= 0) return;
    const double n = static_cast<double>(frames_in);
    const double inc = rate_of(v.sound) / g_spec.freq;
    const int frames = static_cast<int>(out.size()) / channels;
    for (int i = 0; i < frames; ++i) {
        double src = v.frame + i * inc;
        if (v.loop) src = std::fmod(src, n);
        else if (src >= n) break;
        size_t a = static_cast<size_t>(src);
        size_t b = a + 1 < frames_in ? a + 1 : (v.loop ? 0 : a);
        double t = src - static_cast<double>(a);
        auto at = [&](size_t c) {
            return static_cast<float>((smp[a * ch + c] * (1 - t) + smp[b * ch + c] * t) * g);
        };
        float* o = &out[static_cast<size_t>(i * channels)];
        if (ch == 1) {
            const float s = at(0);
            for (int c = 0; c < channels; ++c) o[c] += s;
        } else if (channels == 1) {
            o[0] += (at(0) + at(1)) / 2;
        } else {
            o[0] += at(0);
            o[1] += at(1);
        }
    }
}

void queue_one_step() {
    const int channels = g_spec.channels > 0 ? g_spec.channels : 1;
    const Uint32 bytes_per_frame = static_cast<Uint32>(channels * sizeof(float));
    const Uint32 limit = static_cast<Uint32>(kMaxQueuedSeconds * g_spec.freq) * bytes_per_frame;
    // A stalled device (or a slow machine) must not make the queue, and the lag, grow.
    if (SDL_GetQueuedAudioSize(g_device) > limit) return;
    const int frames = g_spec.freq / 30;
    std::vector<float> out(static_cast<size_t>(frames * channels), 0.0f);
    for (const Voice& v : g_mix.voices)
        if (!v.paused) mix_voice(v, out, channels);
    for (float& s : out) s = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    SDL_QueueAudio(g_device, out.data(), static_cast<Uint32>(out.size() * sizeof(float)));
}

// Moves every playing voice on by one step; non-looping voices that ran out go.
void advance_voices() {
    auto& vs = g_mix.voices;
    for (size_t i = 0; i < vs.size();) {
        Voice& v = vs[i];
        if (!v.paused) {
            const double n = static_cast<double>(v.sound->frames());
            v.frame += rate_of(v.sound) / 30.0;
            if (v.frame >= n) {
                if (!v.loop) {
                    vs.erase(vs.begin() + static_cast<long>(i));
                    continue;
                }
                v.frame = n > 0 ? std::fmod(v.frame, n) : 0;
            }
        }
        ++i;
    }
}

}  // namespace

int play(const Sound* s, bool loop) {
    if (!s) return 0;
    int id = g_mix.next_id++;
    g_mix.voices.push_back({id, s, loop, false, 0});
    return id;
}

void stop(const Sound* s) {
    std::erase_if(g_mix.voices, [s](const Voice& v) { return v.sound == s; });
}

void stop_all() { g_mix.voices.clear(); }

int voices_of(const Sound* s) {
    int n = 0;
    for (const Voice& v : g_mix.voices)
        if (v.sound == s) ++n;
    return n;
}

bool is_playing(const Sound* s) { return s && voices_of(s) > 0; }

void set_gain(const Sound* s, double gain, double ms) {
    if (!s) return;
    Gain& gn = g_mix.gains[s];
    if (!(ms > 0)) {
        gn = Gain{gain, gain, gain, 0, 0};
        return;
    }
    // 5000 ms is 150 steps; a part of a step still takes a whole one.
    int steps = static_cast<int>(std::ceil(ms / kStepMs - 1e-9));
    gn = Gain{gn.value, gn.value, gain, steps < 1 ? 1 : steps, 0};
}

double gain(const Sound* s) {
    auto it = g_mix.gains.find(s);
    return it == g_mix.gains.end() ? 1.0 : it->second.value;
}

double gain_target(const Sound* s) {
    auto it = g_mix.gains.find(s);
    return it == g_mix.gains.end() ? 1.0 : it->second.target;
}

double applied_gain(const Sound* s) { return clamp01(gain(s)) * clamp01(g_mix.master); }

void pause_all() {
    for (Voice& v : g_mix.voices) v.paused = true;
}

void resume_all() {
    for (Voice& v : g_mix.voices) v.paused = false;
}

bool paused(const Sound* s) {
    bool any = false;
    for (const Voice& v : g_mix.voices)
        if (v.sound == s) {
            if (!v.paused) return false;
            any = true;
        }
    return any;
}

void set_master(double g) { g_mix.master = g; }
double master() { return g_mix.master; }

void step() {
    // A sound the pause holds holds its fade too: the world track that was
    // rising when the level froze goes on rising from there when it thaws. A
    // fade of a sound that has no voice runs on.
    bool any_paused = false;
    for (const Voice& v : g_mix.voices) any_paused = any_paused || v.paused;
    for (auto& [s, gn] : g_mix.gains)
        if (!any_paused || !paused(s)) gn.advance();
    if (g_device) queue_one_step();
    advance_voices();
}

bool open_device() {
    if (g_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::cerr << "cubo: no audio (" << SDL_GetError() << "); running silent\n";
            return false;
        }
        g_we_inited_audio = true;
    }
    SDL_AudioSpec want{};
    want.freq = kDeviceRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // No changes allowed: SDL converts for us, so the mix format is the one we asked for.
    g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &g_spec, 0);
    if (!g_device) {
        std::cerr << "cubo: cannot open the audio device (" << SDL_GetError()
                  << "); running silent\n";
        close_device();
        return false;
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void close_device() {
    if (g_device) SDL_CloseAudioDevice(g_device);
    g_device = 0;
    if (g_we_inited_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_we_inited_audio = false;
}

void reset() {
    g_mix = Mixer{};
    if (g_device) SDL_ClearQueuedAudio(g_device);
}

struct SavedState {
    Mixer mix;
};
std::shared_ptr<const SavedState> save_state() {
    return std::make_shared<SavedState>(SavedState{g_mix});
}
void restore_state(const SavedState& s) { g_mix = s.mix; }

std::vector<VoiceState> voices() {
    std::vector<VoiceState> out;
    out.reserve(g_mix.voices.size());
    for (const Voice& v : g_mix.voices)
        out.push_back({v.sound->name, v.loop, v.paused, v.frame / rate_of(v.sound), gain(v.sound),
                       gain_target(v.sound)});
    return out;
}

}  // namespace eng::audio
