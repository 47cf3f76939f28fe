// The per-pad hosts, with spies that stand as the receivers and write down
// every key a host sends them: which members each input build keeps, the
// stick latch and its flicks, a diagonal to the three kinds of cube, the step
// a cube button ends, the trigger latch shared by a kind's instances, the
// latches a pad keeps while away, and each screen's keys.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/aim_cursor.h"
#include "input/gamepad_host.h"
#include "input/gamepad_support.h"
#include "level/cubo_player.h"
#include "level_map.h"
#include "pad_fixture.h"

using namespace cubo_test;

namespace {

struct sent {
    std::string to;
    eng::Key key;
    bool held;
    bool operator==(const sent&) const = default;
};
std::vector<sent> g_sent;

// A stand-in for a receiver: an instance of a kind whose parent is the
// receiver's, so every send to the receiver reaches it.
class spy : public eng::Instance {
public:
    const eng::Kind* as = nullptr;
    const eng::Kind& kind_of() const override { return *as; }
    void on_key_press(eng::Key k) override { g_sent.push_back({as->parent->name, k, false}); }
    void on_key_held(eng::Key k) override { g_sent.push_back({as->parent->name, k, true}); }
    void on_draw() override {}
};

const eng::Kind& spy_kind(const std::string& receiver) {
    static std::vector<std::unique_ptr<eng::Kind>> kinds;
    for (const auto& k : kinds)
        if (k->parent->name == receiver) return *k;
    kinds.push_back(std::make_unique<eng::Kind>("spy", kind(receiver), nullptr));
    kinds.back()->make_member = [](const eng::Kind& k) -> eng::Instance* {
        auto* s = new spy;
        s->as = &k;
        return s;
    };
    return *kinds.back();
}

class Hosts : public PadGame {
protected:
    // A bare room on the given input: no gamepad handler, and none made for a
    // pad plugged in later, so only hosts drive. (A handler would also take a
    // spy for the receiver it stands in for, which it is not.)
    void bare_room(const std::string& name, double platform, const std::vector<std::string>& rows = {"...."}) {
        core().Game_Platform = platform;
        core().number_levels_unlocked = 5;
        enter_map(name, rows);
        eng::destroy_all<gamepad_support>();
        eng::destroy_all<gamepad_handler>();
        g_sent.clear();
    }
    static eng::Instance* host(const std::string& member) { return eng::create(*kind(member), 0, 0); }
    static void add_spy(const std::string& receiver) { eng::world().create(spy_kind(receiver), 0, 0); }
    static std::vector<sent> keys_sent(const std::function<void()>& act) {
        g_sent.clear();
        act();
        return g_sent;
    }
};

// Which hosts stand and send on each input: the first four on the keyboard
// and gamepad builds, the last two on the gamepad and touch builds.
TEST_F(Hosts, EachBuildKeepsItsMembers) {
    const char* members[] = {"gamepad_host", "gamepad_hostA", "gamepad_hostB",
                             "gamepad_hostC", "gamepad_hostD", "gamepad_hostE"};
    for (double platform : {0.0, 1.0, 2.0}) {
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(std::string(members[n]) + " on " + std::to_string(platform));
            bare_room("Members" + std::to_string(static_cast<int>(platform)) + members[n], platform);
            eng::input::inject_pad_connect(n);
            steps(1);
            eng::destroy_all<gamepad_handler>();
            eng::Instance* h = host(members[n]);
            const bool full = n < 4;
            EXPECT_EQ(h->destroyed(), !full && platform == 0);
            add_spy("options_vertical_handler");
            const auto got = keys_sent([&] { press(PadButton::DpadUp, n); });
            const bool sends = full ? platform != 2 : platform != 0;
            EXPECT_EQ(got.size(), sends ? 1u : 0u);
            // Another pad's press reaches no host but its own.
            EXPECT_TRUE(keys_sent([&] { press(PadButton::DpadUp, (n + 1) % 6); }).empty());
            eng::input::inject_pad_disconnect(n);
        }
    }
}

