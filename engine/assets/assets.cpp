// Assets: the manifest, sprites (PNG or a placeholder drawn from the manifest
// line), sounds (WAV/OGG or a placeholder tone) and the twelve font slots.
// The manifest's format is described at the top of assets/manifest.txt.
//
// Sprites and sounds are built on first use and never freed: instances and
// static locals keep plain pointers to them. Building one reads only what it
// needs to be named and measured (a PNG's header); the pixels of a PNG and the
// samples of an Ogg track are decoded when first read, so a start pays only
// for what its first frame shows and plays. A second load_manifest rebuilds
// the ones already handed out in place, so those pointers stay good.
#include "engine/assets/assets.h"

#include <SDL.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/io/files.h"

#ifdef CUBO_HAVE_VORBIS
#include <vorbis/vorbisfile.h>
#endif

#ifndef CUBO_SOURCE_DIR
#define CUBO_SOURCE_DIR "."
#endif
#ifndef CUBO_FONT_DIR
#define CUBO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace eng {
namespace assets {

namespace {

constexpr int kFontSlots = 12;
constexpr int kMaxImageSide = 16384;  // refuses absurd sizes from a damaged header
constexpr int kSoundRate = 44100;

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

enum class Shape { Rect, Ellipse, Frame, None };

struct SpriteEntry {
    int w = 12, h = 12, frames = 1;
    int detail = 1;  // image pixels to a sprite pixel, each way
    double xorigin = 0, yorigin = 0;
    bool has_mask = false;
    double ml = 0, mt = 0, mr = 0, mb = 0;
    Shape shape = Shape::Rect;
    bool has_colour = false;
    uint32_t colour = 0;
    double alpha = 1;
    bool operator==(const SpriteEntry&) const = default;
};

struct SoundEntry {
    bool music = false;
    double tone = 0;  // 0: the default for its kind
    double ms = 0;
    bool operator==(const SoundEntry&) const = default;
};

// A file as it stands on disk: whether it is there, its size and its time.
struct FileStamp {
    bool there = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::string& path) {
    std::error_code ec;
    FileStamp f;
    f.size = std::filesystem::file_size(path, ec);
    if (ec) return FileStamp{};
    f.time = std::filesystem::last_write_time(path, ec);
    if (ec) return FileStamp{};
    f.there = true;
    return f;
}

// What an asset was built from: its manifest line, its folder and the files it
// may be read from. Loading the manifest again (every boot does, and the tests
// boot many times a run) builds again only the assets whose source changed,
// so a music track is not decoded anew each time.
template <class Entry>
struct Source {
    Entry line;  // the manifest line as read
    std::string dir;
    std::vector<FileStamp> files;
    bool operator==(const Source&) const = default;
};

struct Store {
    bool loaded = false;
    std::string dir;
    NameMap<SpriteEntry> sprite_entries;
    NameMap<SoundEntry> sound_entries;
    NameMap<std::unique_ptr<Sprite>> sprites;  // built, by name
    NameMap<bool> added;                       // made by code, not from the manifest
    NameMap<std::unique_ptr<Sound>> sounds;
    NameMap<Source<SpriteEntry>> sprite_sources;
    NameMap<Source<SoundEntry>> sound_sources;
    std::array<FontSlot, kFontSlots> fonts;
    std::unordered_set<std::string> warned;
};

Store& store() {
    static Store s;
    return s;
}

std::string font_path(const std::string& file) {
    if (!file.empty() && file[0] == '/') return file;
    return std::string(CUBO_FONT_DIR) + "/" + file;
}

void default_fonts(std::array<FontSlot, kFontSlots>& f) {
    static constexpr double sizes[kFontSlots] = {8, 8, 10, 12, 8, 16, 20, 8, 10, 12, 14, 24};
    for (int i = 0; i < kFontSlots; ++i) f[i] = FontSlot{i, font_path("DejaVuSans.ttf"), sizes[i]};
}

bool file_exists(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return static_cast<bool>(f);
}

void warn_once(const std::string& key, const std::string& text) {
    if (store().warned.insert(key).second) std::fprintf(stderr, "assets: %s\n", text.c_str());
}

// A steady colour per name, so placeholders of different sprites differ.
uint32_t colour_from_name(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    const double hue = (h % 360) / 60.0;
    const double x = 1 - std::abs(std::fmod(hue, 2.0) - 1);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = 1; g = x; break;
    case 1: r = x; g = 1; break;
    case 2: g = 1; b = x; break;
    case 3: g = x; b = 1; break;
    case 4: r = x; b = 1; break;
    default: r = 1; b = x; break;
    }
    auto c = [](double v) { return static_cast<uint32_t>(70 + v * 150); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// ---------------------------------------------------------------- placeholders

Image placeholder_image(const SpriteEntry& sp, uint32_t rgb) {
    Image im;
    im.w = sp.w;
    im.h = sp.h;
    im.px.assign(static_cast<size_t>(im.w) * im.h, 0u);
    if (sp.shape == Shape::None) return im;
    const uint32_t a = static_cast<uint32_t>(std::lround(std::clamp(sp.alpha, 0.0, 1.0) * 255));
    const uint32_t fill = (a << 24) | (rgb & 0xFFFFFFu);
    const uint32_t dark = (a << 24) | ((((rgb >> 16) & 255) * 3 / 5) << 16) |
                          ((((rgb >> 8) & 255) * 3 / 5) << 8) | ((rgb & 255) * 3 / 5);
    // The border grows with the sprite, so art made at six times the cell
    // size reads the same as the cell-sized art once drawn at 1/6.
    const int bw = std::max(1, std::min(sp.w, sp.h) / 12);
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            const bool edge = x < bw || y < bw || x >= im.w - bw || y >= im.h - bw;
            uint32_t p = 0;
            switch (sp.shape) {
            case Shape::Rect: p = (edge && im.w > 2 && im.h > 2) ? dark : fill; break;
            case Shape::Frame: p = edge ? fill : 0; break;
            case Shape::Ellipse: {
                const double nx = (x + 0.5 - im.w / 2.0) / (im.w / 2.0);
                const double ny = (y + 0.5 - im.h / 2.0) / (im.h / 2.0);
                p = nx * nx + ny * ny <= 1 ? fill : 0;
                break;
            }
            case Shape::None: break;
            }
            im.px[static_cast<size_t>(y) * im.w + x] = p;
        }
    }
    return im;
}

Image placeholder_of(std::string_view name, const SpriteEntry& sp) {
    return placeholder_image(sp, sp.has_colour ? sp.colour : colour_from_name(name));
}

// A sheet cut into `frames` frames side by side.
std::vector<Image> split_sheet(Image sheet, int frames) {
    std::vector<Image> out;
    if (frames == 1) {  // the sheet is the frame
        out.push_back(std::move(sheet));
        return out;
    }
    const int fw = sheet.w / frames;
    for (int f = 0; f < frames; ++f) {
        Image im;
        im.w = fw;
        im.h = sheet.h;
        im.px.resize(static_cast<size_t>(fw) * sheet.h);
        for (int y = 0; y < sheet.h; ++y)
            std::memcpy(&im.px[static_cast<size_t>(y) * fw],
                        &sheet.px[static_cast<size_t>(y) * sheet.w + static_cast<size_t>(f) * fw],
                        sizeof(uint32_t) * fw);
        out.push_back(std::move(im));
    }
    return out;
}

// The frames of a sprite's file, read when first looked at. The file's header
// gave the manifest's size; a body found damaged then, or a file changed
// since, gives placeholders of that size.
std::vector<Image> frames_from_file(const std::string& path, std::string_view name,
                                    SpriteEntry sp) {
    Image sheet;
    if (read_png(path, sheet, sp.w * sp.frames, sp.h)) {
        std::vector<Image> frames = split_sheet(std::move(sheet), sp.frames);
        for (Image& f : frames) find_runs(f);
        return frames;
    }
    std::fprintf(stderr, "assets: %s is damaged; sprite %s uses its placeholder\n", path.c_str(),
                 std::string(name).c_str());
    return std::vector<Image>(static_cast<size_t>(sp.frames), placeholder_of(name, sp));
}

void fill_sprite(Sprite& s, std::string_view name, const SpriteEntry& sp, const std::string& dir) {
    s.name = std::string(name);
    s.w = sp.w;
    s.h = sp.h;
    s.detail = 1;
    s.xorigin = sp.xorigin;
    s.yorigin = sp.yorigin;
    if (sp.has_mask) {
        s.mask_left = sp.ml; s.mask_top = sp.mt; s.mask_right = sp.mr; s.mask_bottom = sp.mb;
    } else {
        s.mask_left = 0; s.mask_top = 0; s.mask_right = sp.w; s.mask_bottom = sp.h;
    }

    const std::string path = dir + "/sprites/" + s.name + ".png";
    if (!dir.empty() && file_exists(path)) {
        int sheet_w = 0, sheet_h = 0;
        if (!read_png_size(path, sheet_w, sheet_h)) {
            std::fprintf(stderr, "assets: %s is damaged; sprite %s uses its placeholder\n",
                         path.c_str(), s.name.c_str());
        } else if (sheet_w % sp.frames != 0) {
            std::fprintf(stderr,
                         "assets: %s is %d pixels wide, which does not split into %d frames; "
                         "sprite %s uses its placeholder\n",
                         path.c_str(), sheet_w, sp.frames, s.name.c_str());
        } else if (const int fw = sheet_w / sp.frames;
                   !(fw == sp.w && sheet_h == sp.h) && !(fw == sp.w * sp.detail && sheet_h == sp.h * sp.detail)) {
            // Told before a pixel is decoded: a header may claim any size, and
            // the pixels it asks for are all made at the first look.
            std::fprintf(stderr,
                         "assets: %s has %dx%d frames, the manifest says %dx%d; sprite %s uses its "
                         "placeholder\n",
                         path.c_str(), fw, sheet_h, sp.w * sp.detail, sp.h * sp.detail, s.name.c_str());
        } else {
            // A file of the manifest's detail is drawn that much smaller; one
            // of plain sprite pixels as it is.
            SpriteEntry sized = sp;
            if (fw != sp.w) {
                s.detail = sp.detail;
                sized.w = sp.w * sp.detail;
                sized.h = sp.h * sp.detail;
            }
            s.frames.defer([path, name = s.name, sized] { return frames_from_file(path, name, sized); },
                           static_cast<size_t>(sp.frames));
            return;
        }
    }
    s.frames.assign(static_cast<size_t>(sp.frames), placeholder_of(name, sp));
}

// ---------------------------------------------------------------- sounds

// Converts decoded audio to the mixer's 44100 Hz float, in `channels_out`
// channels (1, or 2 interleaved).
bool to_float(SDL_AudioFormat fmt, int channels, int rate, const uint8_t* data, size_t len,
              std::vector<float>& out, int channels_out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, fmt, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                          static_cast<Uint8>(channels_out), kSoundRate) < 0)
        return false;
    cvt.len = static_cast<int>(len);
    std::vector<uint8_t> buf(len * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buf.data(), data, len);
    cvt.buf = buf.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    out.resize(bytes / sizeof(float) / static_cast<size_t>(channels_out) * static_cast<size_t>(channels_out));
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(float));
    return true;
}

