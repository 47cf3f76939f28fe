// The SDL2 window: shows the finished frame letterboxed in a resizable window,
// at the largest whole multiple that fits, and turns SDL's events into the
// input layer's injections.
#include "engine/run/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <vector>

#include "engine/io/files.h"
#include "engine/io/input.h"
#include "engine/world/world.h"

namespace eng::window {

namespace {

bool g_sdl_started = false, g_pads_started = false;  // subsystems open() started
SDL_Window* g_win = nullptr;
SDL_Renderer* g_ren = nullptr;
SDL_Texture* g_tex = nullptr;
int g_tex_w = 0, g_tex_h = 0;
Uint32 g_tex_format = 0;
int g_tex_scale = -1;  // the texture's SDL_ScaleMode, -1 not set yet
// Size of the last frame shown, for mapping the pointer back into the room.
int g_frame_w = 0, g_frame_h = 0;
// With no window (headless), the size last asked for stands in for the
// window's; 0 until one is asked for, when the view's port gives it.
int g_virtual_w = 0, g_virtual_h = 0;

// --- letterbox ---

struct Box {
    double x, y, w, h;
};

// Where a frame stands in an area: the largest whole multiple of it that
// fits, centred on whole pixels, so every pixel of the frame is a square of
// the screen's; a frame larger than the area is shrunk to fit, keeping its
// shape. Either way the bars around it are black.
Box letterbox(double area_w, double area_h, double frame_w, double frame_h) {
    if (frame_w <= 0 || frame_h <= 0 || area_w <= 0 || area_h <= 0) return {0, 0, area_w, area_h};
    double s = std::min(area_w / frame_w, area_h / frame_h);
    if (s >= 1) s = std::floor(s);
    const double w = std::round(frame_w * s), h = std::round(frame_h * s);
    return {std::floor((area_w - w) / 2), std::floor((area_h - h) / 2), w, h};
}

// The renderer's pixels to a window unit (more than 1 on a high-density screen).
double output_per_window_unit() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(g_win, &ww, &wh);
    if (!g_ren || SDL_GetRendererOutputSize(g_ren, &ow, &oh) != 0 || ww <= 0 || ow <= 0) return 1;
    return static_cast<double>(ow) / ww;
}

// Window coordinates (SDL's event units) to room coordinates through the view.
void to_room(double wx, double wy, double& rx, double& ry) {
    const View& v = world().view();
    int ow = 0, oh = 0;
    if (!g_ren || SDL_GetRendererOutputSize(g_ren, &ow, &oh) != 0) SDL_GetWindowSize(g_win, &ow, &oh);
    const double k = output_per_window_unit();
    double fw = g_frame_w > 0 ? g_frame_w : v.port_w;
    double fh = g_frame_h > 0 ? g_frame_h : v.port_h;
    Box b = letterbox(ow, oh, fw, fh);
    rx = v.x + (wx * k - b.x) * v.w / (b.w > 0 ? b.w : 1);
    ry = v.y + (wy * k - b.y) * v.h / (b.h > 0 ? b.h : 1);
}

void pointer_at(double wx, double wy) {
    double rx = 0, ry = 0;
    to_room(wx, wy, rx, ry);
    input::inject_mouse_move(rx, ry);
}

// --- keyboard ---

struct KeyMapping {
    SDL_Scancode code;
    Key key;
};

const std::vector<KeyMapping>& key_table() {
    static const std::vector<KeyMapping> table = [] {
        std::vector<KeyMapping> t = {
            {SDL_SCANCODE_LEFT, Key::Left},       {SDL_SCANCODE_UP, Key::Up},
            {SDL_SCANCODE_RIGHT, Key::Right},     {SDL_SCANCODE_DOWN, Key::Down},
            {SDL_SCANCODE_SPACE, Key::Space},     {SDL_SCANCODE_RETURN, Key::Enter},
            {SDL_SCANCODE_KP_ENTER, Key::Enter},  {SDL_SCANCODE_ESCAPE, Key::Escape},
            {SDL_SCANCODE_BACKSPACE, Key::Backspace}, {SDL_SCANCODE_TAB, Key::Tab},
            {SDL_SCANCODE_LSHIFT, Key::Shift},    {SDL_SCANCODE_RSHIFT, Key::Shift},
            {SDL_SCANCODE_LCTRL, Key::Control},   {SDL_SCANCODE_RCTRL, Key::Control},
            {SDL_SCANCODE_LALT, Key::Alt},        {SDL_SCANCODE_RALT, Key::Alt},
            {SDL_SCANCODE_0, Key::Num0},
        };
        for (int i = 0; i < 26; ++i)
            t.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_A + i),
                         static_cast<Key>(static_cast<int>(Key::A) + i)});
        for (int i = 0; i < 9; ++i)  // SDL orders the main row 1..9, then 0
            t.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i),
                         static_cast<Key>(static_cast<int>(Key::Num1) + i)});
        for (int i = 0; i < 12; ++i)
            t.push_back({static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i),
                         static_cast<Key>(static_cast<int>(Key::F1) + i)});
        return t;
    }();
    return table;
}

