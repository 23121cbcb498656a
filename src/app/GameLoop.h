#pragma once
// The program shell around the frame loop: the window run (a portrait SDL window at
// 60 Hz, mouse as finger, arrow keys as tilt) and the headless run (the same loop and
// drawing into an offscreen surface, fed by an input script, with screenshots), plus the
// root command-line options that choose between them.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <span>

#include "engine/core/FrameProfile.h"
#include "engine/graphics/Png.h"

namespace Tessark::Engine {
class FrameLoop;
namespace Sdl {
class SdlPlatform;
}
}  // namespace Tessark::Engine

namespace Tessark::App {

struct PlayOptions {
    bool headless = false;
    int frames = 0;  // headless: frames to run; window: 0 runs until closed
    std::optional<uint64_t> seed;
    int width = 540;
    int height = 960;
    std::string script;
    std::string screenshot;
    std::string dataDir;
    int threads = -1;
    std::string element = "Sand";  // the material the bare sandbox paints
    std::string scene = "game";    // "game": the full game; "sandbox": the bare sandbox; "automaton"
    // Behaviour of the local ad networks in place of content/config/local_ad_networks.json
    // (the same format), to play fill, display and banner failures.
    std::string adNetworks;
    bool frameReport = false;  // headless: print where the frame time went
    // Headless: pay for every frame what a window pays: the changed rows drawn, then the
    // whole canvas copied to a stand-in for the window's back buffer, changed or not.
    bool drawEveryFrame = false;
};

// Reads a local ad networks settings file; an error says why it cannot be used.
std::expected<nlohmann::json, std::string> ReadAdNetworkSettings(const std::string& file);

// One line of an input script: "FRAME down X Y", "FRAME move X Y", "FRAME up",
// "FRAME key NAME", "FRAME tilt DEGREES", "FRAME text WORDS" (typed into the focused
// input field), "FRAME screenshot FILE".
struct ScriptEvent {
    enum class Kind { Down, Move, Up, Key, Tilt, Text, Screenshot };
    int frame = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // window pixels, origin at the top left; tilt degrees in x
    int button = 0;      // 1 for a right-button press (rdown)
    std::string text;    // key name, typed text or file
};

// Parses a whole script; an error names the line.
std::expected<std::vector<ScriptEvent>, std::string> ParseScript(const std::string& text);
// Parses "WxH" (each 16..8192).
std::optional<std::pair<int, int>> ParseSize(const std::string& text);

// Runs the game; returns the process exit code (0 on success).
int RunGame(const PlayOptions& options);

// The headless run one frame at a time: the program's scenes on an offscreen surface, fed
// with script events through the same input path the window's events take. The headless
// run drives it from its script; tests drive it event by event.
class HeadlessSession {
public:
    // Sets up the process-wide state as the program does (data folder, content, seed) and
    // loads the first scene; an error says why (the session is not usable then).
    static std::expected<std::unique_ptr<HeadlessSession>, std::string> Create(const PlayOptions& options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Feeds the events (their frame numbers are not read) and runs one frame; screenshot
    // events are written after it. Returns false when a screenshot failed.
    bool Frame(const std::vector<ScriptEvent>& events = {});
    // The last frame drawn, top row first.
    std::expected<Engine::PngImage, std::string> ReadPixels();
    int FrameCount() const { return _frame; }
    Engine::FrameLoop& loop();
    Engine::Sdl::SdlPlatform& platform();
    // A finger down at this window point in the next frame, lifted in the one after.
    void Tap(float x, float y);
    // The last frame's seconds per part (simulation, texture upload, UI update, draw).
    const Engine::FramePartTimes& lastFrame() const { return _lastFrame; }

private:
    HeadlessSession();
    struct State;
    std::unique_ptr<State> _state;
    int _frame = 0;
    Engine::FramePartTimes _lastFrame{};
};

// The frame report: median, 95th percentile and worst of each part and of the whole
// frame, in milliseconds, one row each.
std::string FormatFrameReport(std::span<const Engine::FramePartTimes> frames);

// `tessark` (window) and `tessark --headless --frames N ...` on the root command.
void AddPlayOptions(CLI::App& app);

}  // namespace Tessark::App
