#pragma once
// CoreData: the one store of the game's state. A single persistent instance,
// the first of the run (it stands first in Intro_Screen), holds the build
// settings, the player's settings and the gains made from them, both games'
// progress and records, the cutscene flags, the play time, the debug mode and
// every text the screens show. Everything reads and writes these fields by name.
// The fields themselves, with their creation values and save keys, are the
// table of core/core_fields.h.
//
// Every game has it: the first room places it first, and it lives across
// rooms. Everyone reaches it through core_data().
#include <string_view>

#include "core/core_fields.h"
#include "engine/world/instance.h"

class CoreData : public eng::Instance {
    ENGINE_KIND_DECL(CoreData)
public:
#define CUBO_DECLARE_FIELD(name, type, creation, save) type name = creation;
    CUBO_CORE_FIELDS(CUBO_DECLARE_FIELD)
#undef CUBO_DECLARE_FIELD

    void on_create() override;
    void on_begin_step() override;
    void on_step() override;
    void on_room_start() override;
    // The debug mode's keys (core/debug_mode.h).
    void on_key_press(eng::Key k) override;
    void on_key_release(eng::Key k) override;
    void on_draw() override {}  // draws nothing
    void describe(eng::FieldVisitor& f) override;

    // Every creation value, then the gains and text placeholders made from
    // them and the run's input platform; the load is not part of it.
    void set_creation_values();

    // The volume and language changes asked for, served as each begin step
    // serves them; a run that enters a room before its first step (`--level`,
    // `--room`) serves them first, so the saved volumes hold from its start.
    void serve_updates();

    // Calls visit(name, field, save, creation) for every field in the table's
    // order; `creation()` makes the field's creation value.
    template <class Visit>
    void each_field(Visit&& visit) {
#define CUBO_VISIT_FIELD(name, type, creation, save) \
    visit(std::string_view(#name), name, save, []() -> type { return creation; });
        CUBO_CORE_FIELDS(CUBO_VISIT_FIELD)
#undef CUBO_VISIT_FIELD
    }
};

// The store. A world that has none yet (a test's bare room) gets one made at
// the first reach, with the creation values, so no caller ever picks a
// default of its own.
CoreData& core_data();
