#pragma once
// The game's texts: every text array of CoreData with its English and
// Portuguese entries, in one table.
#include <string>
#include <vector>

#include "core/core_data.h"

namespace core {

struct TextArray {
    std::vector<std::string> CoreData::*field;
    const char* name;
    enum Start { Empty, Blank, Dots } at_creation;  // what the creation gives it
    int hint_start;  // first entry of the control-hint triplet, or -1
    std::vector<std::string> en;
    std::vector<std::string> pt;
};

const std::vector<TextArray>& text_table();

}  // namespace core