bool load_wav(const std::string& path, std::vector<float>& out, int channels_out) {
    SDL_AudioSpec wav;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
        std::fprintf(stderr, "assets: cannot read %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = to_float(wav.format, wav.channels, wav.freq, buf, len, out, channels_out);
    SDL_FreeWAV(buf);
    if (!ok) std::fprintf(stderr, "assets: cannot convert %s: %s\n", path.c_str(), SDL_GetError());
    return ok;
}

#ifdef CUBO_HAVE_VORBIS
constexpr bool kHaveVorbis = true;

bool load_ogg(const std::string& path, std::vector<float>& out, int channels_out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        std::fprintf(stderr, "assets: cannot read %s: not an Ogg Vorbis file\n", path.c_str());
        return false;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    const int channels = vi ? vi->channels : 0;
    const int rate = vi ? static_cast<int>(vi->rate) : 0;
    // Stereo keeps the file's first two channels; mono, or stereo from mono,
    // takes the average of all or the one on both sides.
    const bool keep_pair = channels_out == 2 && channels >= 2;
    std::vector<float> pcm_out;
    // The length the stream claims, bounded so a damaged one cannot ask for
    // gigabytes; the vector still grows past it if the claim was short.
    const ogg_int64_t claimed = ov_pcm_total(&vf, -1);
    if (claimed > 0)
        pcm_out.reserve(static_cast<size_t>(std::min<ogg_int64_t>(claimed, 1 << 26)) *
                        static_cast<size_t>(channels_out));
    bool ok = channels > 0 && rate > 0;
    while (ok) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) { ok = false; break; }
        for (long i = 0; i < n; ++i) {
            if (keep_pair) {
                pcm_out.push_back(pcm[0][i]);
                pcm_out.push_back(pcm[1][i]);
                continue;
            }
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += pcm[c][i];
            for (int c = 0; c < channels_out; ++c) pcm_out.push_back(sum / channels);
        }
    }
    ov_clear(&vf);
    if (!ok) {
        std::fprintf(stderr, "assets: %s is damaged\n", path.c_str());
        return false;
    }
    if (rate == kSoundRate) {  // already the mixer's format: nothing to convert
        out = std::move(pcm_out);
        return true;
    }
    return to_float(AUDIO_F32SYS, channels_out, rate, reinterpret_cast<const uint8_t*>(pcm_out.data()),
                    pcm_out.size() * sizeof(float), out, channels_out);
}
// The samples a stream of the mixer's rate holds, read from its headers
// without decoding it; none when it would have to be resampled or will not open.
std::optional<size_t> ogg_samples(const std::string& path, int channels_out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return std::nullopt;
    const vorbis_info* vi = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    std::optional<size_t> out;
    if (vi && vi->rate == kSoundRate && frames > 0 && frames < (ogg_int64_t{1} << 28))
        out = static_cast<size_t>(frames) * static_cast<size_t>(channels_out);
    ov_clear(&vf);
    return out;
}
#else
constexpr bool kHaveVorbis = false;
bool load_ogg(const std::string&, std::vector<float>&, int) { return false; }
std::optional<size_t> ogg_samples(const std::string&, int) { return std::nullopt; }
#endif

