#pragma once
// Requests: object kinds that do one job with the save file in their creation.
// The creator keeps no reference and gets no answer.
#include "engine/world/instance.h"

class request_object : public eng::Instance {
    ENGINE_KIND_DECL(request_object)
public:
    void on_draw() override {}
};

// Loads "GameSaved_Data" into CoreData when the file exists; removes itself.
class load_game_request : public request_object {
    ENGINE_KIND_DECL(load_game_request)
public:
    void on_create() override;
};

// Writes CoreData into "GameSaved_Data" (creating it); removes itself.
class save_game_request : public request_object {
    ENGINE_KIND_DECL(save_game_request)
public:
    void on_create() override;
};

// Deletes "GameSaved_Data" and restarts the whole game; the restart ends it.
class delete_game_request : public request_object {
    ENGINE_KIND_DECL(delete_game_request)
public:
    void on_create() override;
};

// The pause menu's quit choice creates it; it does nothing at all.
class save_last_level_played_request : public request_object {
    ENGINE_KIND_DECL(save_last_level_played_request)
};

namespace core {
// True from an erase until the game has restarted: no save may recreate the
// file in between.
bool erase_pending();
// Cleared by the creation of the new run's CoreData.
void clear_erase_pending();
}  // namespace core
