/*
 * Hands out three addresses fixed at compile time, and opens an address through the engine only
 * after a test of its first eight characters.
 */
#include "title/web_pages.h"

#include <cstdio>
#include <string>

#include "engine/io/files.h"

#ifndef CUBO_STORE_PAGE
#define CUBO_STORE_PAGE ""
#endif
#ifndef CUBO_FACEBOOK_PAGE
#define CUBO_FACEBOOK_PAGE ""
#endif
#ifndef CUBO_TWITTER_PAGE
#define CUBO_TWITTER_PAGE ""
#endif

namespace title {

std::string_view store_page() { return CUBO_STORE_PAGE; }
std::string_view facebook_page() { return CUBO_FACEBOOK_PAGE; }
std::string_view twitter_page() { return CUBO_TWITTER_PAGE; }

void open_page(std::string_view address) {
    if (address.empty()) return;
    if (address.substr(0, 8) != "https://") {
        // A string_view need not end in a null, so the message prints it by its length.
        std::fprintf(stderr, "cubo: the page \"%.*s\" is not an https address; not opened\n",
                     static_cast<int>(address.size()), address.data());
        return;
    }
    eng::open_url(std::string(address));
}

}  // namespace title