// Two physical keys (both shifts, both enters) make one game key: it is up only
// when both are.
std::array<bool, SDL_NUM_SCANCODES> g_code_down{};

void on_key(SDL_Scancode code, bool down) {
    if (code < 0 || code >= SDL_NUM_SCANCODES || g_code_down[code] == down) return;
    g_code_down[code] = down;
    for (const KeyMapping& m : key_table()) {
        if (m.code != code) continue;
        bool any = false;
        for (const KeyMapping& o : key_table())
            if (o.key == m.key && g_code_down[o.code]) any = true;
        input::inject_key(m.key, any);
        return;
    }
}

// --- touch: the first finger down acts as the mouse ---

SDL_FingerID g_finger = 0;
bool g_finger_down = false;

void on_finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    if (type == SDL_FINGERDOWN && !g_finger_down) {
        g_finger_down = true;
        g_finger = f.fingerId;
    } else if (!g_finger_down || f.fingerId != g_finger) {
        return;
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_win, &ww, &wh);
    pointer_at(f.x * ww, f.y * wh);  // SDL gives finger positions as 0..1 of the window
    if (type == SDL_FINGERDOWN) input::inject_mouse_button(true);
    if (type == SDL_FINGERUP) {
        input::inject_mouse_button(false);
        g_finger_down = false;
    }
}

// --- game controllers: a pad keeps its index while it stays plugged in ---

struct PadSlot {
    SDL_GameController* ctl = nullptr;
    SDL_JoystickID instance = -1;
};
std::array<PadSlot, kMaxPads> g_pads{};

int slot_of(SDL_JoystickID instance) {
    for (int i = 0; i < kMaxPads; ++i)
        if (g_pads[static_cast<size_t>(i)].ctl && g_pads[static_cast<size_t>(i)].instance == instance)
            return i;
    return -1;
}

void on_pad_added(int device_index) {
    SDL_JoystickID inst = SDL_JoystickGetDeviceInstanceID(device_index);
    if (slot_of(inst) >= 0) return;  // SDL repeats the event for pads present at start
    auto free_slot = std::find_if(g_pads.begin(), g_pads.end(), [](const PadSlot& p) { return !p.ctl; });
    if (free_slot == g_pads.end()) {
        std::cerr << "cubo: more than " << kMaxPads << " game controllers; ignoring one\n";
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        std::cerr << "cubo: cannot open game controller: " << SDL_GetError() << "\n";
        return;
    }
    free_slot->ctl = c;
    free_slot->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    input::inject_pad_connect(static_cast<int>(free_slot - g_pads.begin()), name ? name : "pad");
}

void on_pad_removed(SDL_JoystickID inst) {
    int slot = slot_of(inst);
    if (slot < 0) return;
    input::inject_pad_disconnect(slot);
    SDL_GameControllerClose(g_pads[static_cast<size_t>(slot)].ctl);
    g_pads[static_cast<size_t>(slot)] = PadSlot{};
}

PadButton pad_button(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Count;
    }
}

PadAxis pad_axis(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
        default: return PadAxis::Count;
    }
}

void close_pads() {
    for (size_t i = 0; i < g_pads.size(); ++i)
        if (g_pads[i].ctl) {
            input::inject_pad_disconnect(static_cast<int>(i));
            SDL_GameControllerClose(g_pads[i].ctl);
            g_pads[i] = PadSlot{};
        }
}

// SDL knows most pads already (and reads SDL_GAMECONTROLLERCONFIG); a mapping
// file in the game's folder adds the rest. A file that cannot be read is
// named and the game goes on with the mappings it has.
void add_pad_mappings() {
    constexpr const char* kPadMappingFile = "gamecontrollerdb.txt";
    if (!files::exists(kPadMappingFile)) return;
    const std::string path = files::storage_path(kPadMappingFile);
    if (SDL_GameControllerAddMappingsFromFile(path.c_str()) < 0)
        std::cerr << "cubo: cannot read the pad mappings in " << path << ": " << SDL_GetError() << "\n";
}