bool is_ogg(const std::string& path) { return path.ends_with(".ogg"); }

// A file this build can read a sound from: WAV always, Ogg Vorbis when built in.
bool readable_sound(const std::string& path) {
    return (kHaveVorbis || !is_ogg(path)) && file_exists(path);
}

bool load_sound_file(const std::string& path, std::vector<float>& out, int channels) {
    return is_ogg(path) ? load_ogg(path, out, channels) : load_wav(path, out, channels);
}

// A short sine with soft ends, so a missing sound is still heard.
std::vector<float> tone(double hz, double ms, float amp) {
    const size_t n = static_cast<size_t>(std::max(1.0, ms * kSoundRate / 1000.0));
    const double ramp = std::min(n / 2.0, kSoundRate * 0.005);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        double env = 1;
        if (i < ramp) env = i / ramp;
        if (n - 1 - i < ramp) env = std::min(env, (n - 1 - i) / ramp);
        out[i] = static_cast<float>(amp * env * std::sin(2 * M_PI * hz * i / kSoundRate));
    }
    return out;
}

int channels_of(const SoundEntry& sp) { return sp.music ? 2 : 1; }

std::vector<float> placeholder_tone(const SoundEntry& sp) {
    const double hz = sp.tone > 0 ? sp.tone : (sp.music ? 220 : 660);
    const double ms = sp.ms > 0 ? sp.ms : (sp.music ? 2000 : 150);
    const std::vector<float> mono = tone(hz, ms, sp.music ? 0.15f : 0.25f);
    if (channels_of(sp) == 1) return mono;
    std::vector<float> out;
    out.reserve(mono.size() * 2);
    for (float v : mono) out.insert(out.end(), {v, v});
    return out;
}

