#pragma once
// The debug read-outs: one-line text boxes that show a value of the game state
// to a tester. The line is shown whole and there is never a continue arrow.
#include <string>

#include "core/core_data.h"
#include "core/dialog_box.h"

// Shared by the four: one line, shown whole, no arrow, text only.
class debug_readout : public dialog_box {
protected:
    void settings() override;
};

// The level in play, taken again every step while the debug mode is on. It
// stands where a room places it, and only if the debug mode was on then.
class variable_reader : public debug_readout {
    ENGINE_KIND_DECL(variable_reader)
public:
    void on_create() override;
    void on_step() override;
    void on_key_held(eng::Key) override {}
    void on_key_press(eng::Key) override {}
    void on_mouse(eng::MouseEvent) override {}

protected:
    void settings() override;
};

// A read-out the tester opens with a debug key, refreshes with A or D and
// closes with Space, Enter or a click. It stands at the bottom of the room.
class check_readout : public debug_readout {
public:
    double recheck = 0;  // 1 asks the end step to build the line again

    void on_create() override;
    void on_key_press(eng::Key k) override;
    void on_end_step() override;
    void on_draw() override;
    void describe(eng::FieldVisitor& f) override;

protected:
    void settings() override;
    virtual std::string build_line() = 0;
};

// "VALUE: " and a progress value of CoreData, with the play time in minutes.
class check_records_readout : public check_readout {
public:
    std::string records_string;
    void describe(eng::FieldVisitor& f) override;

protected:
    std::string build_line() override;
    virtual double CoreData::*value() const = 0;
};

class CHECKcurrent_level : public check_records_readout {
    ENGINE_KIND_DECL(CHECKcurrent_level)
protected:
    double CoreData::*value() const override { return &CoreData::current_level; }
};

class CHECKnumber_levels_unlocked : public check_records_readout {
    ENGINE_KIND_DECL(CHECKnumber_levels_unlocked)
protected:
    double CoreData::*value() const override { return &CoreData::number_levels_unlocked; }
};

// The formation cube's horizontal position, on the box sprite, shown at once.
class CHECK_PLAYER_POSITION : public check_readout {
    ENGINE_KIND_DECL(CHECK_PLAYER_POSITION)
protected:
    void settings() override;
    std::string build_line() override;
};

// Whole minutes of play in `time_played` steps: cut, never rounded, no hours.
double play_minutes(double time_played);
