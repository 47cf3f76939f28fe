#pragma once
// The counter pop-ups: a small number that shows, where it happened, that a
// counter of the attempt has just grown. It stands for half a second, then
// fades out and removes itself. MODE 1 only.
#include "core/dialog_box.h"
#include "level/level_records.h"

class counter_popup : public dialog_box {
public:
    void on_create() override;
    // A pop-up takes no input at all.
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}

protected:
    void settings() override;
    // The counter of level_records that this pop-up shows.
    virtual double level_records::*counter() const = 0;
};

// The attempt's counted moves, where a cube has just started one.
class counter_moves_dialog : public counter_popup {
    ENGINE_KIND_DECL(counter_moves_dialog)
protected:
    double level_records::*counter() const override { return &level_records::player_number_moves; }
};

// The attempt's broken walls, where a wall has just broken.
class blocks_destroyed_dialog : public counter_popup {
    ENGINE_KIND_DECL(blocks_destroyed_dialog)
protected:
    double level_records::*counter() const override {
        return &level_records::player_number_blocks_destroyed;
    }
};
