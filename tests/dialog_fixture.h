#pragma once
// A world for the text box tests: the real game booted headless (CoreData
// standing), then an empty room of 320 x 180 to put boxes in.
#include <functional>

#include "core/core_data.h"
#include "core/dialog_arrows.h"
#include "core/dialog_box.h"
#include "test_world.h"

// A use of the box made by the tests: its settings come from `setup`, run
// where a real use sets its own.
class dialog_test_box : public dialog_box {
    ENGINE_KIND_DECL(dialog_test_box)
public:
    static inline std::function<void(dialog_box&)> setup;

protected:
    void settings() override {
        if (setup) setup(*this);
    }
};

namespace dialog_test {

class BoxWorld : public ::testing::Test {
protected:
    cubo_test::TempDir dir;
    CoreData* core = nullptr;

    void SetUp() override {
        dialog_test_box::setup = nullptr;
        cubo_test::boot_game(dir.path());
        eng::RoomDef r;
        r.name = "Box_Bench";
        r.width = 320;
        r.height = 180;
        eng::world().add_room(r);
        ASSERT_TRUE(eng::world().goto_room("Box_Bench"));
        core = eng::first<CoreData>();
        ASSERT_NE(core, nullptr);
    }

    // Steps until `done` holds after a step; returns that step's number counted
    // from the next step (1), or -1 when it never held within `limit` steps.
    static int steps_until(const std::function<bool()>& done, int limit = 400) {
        for (int s = 1; s <= limit; ++s) {
            eng::world().step();
            if (done()) return s;
        }
        return -1;
    }

    // A test use with the given settings, created at (x, y).
    static dialog_box* box(const std::function<void(dialog_box&)>& setup, double x = 160,
                           double y = 90) {
        dialog_test_box::setup = setup;
        dialog_box* b = eng::create<dialog_test_box>(x, y);
        dialog_test_box::setup = nullptr;
        return b;
    }

    template <class T>
    static T* make(double x = 160, double y = 90) { return eng::create<T>(x, y); }
};

}  // namespace dialog_test
