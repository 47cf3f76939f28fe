/*
 * Finds a row's highest value, asking CoreData for the language row's.
 */
#include "options/option_rows.h"

#include "engine/world/world.h"

double highest_value(const option_row& row) {
    if (row.highest != kLastLanguage) return row.highest;
    return core_data().number_of_translations;
}