// The samples of the first of `files`, from `first` on, that reads; else the tone.
std::vector<float> samples_from(const std::vector<std::string>& files, size_t first,
                                const SoundEntry& sp) {
    for (size_t i = first; i < files.size(); ++i) {
        std::vector<float> out;
        if (readable_sound(files[i]) && load_sound_file(files[i], out, channels_of(sp))) return out;
    }
    return placeholder_tone(sp);
}

// The files a sound may be read from, in the order they are tried.
std::vector<std::string> sound_files(std::string_view name, const SoundEntry& sp, const std::string& dir) {
    std::vector<std::string> out;
    for (const char* d : {"/sounds/", "/music/"}) {
        if (!sp.music && std::string_view(d) == "/music/") continue;
        for (const char* ext : {".wav", ".ogg"}) out.push_back(dir + d + std::string(name) + ext);
    }
    return out;
}

// Short WAV sounds are read at once. A compressed track waits until its
// samples are first read: a level names every world's track but plays one.
void fill_sound(Sound& s, std::string_view name, const SoundEntry& sp, const std::string& dir) {
    s.name = std::string(name);
    s.music = sp.music;
    s.rate = kSoundRate;
    s.channels = channels_of(sp);
    const std::vector<std::string> files = sound_files(name, sp, dir);
    for (size_t i = 0; i < files.size(); ++i) {
        if (!readable_sound(files[i])) continue;
        if (is_ogg(files[i])) {
            // Its length is known from the headers: a run with no sound device
            // moves its voices on without ever decoding it. The decoded
            // samples keep that length, should the body say otherwise.
            const std::optional<size_t> count = ogg_samples(files[i], s.channels);
            s.samples.defer(
                [files, i, sp, count] {
                    std::vector<float> out = samples_from(files, i, sp);
                    if (count) out.resize(*count, 0.0f);
                    return out;
                },
                count);
            return;
        }
        std::vector<float> out;
        if (load_wav(files[i], out, s.channels)) {
            s.samples = std::move(out);
            return;
        }
    }
    s.samples = placeholder_tone(sp);
}