// Returns false for a request to close the window.
bool handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            return e.window.event != SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) on_key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            // Touch is handled from the finger events; SDL's copies are skipped.
            if (e.motion.which != SDL_TOUCH_MOUSEID) pointer_at(e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                pointer_at(e.button.x, e.button.y);
                input::inject_mouse_button(e.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (dy != 0) input::inject_wheel(dy > 0 ? 1 : -1);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            on_finger(e.tfinger, e.type);
            return true;
        case SDL_CONTROLLERDEVICEADDED: on_pad_added(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: on_pad_removed(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int slot = slot_of(e.cbutton.which);
            if (slot >= 0)
                input::inject_pad_button(slot, pad_button(e.cbutton.button),
                                         e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int slot = slot_of(e.caxis.which);
            if (slot >= 0) input::inject_pad_axis(slot, pad_axis(e.caxis.axis), e.caxis.value / 32767.0);
            return true;
        }
        default: return true;
    }
}

}  // namespace

bool open(const std::string& title, int w, int h) {
    if (g_win) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "cubo: cannot start video: " << SDL_GetError() << "\n";
        return false;
    }
    g_sdl_started = true;
    // The game plays on without pads when the controller layer cannot start.
    g_pads_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!g_pads_started) std::cerr << "cubo: no game controllers: " << SDL_GetError() << "\n";
    else add_pad_mappings();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    g_win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE);
    if (g_win) g_ren = SDL_CreateRenderer(g_win, -1, SDL_RENDERER_PRESENTVSYNC);
    if (g_win && !g_ren) g_ren = SDL_CreateRenderer(g_win, -1, SDL_RENDERER_SOFTWARE);
    if (!g_win || !g_ren) {
        std::cerr << "cubo: cannot open the window: " << SDL_GetError() << "\n";
        close();
        return false;
    }
    return true;
}

void close() {
    close_pads();
    if (g_tex) SDL_DestroyTexture(g_tex);
    if (g_ren) SDL_DestroyRenderer(g_ren);
    if (g_win) SDL_DestroyWindow(g_win);
    g_tex = nullptr;
    g_ren = nullptr;
    g_win = nullptr;
    g_tex_w = g_tex_h = g_frame_w = g_frame_h = 0;
    g_tex_format = 0;
    g_code_down.fill(false);
    g_finger_down = false;
    if (g_pads_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (g_sdl_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_sdl_started = g_pads_started = false;
}

bool is_open() { return g_win != nullptr; }

int render_scale_for(int area_w, int area_h, double view_w, double view_h, int largest) {
    if (!(view_w > 0 && view_h > 0) || area_w <= 0 || area_h <= 0) return 1;
    const double fits = std::floor(std::min(area_w / view_w, area_h / view_h));
    return static_cast<int>(std::clamp(fits, 1.0, static_cast<double>(largest)));
}

int fitting_render_scale(int largest) {
    int ow = 0, oh = 0;
    if (!g_ren || SDL_GetRendererOutputSize(g_ren, &ow, &oh) != 0) return 0;
    const View& v = world().view();
    return render_scale_for(ow, oh, v.w, v.h, largest);
}

int connected_pads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return 0;
    add_pad_mappings();
    int pads = 0;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (SDL_IsGameController(i)) ++pads;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return pads;
}

bool pump_events() {
    if (!g_win) return false;
    bool keep = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!handle(e)) keep = false;
    return keep;
}

