#pragma once
// The darkness of a room: `bg_lighting` owns the light map `light`, refills it
// with the darkness colour every step and lays it over the view with a
// subtract blend. Light sources cut soft holes into it with `add_light`
// (level/light_cut.h).
#include <cstdint>

#include "engine/instance.h"

class bg_lighting : public eng::Instance {
    ENGINE_KIND_DECL(bg_lighting)
public:
    double light = -1;  // surface id of the light map

    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

    // Makes the map again when the surface was lost.
    int light_surface();
};

// The darkness colour of the room in play.
uint32_t darkness_colour();
