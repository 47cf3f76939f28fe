#pragma once
// The web pages the title's buttons open: fixed addresses set when the game
// is built (CUBO_STORE_PAGE, CUBO_FACEBOOK_PAGE and CUBO_TWITTER_PAGE in
// CMake), never taken from a file or the player. Only https addresses are
// built in; an empty one leaves its button doing nothing.
#include <string_view>

namespace title {

std::string_view store_page();
std::string_view facebook_page();
std::string_view twitter_page();

// Opens a page in the system browser (a headless run only notes it). An
// empty address does nothing; one that is not https is refused on stderr.
void open_page(std::string_view address);

}  // namespace title
