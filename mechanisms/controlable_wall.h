#pragma once
// The steerable wall: a two-by-two block that stands as an obstacle until the
// player's shot hits it. Then it holds every cube where it is, each arrow key
// sends it sliding that way until it runs into a solid wall, a block or a
// closed door, and Space gives control back to the cubes. It stops, probes and crushes by the
// block body; after a stop on a wall or a block its move ends 3 steps later.
#include "mechanisms/block_body.h"

class controlable_wall : public block_body {
    ENGINE_KIND_DECL(controlable_wall)
public:
    double controlable = 0;  // 1 while it holds the cubes and the arrow keys push it

    void on_create() override;
    void on_step() override;
    void on_key_press(eng::Key k) override;
    void describe(eng::FieldVisitor& f) override;
    double cells() const override { return 2; }

    // A push toward `direction` (0 right, 90 up, 180 left, 270 down), as an
    // arrow key or a pad gives it.
    void push(double direction);
    // Control back to the cubes, at once; a slide under way goes on.
    void release();

protected:
    double settle_after_obstacle() const override { return 3; }
    const view_looks& looks() const override;
    void shot_by(eng::Instance& shot) override;

private:
    // Space frees the cubes after every key handler of its step has run, so
    // the press that frees the player cube does not also fire its shot.
    bool release_asked_ = false;
};
