#pragma once
// The one closing fade of a level room. It fades the world music out and
// darkens the room; when dark it restarts the room (a lost attempt), goes to
// Menu (quit from the pause) or builds the score board and judges the stars.
#include "engine/world/instance.h"

class fade_in : public eng::Instance {
    ENGINE_KIND_DECL(fade_in)
public:
    double fade_in_timer = 0;       // steps since creation; +15 for each star skipped
    double level_quit = 0;          // 1: go to Menu instead of restarting
    double create_score_board = 0;  // 1 once the board stands
    double stop_timer = 0;          // 1 stops the star judging (board confirmed)

    void on_create() override;
    void on_alarm(int n) override;
    void on_step() override;
    void describe(eng::FieldVisitor& f) override;

private:
    void build_score_board();
    void judge_stars();
};

// Lays the fade sprite over the whole room (scaled by room size + 12 from the
// bottom-right corner); `fade_out` uses the same overlay.
void cover_room(eng::Instance& overlay);
