/*
 * Builds a record of references into the CoreData it is given, for one of the two games, so writes
 * through Progress change that CoreData, which must outlive the record.
 */
#include "core/game_progress.h"

namespace core {
namespace {

template <class Record, class Core>
Record pick(Core& c, double mode) {
// Each row becomes one initialiser, matched by position, so the three lists must keep the order of
// BasicProgress's members.
#define CUBO_PROGRESS_FIELD(name, type, creation, save) c.name,
    if (is_second_game(mode))
        return Record{CUBO_GAME_SIZES(CUBO_PROGRESS_FIELD, _mb, second_game)
                          CUBO_GAME_PROGRESS(CUBO_PROGRESS_FIELD, _mb, second_game)
                              CUBO_GAME_RECORDS(CUBO_PROGRESS_FIELD, _mb, second_game)};
    return Record{CUBO_GAME_SIZES(CUBO_PROGRESS_FIELD, , main_game)
                      CUBO_GAME_PROGRESS(CUBO_PROGRESS_FIELD, , main_game)
                          CUBO_GAME_RECORDS(CUBO_PROGRESS_FIELD, , main_game)};
#undef CUBO_PROGRESS_FIELD
}

}  // namespace

Progress progress(CoreData& c, double mode) { return pick<Progress>(c, mode); }
ConstProgress progress(const CoreData& c, double mode) { return pick<ConstProgress>(c, mode); }

}  // namespace core