template <class Entry, class Asset, class Fill>
void build(NameMap<Source<Entry>>& sources, Asset& a, std::string_view name, const Entry& sp,
           const std::string& dir, const std::vector<std::string>& files, Fill fill) {
    Source<Entry> src{sp, dir, {}};
    for (const std::string& f : files) src.files.push_back(stamp_of(f));
    auto it = sources.find(name);
    if (it != sources.end() && it->second == src) return;
    fill(a, name, sp, dir);
    sources.insert_or_assign(std::string(name), std::move(src));
}

void build_sprite(Sprite& s, std::string_view name, const SpriteEntry& sp, const std::string& dir) {
    build(store().sprite_sources, s, name, sp, dir, {dir + "/sprites/" + std::string(name) + ".png"},
          fill_sprite);
}

void build_sound(Sound& s, std::string_view name, const SoundEntry& sp, const std::string& dir) {
    build(store().sound_sources, s, name, sp, dir, sound_files(name, sp, dir), fill_sound);
}

// ---------------------------------------------------------------- the manifest

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

bool to_double(const std::string& t, double& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(out);
}

bool to_int(const std::string& t, int& out) {
    double d;
    if (!to_double(t, d) || d != std::floor(d) || std::abs(d) > 1e6) return false;
    out = static_cast<int>(d);
    return true;
}

// "a,b,c" into exactly n numbers.
bool to_list(const std::string& t, size_t n, double* out) {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t comma = t.find(',', start);
        const bool last = i + 1 == n;
        if (last != (comma == std::string::npos)) return false;
        if (!to_double(t.substr(start, last ? std::string::npos : comma - start), out[i]))
            return false;
        start = comma + 1;
    }
    return true;
}

struct Parser {
    std::string file;
    int line = 0;
    bool ok = true;
    NameMap<int> first_line;

