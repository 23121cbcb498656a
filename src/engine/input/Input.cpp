/*
 * Turns pointer, key, text and tilt events into the shared state that the game polls. The event
 * methods change the held state at once and set a one-frame flag only when that state really
 * flips. BeginFrame clears those flags, so it has to run before a frame's events are fed in.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Tessark::Engine {

KeyCode KeyFromName(std::string_view name) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Relies on A to Z, and the digits below, being consecutive in KeyCode: "T" becomes 't',
    // offset 19 from A.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    struct Named { const char* name; KeyCode key; };
    static constexpr Named names[] = {
        {"space", KeyCode::Space}, {"return", KeyCode::Return}, {"enter", KeyCode::Return},
        {"escape", KeyCode::Escape}, {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"leftshift", KeyCode::LeftShift}, {"shift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift},
        {"leftcontrol", KeyCode::LeftControl}, {"left", KeyCode::LeftArrow}, {"leftarrow", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}, {"rightarrow", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
        {"uparrow", KeyCode::UpArrow}, {"down", KeyCode::DownArrow}, {"downarrow", KeyCode::DownArrow},
    };
    for (auto& e : names)
        if (n == e.name) return e.key;
    return KeyCode::None;
}

void Input::BeginFrame() {
    // Held keys, the held pointer and its position carry over; only the edges and typed text last
    // one frame.
    s.downThisFrame = s.upThisFrame = false;
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.text.clear();
}

void Input::PointerDown(Vector2 screen, int button) {
    s.pointer = screen;
    // A second button pressed during a hold moves the pointer but gives no new press and keeps the
    // first button.
    if (!s.held) {
        s.downThisFrame = true;
        s.pointerButton = button;
    }
    s.held = true;
}

void Input::PointerUp(Vector2 screen) {
    s.pointer = screen;
    if (s.held) s.upThisFrame = true;
    s.held = false;
}

void Input::KeyDown(KeyCode k) {
    if (k == KeyCode::None) return;
    // A repeated KeyDown without a KeyUp between gives no second edge.
    if (!s.keys[Index(k)]) s.keysDown[Index(k)] = true;
    s.keys[Index(k)] = true;
}

void Input::KeyUp(KeyCode k) {
    if (k == KeyCode::None) return;
    if (s.keys[Index(k)]) s.keysUp[Index(k)] = true;
    s.keys[Index(k)] = false;
}

void Input::SetTiltDegrees(float degrees) {
    s.tilt = std::clamp(degrees, -180.f, 180.f);
    float r = s.tilt * std::numbers::pi_v<float> / 180;
    // 0 degrees gives (0, -1, 0), and 90 gives about (1, 0, 0).
    s.acceleration = {std::sin(r), -std::cos(r), 0};
}

void Input::ApplyArrowKeyTilt(float dt, float degreesPerSecond) {
    float turn = 0;
    if (GetKey(KeyCode::LeftArrow)) turn -= 1;
    if (GetKey(KeyCode::RightArrow)) turn += 1;
    // Up wins over turning. With neither, acceleration stays untouched, so a value from
    // SetAcceleration survives.
    if (GetKeyDown(KeyCode::UpArrow)) SetTiltDegrees(0);
    else if (turn != 0) SetTiltDegrees(s.tilt + turn * degreesPerSecond * dt);
}

}  // namespace Tessark::Engine

namespace Tessark::Engine {
Input::State Input::s{};
Screen::State Screen::s{};
}  // namespace Tessark::Engine
