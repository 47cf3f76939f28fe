/*
 * Turns a title choice into CoreData settings followed by a room change, or into the end of the
 * game, and picks the sprite of a title word by the player's language.
 */
#include "title/title_choice.h"

#include "core/core_data.h"
#include "engine/world/world.h"

namespace title {

void choose_main_game(CoreData& c) {
    c.Version_QZ = 1;
    c.MODE = 1;
}

void choose_second_game(CoreData& c) {
    c.Version_QZ = 0;
    c.MODE = 2;
    c.HD = 0;
}

void take_title_choice(TitleChoice choice) {
    CoreData& c = core_data();
    eng::World& w = eng::world();
    switch (choice) {
    case TitleChoice::play:
        choose_main_game(c);
        w.goto_next_room();
        break;
    case TitleChoice::second_game:
        choose_second_game(c);
        w.goto_next_room();
        break;
    case TitleChoice::options:
        // Version_QZ and MODE from an earlier second-game start are overwritten here, so the
        // options open with the main game set.
        choose_main_game(c);
        w.goto_room("Options");
        break;
    case TitleChoice::quit:
        w.end_game();
        break;
    }
}

void take_title_choice(double number) {
    for (TitleChoice c : {TitleChoice::play, TitleChoice::second_game, TitleChoice::options,
                          TitleChoice::quit})
        if (number == static_cast<double>(c)) take_title_choice(c);
}

const eng::Sprite* language_art(const char* english, const char* suffix, std::string& code_used,
                                const char* fixed) {
    const CoreData& c = core_data();
    if (c.language == 0) {
        code_used.clear();
        return eng::assets::sprite(english);
    }
    code_used = c.language_code;
    // With the code "fr" and the suffix "_press_start" this asks for "spr_fr_press_start"; a
    // `fixed` name is used whole and the suffix is ignored.
    return eng::assets::sprite(fixed ? std::string(fixed) : "spr_" + code_used + suffix);
}

}  // namespace title
