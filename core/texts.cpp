/*
 * Derives sound gains and texts from the settings in CoreData. serve_volumes and serve_language
 * each do a whole update and then clear their request flag. The dialog functions find a level's
 * row in the text table by name, but read the pages from CoreData, so these come in the language
 * last filled in, or as placeholders before that.
 */
#include "core/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/checked.h"
#include "core/core_data.h"
#include "core/sound_gains.h"
#include "core/text_table.h"
#include "engine/assets/assets.h"
#include "engine/assets/audio.h"

namespace core {

void compute_gains(CoreData& c) {
    // With sfx_volume at 10, snd_select gets 0.0175 * 10 = 0.175. The product is stored without
    // bounds; applied_gain limits it on the way to the mixer.
    for (const effect_gain& e : kEffectGains) c.*e.field = e.per_level * c.sfx_volume;
    const double music = 0.1 * c.music_volume;
    c.vol_music_title_screen = music;
    c.vol_music_main_menu = music;
    c.vol_music_world_01 = music;
    c.vol_music_world_02 = music;
    c.vol_music_world_03 = music;
    c.vol_music_world_04 = music;
    c.vol_music_world_05 = music;
    c.vol_music_world_06 = music;
    c.vol_music_world_07 = music;
}

// A volume a hand edit put out of range must not make a sound louder than
// full, nor give the mixer a negative gain.
double applied_gain(double g) { return std::isnan(g) ? 0.0 : std::clamp(g, 0.0, 1.0); }

void apply_effect_gains(const CoreData& c) {
    for (const effect_gain& e : kEffectGains)
        eng::audio::set_gain(eng::assets::sound(e.sound), applied_gain(c.*e.field));
}

void set_text_placeholders(CoreData& c) {
    for (const TextArray& t : text_table()) {
        auto& v = c.*(t.field);
        switch (t.at_creation) {
            case TextArray::Empty: v.clear(); break;
            case TextArray::Blank: v.assign(t.en.size(), ""); break;
            case TextArray::Dots: v.assign(t.en.size(), "..."); break;
        }
    }
}

void fill_texts(CoreData& c, int language) {
    for (const TextArray& t : text_table()) c.*(t.field) = language == 0 ? t.en : t.pt;
}

void serve_volumes(CoreData& c) {
    // Must come first, because apply_effect_gains reads the fields this fills.
    compute_gains(c);
    apply_effect_gains(c);
    c.update_volumes = 0;
}

void serve_language(CoreData& c) {
    // Written as `if` pairs so that NaN (a damaged value) also falls to English.
    if (!(c.language >= 0)) c.language = 0;
    if (c.language > c.number_of_translations) c.language = c.number_of_translations;
    if (c.language == 1) {
        c.language_code = "PT";
        fill_texts(c, 1);
    } else {
        c.language_code = "ENG";
        fill_texts(c, 0);
    }
    c.update_language = 0;
}

namespace {

const TextArray* level_entry(double mode, double level) {
    // NaN fails the range test too, and the limit of 99 keeps the number to the two digits used in
    // the names.
    if (!(level >= 1 && level <= 99) || std::floor(level) != level) return nullptr;
    char name[40];
    const char prefix = mode == 2 ? 'B' : mode == 1 ? 'A' : '\0';
    if (!prefix) return nullptr;
    // Level 4 in mode 1 gives "A_lvl_04_dialog_input".
    std::snprintf(name, sizeof name, "%c_lvl_%02d_dialog_input", prefix, core::whole_or<int>(level, 0));
    for (const TextArray& t : text_table())
        if (std::string_view(t.name) == name) return &t;
    return nullptr;
}

}  // namespace

const std::vector<std::string>* level_dialog_input(const CoreData& c, double mode, double level) {
    const TextArray* t = level_entry(mode, level);
    // Points into c itself, so a later fill changes what the caller sees.
    return t ? &(c.*(t->field)) : nullptr;
}

int hint_triplet_start(double mode, double level) {
    const TextArray* t = level_entry(mode, level);
    return t ? t->hint_start : -1;
}

std::vector<std::string> level_dialog_pages(const std::vector<std::string>& entries,
                                            int hint_start, double platform) {
    if (hint_start < 0) return entries;
    // Any value other than 0 and 2, NaN included, picks the gamepad entry.
    const int pick = platform == 0 ? 0 : platform == 2 ? 2 : 1;
    std::vector<std::string> pages;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        // With hint_start 2 and touch, entries 2 and 3 are dropped and entry 4 stays.
        const bool in_triplet = i >= hint_start && i < hint_start + 3;
        if (!in_triplet || i == hint_start + pick) pages.push_back(entries[static_cast<size_t>(i)]);
    }
    return pages;
}

std::vector<std::string> level_dialog_pages(const CoreData& c, double mode, double level) {
    const std::vector<std::string>* v = level_dialog_input(c, mode, level);
    if (!v) return {};
    return level_dialog_pages(*v, hint_triplet_start(mode, level), c.Game_Platform);
}

}  // namespace core
