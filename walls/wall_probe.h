#pragma once
// A probe: an unseen, short-lived object dropped on one grid cell to act on
// what it meets there. Its shape is that one cell; it counts its step events
// down in `i` and removes itself when they run out, before that step's
// collisions.
#include "engine/world/instance.h"

class wall_probe : public eng::Instance {
public:
    double i = 0;

    void on_create() override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    // The step events it lives.
    virtual double life() const = 0;
};