    bool fail(const std::string& why) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, why.c_str());
        ok = false;
        return false;
    }
    bool fresh(const std::string& kind, const std::string& name) {
        auto [it, added] = first_line.emplace(kind + " " + name, line);
        if (added) return true;
        return fail("duplicate " + kind + " " + name + " (first at line " +
                    std::to_string(it->second) + "); this line is ignored");
    }

    bool sprite(const std::vector<std::string>& w, Store& st) {
        if (w.size() < 4) return fail("a sprite line is: sprite NAME W H [key=value ...]");
        SpriteEntry sp;
        if (!to_int(w[2], sp.w) || !to_int(w[3], sp.h) || sp.w < 1 || sp.h < 1 ||
            sp.w > kMaxImageSide || sp.h > kMaxImageSide)
            return fail("sprite " + w[1] + ": the size must be two whole numbers from 1 to 16384");
        for (size_t i = 4; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            const std::string key = w[i].substr(0, eq);
            const std::string val = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            double v[4];
            if (key == "frames") {
                if (!to_int(val, sp.frames) || sp.frames < 1 || sp.frames > 1024)
                    return fail("sprite " + w[1] + ": frames must be a whole number from 1 to 1024");
            } else if (key == "detail") {
                if (!to_int(val, sp.detail) || sp.detail < 1 || sp.detail > 8 ||
                    static_cast<long>(sp.w) * sp.detail > kMaxImageSide ||
                    static_cast<long>(sp.h) * sp.detail > kMaxImageSide)
                    return fail("sprite " + w[1] + ": detail must be a whole number from 1 to 8");
            } else if (key == "origin") {
                if (val == "centre" || val == "center") {
                    sp.xorigin = sp.w / 2.0;
                    sp.yorigin = sp.h / 2.0;
                } else if (to_list(val, 2, v)) {
                    sp.xorigin = v[0];
                    sp.yorigin = v[1];
                } else {
                    return fail("sprite " + w[1] + ": origin is X,Y or centre");
                }
            } else if (key == "mask") {
                if (!to_list(val, 4, v) || v[2] < v[0] || v[3] < v[1])
                    return fail("sprite " + w[1] + ": mask is L,T,R,B with R >= L and B >= T");
                sp.has_mask = true;
                sp.ml = v[0]; sp.mt = v[1]; sp.mr = v[2]; sp.mb = v[3];
            } else if (key == "shape") {
                if (val == "rect") sp.shape = Shape::Rect;
                else if (val == "ellipse") sp.shape = Shape::Ellipse;
                else if (val == "frame") sp.shape = Shape::Frame;
                else if (val == "none") sp.shape = Shape::None;
                else return fail("sprite " + w[1] + ": shape is rect, ellipse, frame or none");
            } else if (key == "colour" || key == "color") {
                char* end = nullptr;
                const unsigned long c =
                    val.size() == 7 && val[0] == '#' ? std::strtoul(val.c_str() + 1, &end, 16) : 0;
                if (!end || *end) return fail("sprite " + w[1] + ": colour is #RRGGBB");
                sp.has_colour = true;
                sp.colour = static_cast<uint32_t>(c);
            } else if (key == "alpha") {
                if (!to_double(val, sp.alpha) || sp.alpha < 0 || sp.alpha > 1)
                    return fail("sprite " + w[1] + ": alpha is a number from 0 to 1");
            } else {
                return fail("sprite " + w[1] + ": unknown setting '" + w[i] + "'");
            }
        }
        if (!fresh("sprite", w[1])) return false;
        st.sprite_entries[w[1]] = sp;
        return true;
    }

    bool sound(const std::vector<std::string>& w, Store& st) {
        if (w.size() < 2) return fail("a " + w[0] + " line is: " + w[0] + " NAME [tone=HZ] [ms=N]");
        SoundEntry sp;
        sp.music = w[0] == "music";
        for (size_t i = 2; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            const std::string key = w[i].substr(0, eq);
            const std::string val = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            double v;
            if (!to_double(val, v) || v <= 0 || v > (key == "ms" ? 600000 : 20000) ||
                (key != "tone" && key != "ms"))
                return fail(w[0] + " " + w[1] + ": settings are tone=HZ and ms=N, both above 0");
            (key == "tone" ? sp.tone : sp.ms) = v;
        }
        if (!fresh("sound", w[1])) return false;
        st.sound_entries[w[1]] = sp;
        return true;
    }

    bool font(const std::vector<std::string>& w, Store& st) {
        int slot;
        double size;
        if (w.size() != 4 || !to_int(w[1], slot) || !to_double(w[3], size))
            return fail("a font line is: font SLOT FILE SIZE");
        if (slot < 0 || slot >= kFontSlots) return fail("font slots are 0 to 11");
        if (size <= 0 || size > 1000) return fail("a font size is above 0 and at most 1000");
        if (!fresh("font", w[1])) return false;
        st.fonts[slot] = FontSlot{slot, font_path(w[2]), size};
        return true;
    }
};

