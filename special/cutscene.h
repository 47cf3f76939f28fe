#pragma once
// The world cutscene of `Level_Cutscene_A`, in its least form: it marks the
// world's cutscene as seen and, after a while, announces the world's tenth
// level, saves and returns to the level select.
#include <string>

#include "engine/instance.h"

class cutscene : public eng::Instance {
    ENGINE_KIND_DECL(cutscene)
public:
    void on_create() override;
    void on_alarm(int n) override;
};

class cutscene_unlocked_level_dialog : public eng::Instance {
    ENGINE_KIND_DECL(cutscene_unlocked_level_dialog)
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override;
    // "LEVEL 10 IS NOW UNLOCKED": the tenth level of the current world.
    std::string line() const;
};
