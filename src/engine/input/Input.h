#pragma once
// Input as the game reads it each frame: one pointer (mouse or first finger) with its
// position and down/held/up state, the touch count and multi-touch switch, keys, typed
// text and the accelerometer. The platform backend (or a test, or the headless script)
// feeds it between frames; positions are screen pixels with the origin at the bottom left.
// Also the screen: size, density and safe area.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Tessark::Engine {

enum class KeyCode {
    None, Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Count
};

// "Space", "Left", "T", "Escape", ... (case-insensitive); None when unknown.
KeyCode KeyFromName(std::string_view name);

class Input {
public:
    static Vector2 mousePosition() { return s.pointer; }
    static bool GetMouseButtonDown(int button) { return button == 0 && s.downThisFrame; }
    static bool GetMouseButton(int button) { return button == 0 && s.held; }
    static bool GetMouseButtonUp(int button) { return button == 0 && s.upThisFrame; }
    static int touchCount() { return s.held ? 1 : 0; }
    // Which mouse button drives the pointer (0 left, 1 right): the pointer is one finger
    // whatever button moves it, and a desktop scene may read the button as a modifier.
    static int pointerButton() { return s.pointerButton; }
    static bool multiTouchEnabled() { return s.multiTouch; }
    static void SetMultiTouchEnabled(bool on) { s.multiTouch = on; }
    static bool GetKey(KeyCode k) { return s.keys[Index(k)]; }
    static bool GetKeyDown(KeyCode k) { return s.keysDown[Index(k)]; }
    static bool GetKeyUp(KeyCode k) { return s.keysUp[Index(k)]; }
    static const std::string& inputString() { return s.text; }
    // Gravity as the device sensor reports it, in g; (0, -1, 0) for an upright phone.
    static Vector3 acceleration() { return s.acceleration; }

    // Feeding side: call BeginFrame before the events of a frame.
    static void BeginFrame();
    static void SetPointerPosition(Vector2 screen) { s.pointer = screen; }
    static void PointerDown(Vector2 screen, int button = 0);
    static void PointerUp(Vector2 screen);
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
    static void AddText(std::string_view utf8) { s.text += utf8; }
    static void SetAcceleration(Vector3 a) { s.acceleration = a; }
    // Tilts the simulated phone: 0 is upright, positive turns gravity towards +x.
    static void SetTiltDegrees(float degrees);
    static float tiltDegrees() { return s.tilt; }
    // Desktop stand-in for the sensor: held left/right arrows turn the tilt, up resets it.
    static void ApplyArrowKeyTilt(float realDeltaSeconds, float degreesPerSecond = 90);
    static void Reset() { s = State{}; }

private:
    static constexpr size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    static constexpr size_t N = static_cast<size_t>(KeyCode::Count);
    struct State {
        Vector2 pointer{};
        bool held = false, downThisFrame = false, upThisFrame = false, multiTouch = true;
        int pointerButton = 0;
        std::array<bool, N> keys{}, keysDown{}, keysUp{};
        std::string text;
        Vector3 acceleration{0, -1, 0};
        float tilt = 0;
    };
    static State s;
};

class Screen {
public:
    static int width() { return s.width; }
    static int height() { return s.height; }
    // Dots per inch; desktops often report 0, which would poison every size derived from
    // it, so 0 (or anything absurd) reads as 160.
    static float dpi() { return s.dpi > 1 ? s.dpi : 160.f; }
    static float reportedDpi() { return s.dpi; }
    // The part of the screen clear of notches and bars (the whole screen on desktops).
    static Rect safeArea() { return s.safeArea.width > 0 ? s.safeArea : Rect{0, 0, float(s.width), float(s.height)}; }
    static void Set(int width, int height, float dpi = 0) {
        s.width = width;
        s.height = height;
        s.dpi = dpi;
    }
    static void SetSafeArea(Rect area) { s.safeArea = area; }

private:
    struct State {
        int width = 540, height = 960;
        float dpi = 0;
        Rect safeArea{};
    };
    static State s;
};

}  // namespace Tessark::Engine
