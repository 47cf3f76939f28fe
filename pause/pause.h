#pragma once
// The pause, in its least form: while it stands the level is frozen (every
// instance but the run's keepers is deactivated, sounds are paused); Enter or
// Escape resumes play where it stood.
#include "engine/instance.h"

class pause : public eng::Instance {
    ENGINE_KIND_DECL(pause)
public:
    void on_create() override;
    void on_key_press(eng::Key k) override;
    void describe(eng::FieldVisitor&) override {}

    void resume();
};