bool parse_manifest(const std::string& path, Store& st) {
    std::string text, why;
    if (!files::read_all(path, text, &why)) {
        std::fprintf(stderr, "assets: cannot read %s (%s); every asset is a placeholder\n", path.c_str(),
                     why.c_str());
        return false;
    }
    std::istringstream in(text);
    Parser p;
    p.file = path;
    for (std::string text; std::getline(in, text);) {
        ++p.line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        const std::vector<std::string> w = words_of(text);
        if (w[0] == "sprite") p.sprite(w, st);
        else if (w[0] == "sound" || w[0] == "music") p.sound(w, st);
        else if (w[0] == "font") p.font(w, st);
        else p.fail("unknown asset type '" + w[0] + "' (sprite, sound, music or font)");
    }
    return p.ok;
}

void ensure_loaded() {
    if (!store().loaded) load_manifest("assets");
}

}  // namespace

bool load_manifest(const std::string& dir_in) {
    Store& st = store();
    std::string dir = dir_in.empty() ? "assets" : dir_in;
    if (!file_exists(dir + "/manifest.txt") && dir[0] != '/') {
        const std::string alt = std::string(CUBO_SOURCE_DIR) + "/" + dir;
        if (file_exists(alt + "/manifest.txt")) dir = alt;
    }
    st.loaded = true;
    st.dir = dir;
    st.sprite_entries.clear();
    st.sound_entries.clear();
    default_fonts(st.fonts);
    st.warned.clear();
    const bool ok = parse_manifest(dir + "/manifest.txt", st);
    // Rebuild what was handed out, in place.
    for (auto& [name, sp] : st.sprites) {
        if (st.added.count(name)) continue;
        auto it = st.sprite_entries.find(name);
        if (it != st.sprite_entries.end()) build_sprite(*sp, name, it->second, dir);
    }
    for (auto& [name, s] : st.sounds) {
        auto it = st.sound_entries.find(name);
        if (it != st.sound_entries.end()) build_sound(*s, name, it->second, dir);
    }
    return ok;
}

const std::string& asset_dir() {
    ensure_loaded();
    return store().dir;
}

const Sprite* sprite(std::string_view name) {
    if (name.empty()) return nullptr;
    ensure_loaded();
    Store& st = store();
    if (auto it = st.sprites.find(name); it != st.sprites.end()) return it->second.get();
    auto sp = std::make_unique<Sprite>();
    if (auto it = st.sprite_entries.find(name); it != st.sprite_entries.end()) {
        build_sprite(*sp, name, it->second, st.dir);
    } else {
        warn_once("sprite " + std::string(name),
                  "sprite " + std::string(name) + " is not in the manifest; drawn as a magenta square");
        SpriteEntry magenta;
        magenta.has_colour = true;
        magenta.colour = 0xFF00FF;
        fill_sprite(*sp, name, magenta, "");
    }
    const Sprite* out = sp.get();
    st.sprites.emplace(std::string(name), std::move(sp));
    return out;
}

bool sprite_exists(std::string_view name) {
    ensure_loaded();
    const Store& st = store();
    return st.sprite_entries.count(name) || st.added.count(name);
}

const Sprite* add_sprite(Sprite s) {
    ensure_loaded();
    Store& st = store();
    if (s.frames.empty()) {
        Image im;
        im.w = std::max(0, s.w);
        im.h = std::max(0, s.h);
        im.px.assign(static_cast<size_t>(im.w) * im.h, 0u);
        s.frames.push_back(std::move(im));
    }
    st.added[s.name] = true;
    auto it = st.sprites.find(s.name);
    if (it != st.sprites.end()) {
        *it->second = std::move(s);  // in place: pointers already handed out see the new one
        return it->second.get();
    }
    const std::string name = s.name;
    auto p = std::make_unique<Sprite>(std::move(s));
    const Sprite* out = p.get();
    st.sprites.emplace(name, std::move(p));
    return out;
}

const Sound* sound(std::string_view name) {
    if (name.empty()) return nullptr;
    ensure_loaded();
    Store& st = store();
    if (auto it = st.sounds.find(name); it != st.sounds.end()) return it->second.get();
    auto s = std::make_unique<Sound>();
    if (auto it = st.sound_entries.find(name); it != st.sound_entries.end()) {
        build_sound(*s, name, it->second, st.dir);
    } else {
        warn_once("sound " + std::string(name),
                  "sound " + std::string(name) + " is not in the manifest; it plays silence");
        s->name = std::string(name);
        s->samples.assign(kSoundRate / 10, 0.0f);
    }
    const Sound* out = s.get();
    st.sounds.emplace(std::string(name), std::move(s));
    return out;
}

