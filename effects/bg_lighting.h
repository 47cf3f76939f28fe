#pragma once
// The darkness of a room: `bg_lighting` owns the light map `light`, a surface
// the size of the view lying on the view. Every step it refills the map with
// the darkness colour of the room or of the world being played; the light
// sources cut soft holes into it (add_light, level/light_cut.h), most in their
// end step; the draw lays it over the view with a subtract blend, so what lies
// under a map colour c keeps 1 - c of its brightness.
#include <cstdint>

#include "engine/world/instance.h"

class bg_lighting : public eng::Instance {
    ENGINE_KIND_DECL(bg_lighting)
public:
    double light = -1;  // surface id of the light map

    void on_create() override;
    void on_destroy() override;
    void on_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

    // The map, made again at the view's size when it was lost.
    int light_surface();
};

// Sets the shared drawing colour to the darkness of the room in play, rule by
// rule, the last rule that holds winning; where none holds the colour is left
// as the last drawing set it. Returns that colour.
uint32_t choose_darkness();
