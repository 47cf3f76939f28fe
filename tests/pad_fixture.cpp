/*
 * Turns parsed key events into script text for pad 0, in the order given; a table picks the
 * button, and events it can't match are copied through.
 */
#include "pad_fixture.h"

#include <map>


namespace cubo_test {

std::string pad_script_from_keys(const std::vector<eng::ScriptEvent>& keys, long from, long shift) {
    static const std::map<std::string, std::string> kButton = {
        {"Up", "dpad_up"},      {"W", "dpad_up"},   {"Down", "dpad_down"}, {"S", "dpad_down"},
        {"Left", "dpad_left"},  {"A", "dpad_left"}, {"Right", "dpad_right"}, {"D", "dpad_right"},
        {"Space", "a"},         {"Enter", "start"},   {"Q", "left_shoulder"}, {"E", "right_shoulder"},
    };
    std::string out;
    for (const eng::ScriptEvent& e : keys) {
        // `from` is compared with the step before the shift: from 10, shift -9 keeps step 10 and
        // writes it as 1.
        if (e.step < from) continue;
        const std::string step = std::to_string(e.step + shift);
        const std::string& ev = e.words.size() > 1 ? e.words[1] : "";
        const auto b = e.words.size() > 2 ? kButton.find(e.words[2]) : kButton.end();
        if (b == kButton.end() || (ev != "key" && ev != "key_down" && ev != "key_up")) {
            out += step;
            // Word 0 is skipped because the shifted step already stands in its place.
            for (size_t i = 1; i < e.words.size(); ++i) out += " " + e.words[i];
            out += "\n";
            continue;
        }
        if (ev != "key_up") out += step + " pad_down 0 " + b->second + "\n";
        // A `key` event needs its own release: step 4 with shift 2 gives pad_down at 6, pad_up at
        // 7.
        if (ev == "key") out += std::to_string(e.step + shift + 1) + " pad_up 0 " + b->second + "\n";
        if (ev == "key_up") out += step + " pad_up 0 " + b->second + "\n";
    }
    return out;
}

}  // namespace cubo_test
