/*
 * Keeps the single shared set of formation callbacks, null until assigned.
 */
#include "core/formation_query.h"

namespace core {

formation_answers& formation_query() {
    static formation_answers answers;
    return answers;
}

}  // namespace core
