#pragma once
// Assets named by the code: sprites, sounds and music, and the twelve font
// slots. `assets/manifest.txt` lists them; a PNG/WAV/OGG file of the same name
// beside it is used when present, otherwise a placeholder is made from the
// manifest line, so the game always runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image_runs.h"
#include "engine/assets/lazy_list.h"

namespace eng {

// An RGBA image, 0xAARRGGBB per pixel, straight (not premultiplied) alpha.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Where its rows hold anything, for an image decoded from a file (see
    // image_runs.h); none for one made or changed in memory.
    std::shared_ptr<const ImageRuns> runs = nullptr;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

struct Sprite {
    std::string name;
    int w = 0, h = 0;           // size of one frame, in sprite pixels
    double xorigin = 0, yorigin = 0;
    // Image pixels to a sprite pixel: art meant to be seen at full HD holds
    // that many times as many pixels each way, and is drawn that much smaller,
    // so its size, origin and mask stay those of the sprite.
    int detail = 1;
    // Collision rectangle in sprite pixels, half-open: [left, right) x [top, bottom).
    double mask_left = 0, mask_top = 0, mask_right = 0, mask_bottom = 0;
    // At least one. Frames from a file are decoded on the first look at their
    // pixels; their count and size are known before.
    LazyList<Image> frames;
    int frame_count() const { return static_cast<int>(frames.size()); }
};

struct Sound {
    std::string name;
    bool music = false;
    int rate = 44100;
    // A music track is stereo, its left and right samples interleaved (a mono
    // file plays on both sides); an effect is mono. A track from an Ogg
    // Vorbis file is decoded on the first read of its samples or their count.
    int channels = 1;
    LazyList<float> samples;
    // Its length in frames: one sample of each channel.
    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

struct FontSlot {
    int slot = 0;
    std::string file;   // TrueType file path
    double size = 8;    // pixel size in room units
};

namespace assets {

// Reads the manifest and prepares placeholders; files are loaded lazily.
// Returns false (with a message on stderr) when the manifest is missing or
// has bad lines; the game goes on with what it could read.
bool load_manifest(const std::string& dir);
const std::string& asset_dir();

// Looks a sprite up by name. An unknown name gets a small magenta placeholder
// and one message on stderr; nullptr only for an empty name.
const Sprite* sprite(std::string_view name);
bool sprite_exists(std::string_view name);
// A sprite made by code (tests, generated art).
const Sprite* add_sprite(Sprite s);

const Sound* sound(std::string_view name);
bool sound_exists(std::string_view name);

const FontSlot& font(int slot);  // slots 0..11; an out-of-range slot gives slot 0

// PNG in and out (libpng). Both report problems on stderr and return false.
// Given a size, a file whose header says another is refused before its
// pixels are made.
bool read_png(const std::string& path, Image& out, int want_w = 0, int want_h = 0);
// Only the header: the size of the image in the file.
bool read_png_size(const std::string& path, int& w, int& h);
bool write_png(const std::string& path, const Image& img);

}  // namespace assets
}  // namespace eng