// A push sends once; a flick across with no step inside sends nothing more;
// the threshold neither sends nor frees; a menu latch waits for its receiver,
// and a latch taken before the pad went away stays taken until the stick rests.
TEST_F(Hosts, TheStickLatch) {
    bare_room("Latch", 1);
    host("gamepad_host");
    add_spy("level_select");
    const sent up{"level_select", eng::Key::W, false}, down{"level_select", eng::Key::S, false};
    lean(PadAxis::LeftY, -0.9);
    EXPECT_EQ(keys_sent([] { steps(5); }), (std::vector<sent>{up}));
    lean(PadAxis::LeftY, 1);
    EXPECT_TRUE(keys_sent([] { steps(3); }).empty()) << "the flick";
    lean(PadAxis::LeftY, 0.65);
    steps(1);
    lean(PadAxis::LeftY, 0.9);
    EXPECT_TRUE(keys_sent([] { steps(1); }).empty()) << "the threshold frees nothing";
    lean(PadAxis::LeftY, 0.6);
    steps(1);
    lean(PadAxis::LeftY, 0.9);
    EXPECT_EQ(keys_sent([] { steps(1); }), (std::vector<sent>{down}));

    // Away while the latch is taken: it stays taken; back with the stick at
    // rest, it is free. (The spy goes first: the handler the pad gets back
    // would take it for a real level select.)
    for (eng::Instance* i : eng::world().list())
        if (dynamic_cast<spy*>(i)) eng::destroy(i);
    eng::input::inject_pad_disconnect(0);
    steps(1);
    auto* h = static_cast<gamepad_host*>(eng::first(kind("gamepad_host")));
    EXPECT_EQ(h->left_joystick_vertical_axis, 1);
    eng::input::inject_pad_connect(0);
    steps(1);
    eng::destroy_all<gamepad_handler>();
    EXPECT_EQ(h->left_joystick_vertical_axis, 0);

    // No receiver: the push takes no menu latch; the screen made later gets it.
    lean(PadAxis::LeftY, -0.9);
    steps(2);
    EXPECT_EQ(h->left_joystick_vertical_axis, 0);
    add_spy("level_select");
    EXPECT_EQ(keys_sent([] { steps(1); }), (std::vector<sent>{up}));
}

// A push down-right from a free stick sends D then S to each kind of cube
// (the keys of a kind before the next kind's); the D-pad sends on whatever
// the latches hold.
TEST_F(Hosts, ADiagonalToTheThreeCubes) {
    bare_room("Diagonal", 1);
    core().number_levels_unlocked = 3;  // no reticle, which would look for a real player cube
    host("gamepad_host");
    for (const char* k : {"cubo_player", "cubo_copycat", "cubo_inverted_copycat"}) add_spy(k);
    lean(PadAxis::LeftX, 0.9);
    lean(PadAxis::LeftY, 0.9);
    const auto got = keys_sent([] { steps(1); });
    const std::vector<sent> want = {
        {"cubo_player", eng::Key::D, false},           {"cubo_player", eng::Key::S, false},
        {"cubo_copycat", eng::Key::D, false},          {"cubo_copycat", eng::Key::S, false},
        {"cubo_inverted_copycat", eng::Key::D, false}, {"cubo_inverted_copycat", eng::Key::S, false}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(keys_sent([] { press(PadButton::DpadRight); }).size(), 3u) << "the D-pad ignores the latches";
}

// With a player cube, Start ends the host's step: a trigger pulled in that
// step fires nothing and the reticle is not made until the next step.
TEST_F(Hosts, ACubeButtonEndsTheStep) {
    bare_room("Ends", 1, {"######################", "#.P..................#", "######################"});
    host("gamepad_host");
    ASSERT_FALSE(eng::exists<gamepad_host_level_cursor>());
    lean(PadAxis::TriggerLeft, 1);
    press(PadButton::Start);
    EXPECT_FALSE(eng::exists<gamepad_host_level_cursor>());
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 0);
    steps(1);
    ASSERT_TRUE(eng::exists<gamepad_host_level_cursor>());
    steps(1);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 1) << "the trigger still held fires once the step runs";
    steps(3);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 1) << "once a pull";
}

// Two hosts of one kind on one pad: a pull fires one shot between them, as
// the first's latch is set on both; A (on the keyboard build) fires one each.
TEST_F(Hosts, TheTriggerLatchIsTheKinds) {
    bare_room("Shared", 0, {"##########", "#.P......#", "##########"});
    host("gamepad_host");
    host("gamepad_host");
    steps(1);
    ASSERT_TRUE(eng::exists<gamepad_host_level_cursor>());
    lean(PadAxis::TriggerRight, 0.75);
    steps(1);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 1);
    lean(PadAxis::TriggerRight, 0);
    steps(20);
    press(PadButton::A);
    EXPECT_EQ(eng::count<gamepad_host_bullet>(), 2);
    EXPECT_EQ(eng::first<gamepad_host_level_cursor>()->jump, 2) << "a press shows the reticle";
}

