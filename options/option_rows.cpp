#include "options/option_rows.h"

#include "engine/world.h"

double highest_value(const option_row& row) {
    if (row.highest != kLastLanguage) return row.highest;
    const CoreData* c = eng::first<CoreData>();
    return c ? c->number_of_translations : CoreData().number_of_translations;
}