void present(const Canvas& frame) {
    if (!g_ren) return;
    const Image& img = frame.image();
    if (img.w <= 0 || img.h <= 0 || img.px.size() < static_cast<size_t>(img.w) * img.h) return;
    // An opaque frame goes up without its alpha and is copied without
    // blending: what shows is the same, and SDL neither looks at the alpha
    // of every pixel nor, on its software renderer, converts the frame on
    // the way up. A frame that may not be opaque is blended over black.
    const bool opaque = frame.opaque();
    const Uint32 format = opaque ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_ARGB8888;
    if (!g_tex || g_tex_w != img.w || g_tex_h != img.h || g_tex_format != format) {
        if (g_tex) SDL_DestroyTexture(g_tex);
        g_tex = SDL_CreateTexture(g_ren, format, SDL_TEXTUREACCESS_STREAMING, img.w, img.h);
        if (!g_tex) {
            std::cerr << "cubo: cannot make the frame texture: " << SDL_GetError() << "\n";
            return;
        }
        SDL_SetTextureBlendMode(g_tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        g_tex_scale = -1;
        g_tex_w = img.w;
        g_tex_h = img.h;
        g_tex_format = format;
    }
    g_frame_w = img.w;
    g_frame_h = img.h;
    SDL_UpdateTexture(g_tex, nullptr, img.px.data(), img.w * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(g_ren, &ow, &oh);
    Box b = letterbox(ow, oh, img.w, img.h);
    SDL_Rect dst{static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.w), static_cast<int>(b.h)};
    // Whole multiples keep their pixels square and sharp; a frame shrunk to
    // fit is smoothed.
    const int scale_mode = dst.w >= img.w ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (scale_mode != g_tex_scale) {
        SDL_SetTextureScaleMode(g_tex, static_cast<SDL_ScaleMode>(scale_mode));
        g_tex_scale = scale_mode;
    }
    // Black bars where the frame leaves some of the window; an opaque frame
    // that fills it covers whatever was there.
    if (!opaque || dst.x > 0 || dst.y > 0 || dst.w < ow || dst.h < oh) {
        SDL_SetRenderDrawColor(g_ren, 0, 0, 0, 255);
        SDL_RenderClear(g_ren);
    }
    SDL_RenderCopy(g_ren, g_tex, nullptr, &dst);
    SDL_RenderPresent(g_ren);
}

Image shown() {
    Image img;
    if (!g_ren || SDL_GetRendererOutputSize(g_ren, &img.w, &img.h) != 0 || img.w <= 0 || img.h <= 0)
        return Image{};
    img.px.resize(static_cast<size_t>(img.w) * img.h);
    if (SDL_RenderReadPixels(g_ren, nullptr, SDL_PIXELFORMAT_ARGB8888, img.px.data(), img.w * 4) != 0)
        return Image{};
    return img;
}

std::string renderer_name() {
    SDL_RendererInfo info{};
    if (!g_ren || SDL_GetRendererInfo(g_ren, &info) != 0 || !info.name) return "";
    return info.name;
}

void set_size(int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (g_win) {
        SDL_SetWindowSize(g_win, w, h);
        return;
    }
    g_virtual_w = w;
    g_virtual_h = h;
}

void forget_headless_size() { g_virtual_w = g_virtual_h = 0; }

int window_width() {
    if (!g_win) return g_virtual_w > 0 ? g_virtual_w : world().view().port_w;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_win, &w, &h);
    return w;
}

int window_height() {
    if (!g_win) return g_virtual_h > 0 ? g_virtual_h : world().view().port_h;
    int w = 0, h = 0;
    SDL_GetWindowSize(g_win, &w, &h);
    return h;
}

namespace {
bool display_mode(SDL_DisplayMode& m) {
    int d = SDL_GetWindowDisplayIndex(g_win);
    return d >= 0 && SDL_GetCurrentDisplayMode(d, &m) == 0;
}
}  // namespace

int display_width() {
    SDL_DisplayMode m{};
    if (g_win && display_mode(m)) return m.w;
    return world().view().port_w;
}

int display_height() {
    SDL_DisplayMode m{};
    if (g_win && display_mode(m)) return m.h;
    return world().view().port_h;
}

bool fullscreen() { return g_win && (SDL_GetWindowFlags(g_win) & SDL_WINDOW_FULLSCREEN) != 0; }

std::string orientation() {
    if (!g_win) return "Horizontal Screen";
    int d = SDL_GetWindowDisplayIndex(g_win);
    if (d < 0) return "";
    switch (SDL_GetDisplayOrientation(d)) {
        case SDL_ORIENTATION_LANDSCAPE: return "Horizontal Screen";
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return "Horizontal Flipped Screen";
        case SDL_ORIENTATION_PORTRAIT: return "Vertical Screen";
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return "Vertical Flipped Screen";
        default: break;
    }
    // Desktop displays seldom report one; their shape tells it.
    SDL_DisplayMode m{};
    if (!display_mode(m)) return "";
    return m.w >= m.h ? "Horizontal Screen" : "Vertical Screen";
}

}  // namespace eng::window