// gamepad_hostC reads pad 3 alone: on the keyboard build, pad 0's D-pad, A
// and stick reach the options menu from no block of it, with pad 3 away or
// plugged in; pad 3's do.
TEST_F(Hosts, HostCNeverReadsPadZero) {
    bare_room("PadThree", 0);
    host("gamepad_hostC");
    add_spy("options_menu_handler");
    auto pad_zero = [] {
        press(PadButton::DpadDown);
        press(PadButton::A);
        lean(PadAxis::LeftY, 0.9);
        steps(2);
        lean(PadAxis::LeftY, 0);
        steps(1);
    };
    EXPECT_TRUE(keys_sent(pad_zero).empty()) << "pad 3 away";
    eng::input::inject_pad_connect(3);
    steps(1);
    eng::destroy_all<gamepad_handler>();
    EXPECT_TRUE(keys_sent(pad_zero).empty()) << "pad 3 plugged in";
    const std::vector<sent> own = {{"options_menu_handler", eng::Key::S, false},
                                   {"options_menu_handler", eng::Key::Space, false}};
    EXPECT_EQ(keys_sent([] {
                  press(PadButton::DpadDown, 3);
                  press(PadButton::A, 3);
              }),
              own);
}

// Each screen's keys, on the keyboard build's half.
TEST_F(Hosts, EveryScreenGetsItsKeys) {
    using K = eng::Key;
    struct Case {
        const char* receiver;
        PadButton button;
        std::vector<sent> want;
    };
    const Case cases[] = {
        {"intro_dialog_narration", PadButton::Start, {{"intro_dialog_narration", K::Enter, false}}},
        {"PressSpace", PadButton::A, {{"PressSpace", K::Space, false}}},
        {"options_vertical_handler", PadButton::Start, {{"options_vertical_handler", K::Enter, false}}},
        {"options_menu_handler", PadButton::A, {{"options_menu_handler", K::Space, false}}},
        {"level_select", PadButton::Start, {{"level_select", K::Enter, false}}},
        {"record_dialog", PadButton::DpadLeft, {{"record_dialog", K::A, false}}},
        {"pause", PadButton::DpadRight, {{"pause", K::D, false}}},
        {"pause", PadButton::Back, {{"pause", K::Enter, false}}},
        {"level_opening_dialog", PadButton::A, {{"level_opening_dialog", K::Space, false}, {"level_opening_dialog", K::Space, true}}},
        {"score_board_stage_complete", PadButton::Start,
         {{"score_board_stage_complete", K::Enter, false}, {"score_board_stage_complete", K::Enter, true}}},
        {"score_board_stage_complete", PadButton::DpadLeft, {{"score_board_stage_complete", K::Left, false}}},
        {"cutscene_unlocked_level_dialog", PadButton::Y,
         {{"cutscene_unlocked_level_dialog", K::Space, false}, {"cutscene_unlocked_level_dialog", K::Space, true}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.receiver) + " " + std::to_string(n));
        bare_room("Screen" + std::to_string(n++), 0);
        host("gamepad_host");
        add_spy(c.receiver);
        EXPECT_EQ(keys_sent([&] { press(c.button); }), c.want);
    }
}

}  // namespace

namespace {

// No room of the game's order places a host: beside the gamepad handlers it
// would move the reticle twice and fire two shots a pull.
TEST(HostRooms, ShippedRoomsPlaceNoHost) {
    cubo_test::TempDir dir;
    boot_game(dir.path());
    for (const eng::RoomDef& r : eng::world().rooms()) {
        if (!r.in_order) continue;
        for (const eng::RoomInstanceDef& i : r.instances) {
            const eng::Kind* k = eng::find_kind(i.kind);
            EXPECT_FALSE(k && k->is(&gamepad_host::kind())) << r.name << " places " << i.kind;
        }
    }
}

// Sends whose handlers destroy their receiver, make new instances, change the
// room or restart the game, all inside the host's step: the prompt opens the
// menu, the menu leaves for the level select, the options erase the save.
TEST_F(Hosts, SendsThatRemakeTheGameAreSafe) {
    core().Game_Platform = 0;
    ASSERT_TRUE(eng::world().goto_room("Title_Screen"));
    eng::destroy_all<gamepad_handler>();
    host("gamepad_host")->persistent = true;
    for (int n = 0; n < 100 && !eng::exists(kind("PressSpace")); ++n) steps(1);
    press(PadButton::A);
    EXPECT_FALSE(eng::exists(kind("PressSpace")));
    steps(20);
    press(PadButton::A);
    steps(1);
    ASSERT_EQ(eng::world().room_name(), "Menu");

    ASSERT_TRUE(eng::world().goto_room("Options"));
    steps(101);
    for (int n = 0; n < 4; ++n) {
        press(PadButton::DpadDown);
        steps(4);
    }
    press(PadButton::DpadRight);
    steps(4);
    press(PadButton::DpadRight);
    steps(4);
    press(PadButton::A);
    steps(2);
    EXPECT_EQ(eng::world().room_name(), "Intro_Screen") << "the erase starts the game over";
    EXPECT_FALSE(eng::exists(kind("gamepad_host"))) << "everything went with the restart";
}

}  // namespace