bool sound_exists(std::string_view name) {
    ensure_loaded();
    return store().sound_entries.count(name) > 0;
}

const FontSlot& font(int slot) {
    ensure_loaded();
    const Store& st = store();
    if (slot < 0 || slot >= kFontSlots) slot = 0;
    return st.fonts[slot];
}

// ---------------------------------------------------------------- PNG

namespace {
// Opens a PNG and reads its header; false, with the reason on stderr, when
// the image cannot be used. `im` is to be freed either way.
bool open_png(const std::string& path, png_image& im) {
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str())) {
        std::fprintf(stderr, "assets: cannot read PNG %s: %s\n", path.c_str(), im.message);
        return false;
    }
    if (im.width == 0 || im.height == 0 || im.width > kMaxImageSide || im.height > kMaxImageSide) {
        std::fprintf(stderr, "assets: PNG %s has an unusable size %ux%u\n", path.c_str(), im.width,
                     im.height);
        return false;
    }
    return true;
}
}  // namespace

bool read_png_size(const std::string& path, int& w, int& h) {
    png_image im;
    const bool ok = open_png(path, im);
    w = static_cast<int>(im.width);
    h = static_cast<int>(im.height);
    png_image_free(&im);
    return ok;
}

bool read_png(const std::string& path, Image& out, int want_w, int want_h) {
    png_image im;
    if (!open_png(path, im)) {
        png_image_free(&im);
        return false;
    }
    if (want_w > 0 && (im.width != static_cast<png_uint_32>(want_w) ||
                       im.height != static_cast<png_uint_32>(want_h))) {
        std::fprintf(stderr, "assets: PNG %s is %ux%u, not the %dx%d it should be\n", path.c_str(),
                     im.width, im.height, want_w, want_h);
        png_image_free(&im);
        return false;
    }
    // Straight into the 0xAARRGGBB words: in memory those are B, G, R, A on a
    // little-endian machine and A, R, G, B on a big-endian one.
    im.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    std::vector<uint32_t> px(static_cast<size_t>(im.width) * im.height);
    if (!png_image_finish_read(&im, nullptr, px.data(), 0, nullptr)) {
        std::fprintf(stderr, "assets: cannot read PNG %s: %s\n", path.c_str(), im.message);
        png_image_free(&im);
        return false;
    }
    out.w = static_cast<int>(im.width);
    out.h = static_cast<int>(im.height);
    out.px = std::move(px);
    return true;
}

bool write_png(const std::string& path, const Image& img) {
    if (img.w <= 0 || img.h <= 0 || img.px.size() < static_cast<size_t>(img.w) * img.h) {
        std::fprintf(stderr, "assets: cannot write PNG %s: the image is empty\n", path.c_str());
        return false;
    }
    // The file is replaced by renaming a new one over it, which would turn a
    // link, a pipe or a device of that name into a plain file: only a regular
    // file (or none) is written.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "assets: cannot write PNG %s: it is there and is not a regular file\n",
                     path.c_str());
        return false;
    }
    std::vector<uint8_t> buf(static_cast<size_t>(img.w) * img.h * 4);
    for (size_t i = 0; i < static_cast<size_t>(img.w) * img.h; ++i) {
        const uint32_t c = img.px[i];
        buf[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
        buf[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
        buf[i * 4 + 2] = static_cast<uint8_t>(c);
        buf[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    im.width = static_cast<png_uint_32>(img.w);
    im.height = static_cast<png_uint_32>(img.h);
    im.format = PNG_FORMAT_RGBA;
    // Written beside the target and renamed over it: a reader never sees half a file.
    const std::string tmp = path + ".tmp";
    if (!png_image_write_to_file(&im, tmp.c_str(), 0, buf.data(), 0, nullptr)) {
        std::fprintf(stderr, "assets: cannot write PNG %s: %s\n", path.c_str(), im.message);
        png_image_free(&im);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "assets: cannot write PNG %s: %s\n", path.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace assets

}  // namespace eng
