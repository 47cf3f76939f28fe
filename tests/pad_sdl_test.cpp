// SDL's own game-controller layer under the engine, with a virtual pad on
// the dummy video driver: its plugging in and out reach the game as the pad
// notices, its sticks and triggers as values within their ranges, and its
// buttons as presses.
#include <SDL.h>

#include "engine/run/window.h"
#include "test_world.h"

namespace {

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;
    int device = -1;
    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        device = SDL_JoystickAttachVirtualEx(&d);
        if (device >= 0) joystick = SDL_JoystickOpen(device);
    }
    void unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    ~VirtualPad() { unplug(); }
};

// The events SDL makes, through the window's pump, latched as a step does.
void pump() {
    for (int i = 0; i < 5; ++i) {
        SDL_JoystickUpdate();
        eng::window::pump_events();
    }
    eng::input::begin_step();
}

TEST(PadSdl, AVirtualPadIsPluggedInReadAndPulledOut) {
    cubo_test::bare_world();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!eng::window::open("cubo pads", 64, 36)) GTEST_SKIP() << "no SDL video here";
    {
        VirtualPad pad;
        if (!pad.joystick) {
            eng::window::close();
            GTEST_SKIP() << "no virtual controllers here: " << SDL_GetError();
        }
        pump();
        eng::SystemEvent e{};
        ASSERT_TRUE(eng::input::take_system_event(e));
        EXPECT_EQ(e.type, eng::SystemEvent::PadDiscovered);
        EXPECT_EQ(e.pad, 0);
        EXPECT_TRUE(eng::input::pad_connected(0));

        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 1);
        pump();
        EXPECT_EQ(eng::input::pad_axis(0, eng::PadAxis::LeftY), -1) << "within -1..1";
        EXPECT_NEAR(eng::input::pad_axis(0, eng::PadAxis::RightX), 0.5, 0.001);
        EXPECT_EQ(eng::input::pad_axis(0, eng::PadAxis::TriggerRight), 1);
        EXPECT_TRUE(eng::input::pad_pressed(0, eng::PadButton::A));
        eng::input::end_step();

        pad.unplug();
        pump();
        ASSERT_TRUE(eng::input::take_system_event(e));
        EXPECT_EQ(e.type, eng::SystemEvent::PadLost);
        EXPECT_FALSE(eng::input::pad_connected(0));
        EXPECT_FALSE(eng::input::pad_held(0, eng::PadButton::A)) << "nothing stays held";
    }
    eng::window::close();
    eng::input::reset();
}

}  // namespace

// The count a start script asks for with `cubo --pads`: the pads connected
// now, without a window.
TEST(PadSdl, ConnectedPadsCountsThePadsPluggedInNow) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    EXPECT_EQ(eng::window::connected_pads(), 0);
    {
        VirtualPad pad;
        if (!pad.joystick) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            GTEST_SKIP() << "no virtual controllers here: " << SDL_GetError();
        }
        EXPECT_EQ(eng::window::connected_pads(), 1);
    }
    EXPECT_EQ(eng::window::connected_pads(), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
