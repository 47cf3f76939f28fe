/*
 * Registers four scenery kinds, of which the two star creators destroy themselves as soon as they
 * are created.
 */
#include "effects/scenery.h"

#include "engine/world.h"

ENGINE_KIND(background_star_creator_music, eng::Instance)
ENGINE_KIND(background_star_creator, eng::Instance)
ENGINE_KIND(bg_title_screen, eng::Instance)
ENGINE_KIND(options_bg_and_stars, eng::Instance)

void background_star_creator_music::on_create() { eng::destroy(this); }

void background_star_creator::on_create() { eng::destroy(this); }
