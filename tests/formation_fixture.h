#pragma once
// A fixture for the special levels' formation: the real game on the keyboard
// platform, with small rooms drawn as map blocks on the game's 12-px cells
// from (0, 0), the room the map's size.
//   F  special_level_cubo   @  special_level_attacherA (a loose block)
//   G  cubo_goal            K  collectible    Y  cubo_copycat
//   #  cubo_wall_master     3 2 1  cubo_wall_03 / _02 / _01
//   D  cubo_wall_04_high (not solid in the 2.5D view)
//   $  collectible_star_B   %  collectible_star_C
#include <string>
#include <vector>

#include "core/rules.h"
#include "engine/rooms/room_parse.h"
#include "flow_fixture.h"
#include "special/special_level_cubo.h"

namespace cubo_test {

class FormationGame : public FlowGame {
protected:
    // The room `name` from `rows`, entered as special level `level`.
    void enter_formation(const std::string& name, const std::vector<std::string>& rows, double level = 10) {
        core().current_level = level;
        core().level_intro_dialog_read = 1;
        const size_t w = rows.empty() ? 0 : rows[0].size();
        const std::string W = std::to_string(w * 12), H = std::to_string(rows.size() * 12);
        std::string t = "size " + W + " " + H + "\nview 0 0 " + W + " " + H + " " + W + " " + H + "\n" +
                        "instance level_records 0 0\ninstance level_finisher 0 0\n"
                        "map x=0 y=0 cell=12\n"
                        "legend G cubo_goal at=centre\nlegend # cubo_wall_master\nlegend 3 cubo_wall_03\n"
                        "legend 2 cubo_wall_02\nlegend 1 cubo_wall_01\nlegend D cubo_wall_04_high\n"
                        "legend @ special_level_attacherA\nlegend K collectible\n"
                        "legend $ collectible_star_B\nlegend % collectible_star_C\n"
                        "legend F special_level_cubo\nlegend Y cubo_copycat\ngrid\n";
        for (const std::string& r : rows) t += r + "\n";
        t += "end\n";
        if (!eng::world().room_exists(name)) {
            eng::RoomDef def;
            std::string err;
            ASSERT_TRUE(eng::parse_room(t, name + ".room", def, err)) << err;
            def.name = name;
            eng::world().add_room(def);
        }
        enter(name);
    }

    special_level_cubo& cube() { return *eng::first<special_level_cubo>(); }
    special_level_attacherB& slot(int k) { return *cube().slot(k); }
    // The cells live, 1..9 but 5, as a string of their numbers ("246").
    std::string live_cells() {
        std::string s;
        for (int k = 1; k <= 9; ++k)
            if (k != 5 && cube().live(k)) s += static_cast<char>('0' + k);
        return s;
    }
    // A move key pressed when the formation may move, then steps until it rests.
    void press_and_settle(eng::Key k, int limit = 120) {
        for (int i = 0; i < limit && cube().movement_timer != 0; ++i) steps(1);
        tap(k);
        for (int i = 0; i < limit && (cube().Move != 0 || cube().movement_timer != 0); ++i) steps(1);
    }
    // Where cell (column, row) of the map stands.
    static double cx(int column) { return column * rules::cell; }
    static double cy(int row) { return row * rules::cell; }
};

}  // namespace cubo_test
