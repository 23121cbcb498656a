/*
 * Runs the game, in a window or headless with scripted input. The command line callback checks the
 * options and calls RunGame, which prepares the data folder and picks one of the two runs. Both
 * apply the process-wide settings through Configure, create a platform, then a frame loop, and let
 * Wire attach the hooks and load the first scene. The headless run goes through HeadlessSession,
 * which advances by a fixed step and takes its input from events; the window run paces itself by
 * the clock. In both, the loop has to end before the platform, because its render hook refers to
 * it.
 */
#include "app/GameLoop.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AutomatonScene.h"
#include "app/BootScene.h"
#include "app/DemoScene.h"
#include "app/GameplayScene.h"
#include "app/SandboxScene.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameProfile.h"
#include "engine/graphics/Png.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "sdk/local/AdNetwork.h"
#include "sdk/local/LocalAdLayer.h"

namespace Tessark::App {
using namespace Engine;

// Accepts "540x960" with either case of x and sides from 16 to 8192; anything else gives no value.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth field exists to catch leftovers: "540x960" fills three fields, "540x960p" fills
    // four and "540" one, so only exactly three passes.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return std::nullopt;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return std::nullopt;
    return std::make_pair(w, h);
}

// One event per line: a frame number, a verb and its arguments. The first bad line ends the parse
// with its number in the message. Events keep their order in the text, and frames need not ascend,
// because the headless run picks them out by number.
std::expected<std::vector<ScriptEvent>, std::string> ParseScript(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cuts from the first # wherever it stands, so the words of a text event cannot contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        if (!(words >> frameText)) continue;  // blank or comment
        auto bad = [&](const std::string& why) {
            return std::unexpected("script line " + std::to_string(number) + ": " + why);
        };
        ScriptEvent e;
        try {
            // stoi stops quietly at the first character it cannot use: "12a" would pass as 12.
            // Comparing the used length with the word's length rejects that; words that are no
            // number at all, or too large, throw and end in the catch.
            size_t used = 0;
            e.frame = std::stoi(frameText, &used);
            if (used != frameText.size() || e.frame < 0) return bad("frame must be a whole number >= 0");
        } catch (...) {
            return bad("frame must be a whole number >= 0");
        }
        if (!(words >> verb)) return bad("missing event");
        if (verb == "down" || verb == "rdown" || verb == "move") {
            e.kind = verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Down;
            e.button = verb == "rdown" ? 1 : 0;
            if (!(words >> e.x >> e.y)) return bad(verb + " needs X Y");
        } else if (verb == "up") {
            e.kind = ScriptEvent::Kind::Up;
        } else if (verb == "key") {
            e.kind = ScriptEvent::Kind::Key;
            if (!(words >> e.text) || KeyFromName(e.text) == KeyCode::None) return bad("unknown key");
        } else if (verb == "tilt") {
            e.kind = ScriptEvent::Kind::Tilt;
            if (!(words >> e.x)) return bad("tilt needs DEGREES");
        } else if (verb == "text") {
            e.kind = ScriptEvent::Kind::Text;
            // Takes the rest of the line so that spaces between the words survive; the ends are
            // trimmed below. The stream is then used up, so the check for leftover words finds
            // nothing.
            std::getline(words, e.text);
            const size_t first = e.text.find_first_not_of(" \t");
            const size_t last = e.text.find_last_not_of(" \t\r");
            if (first == std::string::npos) return bad("text needs WORDS");
            e.text = e.text.substr(first, last - first + 1);
        } else if (verb == "screenshot") {
            e.kind = ScriptEvent::Kind::Screenshot;
            if (!(words >> e.text)) return bad("screenshot needs FILE");
        } else {
            return bad("unknown event \"" + verb + "\"");
        }
        std::string rest;
        // Each verb has taken its own arguments by now, so any further word is a mistake in the
        // script.
        if (words >> rest) return bad("unexpected \"" + rest + "\"");
        events.push_back(std::move(e));
    }
    return events;
}

namespace {

// Far more than any hand-written or generated script needs.
constexpr uintmax_t MaxScriptBytes = 64u << 20;

// Failures are logged and returned rather than thrown, so the caller decides whether they count
// against the run.
bool SaveScreenshot(Sdl::SdlPlatform& platform, const std::string& file) {
    auto img = platform.ReadPixels();
    if (!img) {
        Log::Error("Screenshot failed: " + img.error());
        return false;
    }
    auto written = WritePngFile(file, *img);
    if (!written) {
        Log::Error("Screenshot not written: " + written.error());
        return false;
    }
    Log::Info("Screenshot written to " + file);
    return true;
}

}  // namespace

// Called twice for one run: by the command line callback, to refuse a bad file early, and by
// Configure, to apply it. An array or a bare value is refused even when it is valid JSON.
std::expected<nlohmann::json, std::string> ReadAdNetworkSettings(const std::string& file) {
    auto text = ReadWholeFile(file);
    if (!text) return std::unexpected(text.error());
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.is_object()) return std::unexpected(file + ": not a JSON object");
        return j;
    } catch (const std::exception& e) {
        return std::unexpected(file + ": " + e.what());
    }
}

namespace {

// Sets up state shared by the whole process, so it has to run before a loop or scene exists. Input
// and the event system are reset because one process may create several sessions, and nothing held
// in the last may leak into the next.
void Configure(const PlayOptions& o) {
    // The folder is chosen before the default store is reset, so that the store does not come back
    // on the old one.
    if (!o.dataDir.empty()) DataFolder::SetOverride(o.dataDir);
    SaveFileStore::ResetDefault();
    Resources::SetRoot(TESSARK_CONTENT_DIR);
    Jobs::JobSystem::SetDefaultThreadCount(o.threads);
    // Without a seed the clock supplies one, so two runs differ unless --seed is given.
    Random::InitState(o.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    Input::Reset();
    UI::EventSystem::Reset();
    if (!o.adNetworks.empty()) {
        // Unusable settings are logged and the run goes on without them.
        if (auto settings = ReadAdNetworkSettings(o.adNetworks)) CorvaneSDK::Local::AdNetwork::UseSettings(*settings);
        else Log::Error("Ad network settings not used: " + settings.error());
    }
}

// Attaches the frame hooks, registers the scenes and loads the one asked for. It prints the reason
// itself before returning false, so callers have only to stop. The platform is captured by
// reference and must outlive the loop.
bool Wire(FrameLoop& loop, Sdl::SdlPlatform& platform, const PlayOptions& o) {
    loop.AddHook(FrameHook::Input, [] { UI::EventSystem::Process(); });
    loop.AddHook(FrameHook::Layout, [] { UI::RunLayout(); });
    // One list for the whole run: rebuilt every frame in the storage of the last.
    auto list = std::make_shared<UI::DrawList>();
    loop.AddHook(FrameHook::Render, [&platform, list] {
        FrameProfile::Scope draw(FramePart::Draw);
        UI::BuildDrawList(*list, Color::Black());
        platform.Render(*list);
    });
    loop.scenes().Register(DemoSceneName, BuildDemoScene);
    // Checked for every scene choice, because the sandbox scene below is registered in each case.
    auto element = ParseElementName(o.element);
    if (!element) {
        std::fprintf(stderr, "tessark: %s\n", element.error().c_str());
        return false;
    }
    if (auto sandbox = RegisterSandboxScene(loop.scenes(), TESSARK_CONTENT_DIR, *element); !sandbox) {
        std::fprintf(stderr, "tessark: %s\n", sandbox.error().c_str());
        return false;
    }
    if (o.scene == "automaton") {
        RegisterAutomatonScene(loop.scenes());
        loop.scenes().LoadScene(AutomatonSceneName);
        return true;
    }
    // The sandbox has no boot scene to create the ad layer, so the layer is added here, and only
    // once the scene has been loaded and is active.
    if (o.scene == "sandbox") {
        loop.scenes().LoadScene(SandboxSceneName);
        // Ads, analytics and consent behind their local stand-ins; in a headless run nobody
        // taps close, so full-screen ads close themselves when watched.
        if (Scene* scene = loop.scenes().GetActiveScene())
            CorvaneSDK::Local::CreateLocalAdLayer(*scene, {.closeFullScreenAdsWhenCountdownEnds = o.headless});
        return true;
    }
    // Registered before the boot scene is loaded, since the boot sequence goes on to the gameplay
    // scene.
    if (auto gameplay = RegisterGameplayScene(loop.scenes(), TESSARK_CONTENT_DIR); !gameplay) {
        std::fprintf(stderr, "tessark: %s\n", gameplay.error().c_str());
        return false;
    }
    RegisterBootScene(loop.scenes(), {.headless = o.headless});
    loop.scenes().LoadScene(BootSceneName);
    return true;
}

}  // namespace

// The loop is declared after the platform, so member destruction also ends it first.
struct HeadlessSession::State {
    PlayOptions options;
    std::unique_ptr<Sdl::SdlPlatform> platform;
    std::unique_ptr<FrameLoop> loop;
    // Keys pressed by the last frame's events; the next frame releases them.
    std::vector<KeyCode> heldKeys;
    std::vector<ScriptEvent> queued;  // taps: events of later frames
};

HeadlessSession::HeadlessSession() : _state(std::make_unique<State>()) {}

// Quits the loop while the platform still exists, then destroys it. Creation can fail before there
// is a loop, hence the check.
HeadlessSession::~HeadlessSession() {
    if (_state->loop) _state->loop->Quit();
    _state->loop.reset();
    AudioMixer::StopAll();
}

FrameLoop& HeadlessSession::loop() { return *_state->loop; }

Sdl::SdlPlatform& HeadlessSession::platform() { return *_state->platform; }

// Queues a press for the next frame to run and a release for the one after, so a tap needs two
// calls of Frame to complete. At frame 10 the press comes in 10 and the release in 11. Coordinates
// count from the top left, as in scripts.
void HeadlessSession::Tap(float x, float y) {
    ScriptEvent down;
    down.kind = ScriptEvent::Kind::Down;
    down.frame = _frame;
    down.x = x;
    down.y = y;
    _state->queued.push_back(down);
    ScriptEvent up;
    up.kind = ScriptEvent::Kind::Up;
    up.frame = _frame + 1;
    _state->queued.push_back(up);
}

// The session exists from the start and takes over each part as it is made, so an error return
// cleans up whatever was built so far.
std::expected<std::unique_ptr<HeadlessSession>, std::string> HeadlessSession::Create(const PlayOptions& o) {
    Configure(o);
    std::unique_ptr<HeadlessSession> session(new HeadlessSession());
    State& st = *session->_state;
    st.options = o;
    Sdl::SdlPlatform::Options po;
    po.width = o.width;
    po.height = o.height;
    po.headless = true;
    po.presentEveryFrame = o.drawEveryFrame;
    auto platform = Sdl::SdlPlatform::Create(po);
    if (!platform) return std::unexpected(platform.error());
    st.platform = std::move(*platform);
    // Muted because nobody listens to a headless run; the mixer is still advanced every frame.
    AudioMixer::SetMuted(true);
    st.loop = std::make_unique<FrameLoop>();
    if (!Wire(*st.loop, *st.platform, o)) return std::unexpected("the scenes could not be set up");
    return session;
}

// Runs one frame: releases last frame's keys, applies the given events and then the queued taps,
// steps the loop and takes the requested screenshots. Returns false if one of those failed; the
// frame itself has still run.
bool HeadlessSession::Frame(const std::vector<ScriptEvent>& events) {
    State& st = *_state;
    // A fixed step, so game time does not depend on how fast the machine is.
    const float dt = 1.f / 60;
    // Comes before any event, so that what follows counts as this frame's input.
    Input::BeginFrame();
    for (KeyCode k : st.heldKeys) Input::KeyUp(k);
    st.heldKeys.clear();
    std::vector<std::string> shots;
    auto apply = [&](const ScriptEvent& e) {
        // Scripts measure y from the top, the engine from the bottom: at height 960, y = 100
        // becomes 860.
        Vector2 p{e.x, static_cast<float>(st.options.height) - e.y};
        switch (e.kind) {
            case ScriptEvent::Kind::Down: Input::PointerDown(p, e.button); break;
            case ScriptEvent::Kind::Move: Input::SetPointerPosition(p); break;
            // Releases at the current pointer position, so an up event needs no coordinates and a
            // drag ends where its last move went.
            case ScriptEvent::Kind::Up: Input::PointerUp(Input::mousePosition()); break;
            case ScriptEvent::Kind::Key:
                Input::KeyDown(KeyFromName(e.text));
                st.heldKeys.push_back(KeyFromName(e.text));
                break;
            case ScriptEvent::Kind::Tilt: Input::SetTiltDegrees(e.x); break;
            case ScriptEvent::Kind::Text: Input::AddText(e.text); break;
            case ScriptEvent::Kind::Screenshot: shots.push_back(e.text); break;
        }
    };
    for (const auto& e : events) apply(e);
    for (const auto& e : st.queued)
        if (e.frame == _frame) apply(e);
    // Drops the events just applied along with any from earlier frames, so the queue does not
    // grow.
    std::erase_if(st.queued, [this](const ScriptEvent& e) { return e.frame <= _frame; });
    // Throws away times gathered since the last frame, such as those of reading pixels, so the
    // report covers the step alone. The scope below has its own block because it must close before
    // the second Take.
    FrameProfile::Take();
    {
        FrameProfile::Scope update(FramePart::UIUpdate);
        st.loop->Step(dt);
    }
    _lastFrame = FrameProfile::Take();
    AudioMixer::Advance(dt);
    ++_frame;
    bool ok = true;
    // The call stands before the && so that every shot is tried even after one has failed.
    for (auto& s : shots) ok = SaveScreenshot(*st.platform, s) && ok;
    return ok;
}

std::expected<PngImage, std::string> HeadlessSession::ReadPixels() { return _state->platform->ReadPixels(); }

namespace {
// SIGTERM or SIGINT asks the headless run to stop after its frame; it then quits as at the
// end of its frames (a running save commits first).
volatile std::sig_atomic_t g_stopRequested = 0;
// A signal handler may do little more than set such a flag; the frame loop polls it before each
// frame.
extern "C" void OnStopSignal(int) { g_stopRequested = 1; }

// Returns 2 for a script that cannot be used, 1 if the session or a screenshot failed and 0
// otherwise. The script is read and parsed first, so a mistake in it is reported before a platform
// is created.
int RunHeadless(const PlayOptions& o) {
    std::vector<ScriptEvent> script;
    if (!o.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(o.script, ec)) {
            std::fprintf(stderr, "tessark: --script %s is not a file\n", o.script.c_str());
            return 2;
        }
        auto text = ReadWholeFile(o.script, MaxScriptBytes);
        if (!text) {
            std::fprintf(stderr, "tessark: %s\n", text.error().c_str());
            return 2;
        }
        auto parsed = ParseScript(*text);
        if (!parsed) {
            std::fprintf(stderr, "tessark: %s: %s\n", o.script.c_str(), parsed.error().c_str());
            return 2;
        }
        script = std::move(*parsed);
    }
    int failures = 0;
    std::vector<FramePartTimes> times;
    // Cleared before the handlers go in; the other way round, a signal arriving in between would
    // be lost.
    g_stopRequested = 0;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    struct sigaction oldTerm {}, oldInt {};
    sigaction(SIGTERM, &stop, &oldTerm);
    sigaction(SIGINT, &stop, &oldInt);
    {
        // Lives in an inner block so that its destructor quits the loop while the stop handlers
        // are still installed. A second signal during that time sets the flag again instead of
        // killing the process halfway through.
        auto session = HeadlessSession::Create(o);
        if (!session) {
            std::fprintf(stderr, "tessark: %s\n", session.error().c_str());
            // This early return has to put the old handlers back itself.
            sigaction(SIGTERM, &oldTerm, nullptr);
            sigaction(SIGINT, &oldInt, nullptr);
            return 1;
        }
        // Events numbered at or past the frame count are not reached.
        for (int frame = 0; frame < o.frames && !g_stopRequested; ++frame) {
            std::vector<ScriptEvent> now;
            for (const auto& e : script)
                if (e.frame == frame) now.push_back(e);
            failures += !(*session)->Frame(now);
            if (o.frameReport) times.push_back((*session)->lastFrame());
        }
        if (g_stopRequested) Log::Info("Headless run: stop requested; quitting");
        // Shows the last frame that ran, also after a stop request.
        if (!o.screenshot.empty()) {
            auto img = (*session)->ReadPixels();
            std::expected<void, std::string> written;
            if (img) written = WritePngFile(o.screenshot, *img);
            else written = std::unexpected("the frame cannot be read: " + img.error());
            if (!written) {
                Log::Error("Screenshot not written: " + written.error());
                ++failures;
            } else {
                Log::Info("Screenshot written to " + o.screenshot);
            }
        }
    }
    if (o.frameReport) std::fputs(FormatFrameReport(times).c_str(), stdout);
    sigaction(SIGTERM, &oldTerm, nullptr);
    sigaction(SIGINT, &oldInt, nullptr);
    return failures ? 1 : 0;
}

// Keeps the platform before the loop so that the loop is destroyed first. A frame count of 0 or
// less runs until the window closes or the game asks to quit.
int RunWindow(const PlayOptions& o) {
    Sdl::SdlPlatform::Options po;
    po.width = o.width;
    po.height = o.height;
    auto platform = Sdl::SdlPlatform::Create(po);
    if (!platform) {
        std::fprintf(stderr, "tessark: %s\n", platform.error().c_str());
        return 1;
    }
    FrameLoop loop;
    (*platform)->onPause = [&loop](bool paused) { loop.SetPaused(paused); };
    if (!Wire(loop, **platform, o)) return 1;
    Time::SetTargetFrameRate(60);
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    for (int frame = 0; o.frames <= 0 || frame < o.frames; ++frame) {
        // Clears the last frame's presses before PumpEvents gathers new ones; in the other order
        // fresh input would be wiped before the game saw it.
        Input::BeginFrame();
        if (!(*platform)->PumpEvents() || loop.QuitRequested()) break;
        // Arrow keys stand in for tilting the device when there is no sensor.
        if (!(*platform)->HasAccelerometer()) Input::ApplyArrowKeyTilt(Time::unscaledDeltaTime());
        {
            FrameProfile::Scope update(FramePart::UIUpdate);
            loop.Tick();
        }
        // The window run prints no report, so each frame's times are dropped here instead of
        // piling up.
        FrameProfile::Take();
        int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
        // Advances a deadline rather than sleeping a fixed time, so the work of the frame is
        // counted in: at 60 a second the next one is due 16666 microseconds after the last,
        // however long this one took.
        next += std::chrono::microseconds(1000000 / fps);
        auto now = clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;  // running late: do not try to catch up
    }
    // Taken before Quit, while the last frame can still be read. A failure is logged but leaves
    // the exit code at 0.
    if (!o.screenshot.empty()) SaveScreenshot(**platform, o.screenshot);
    loop.Quit();
    AudioMixer::StopAll();
    return 0;
}
}  // namespace

// Prints one row per part and one for the whole frame. Each row sorts its own values, so the
// columns of different rows need not come from the same frame. With no frames the figures are
// zero.
std::string FormatFrameReport(std::span<const FramePartTimes> frames) {
    auto row = [&](const char* name, auto value) {
        std::vector<double> ms;
        ms.reserve(frames.size());
        // The times are kept in seconds; the table is in milliseconds.
        for (const auto& f : frames) ms.push_back(value(f) * 1000);
        std::sort(ms.begin(), ms.end());
        double median = 0, p95 = 0, worst = 0;
        if (!ms.empty()) {
            size_t n = ms.size();
            // For an even count the two middle values are averaged: 1, 2, 3, 10 gives 2.5. For the
            // percentile, 30 frames give a rank of 28.5 rounded up to 29, which is index 28; with
            // 10 frames it is simply the worst.
            median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
            // Nearest rank: the smallest time that at least 95 % of the frames do not exceed.
            p95 = ms[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
            worst = ms.back();
        }
        char line[128];
        std::snprintf(line, sizeof line, "%-16s %10.3f %10.3f %10.3f\n", name, median, p95, worst);
        return std::string(line);
    };
    std::string out = "frame report: " + std::to_string(frames.size()) + " frames, milliseconds\n";
    char head[128];
    std::snprintf(head, sizeof head, "%-16s %10s %10s %10s\n", "part", "median", "p95", "worst");
    out += head;
    for (int p = 0; p < framePartCount; ++p)
        out += row(FrameProfile::PartName(static_cast<FramePart>(p)), [p](const FramePartTimes& f) { return f[p]; });
    // Sums the parts within each frame before sorting, so this median need not equal the sum of
    // the medians above.
    out += row("whole frame", [](const FramePartTimes& f) {
        double sum = 0;
        for (double v : f) sum += v;
        return sum;
    });
    return out;
}

// Checks the data folder before any setting is applied. An unusable folder returns 2, the code
// also used for a bad script.
int RunGame(const PlayOptions& o) {
    if (!o.dataDir.empty()) {
        std::error_code ec;
        const std::filesystem::path dir(o.dataDir);
        // Tested separately to give a clearer message when the path names a file.
        if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec)) {
            std::fprintf(stderr, "tessark: --data-dir %s is not a folder\n", o.dataDir.c_str());
            return 2;
        }
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "tessark: --data-dir %s cannot be created: %s\n", o.dataDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    // The session calls Configure itself, so it is called here for the window run alone and
    // happens once either way.
    if (o.headless) return RunHeadless(o);
    Configure(o);
    return RunWindow(o);
}

void AddPlayOptions(CLI::App& app) {
    auto options = std::make_shared<PlayOptions>();
    auto size = std::make_shared<std::string>();
    // Kept apart from the options because their seed is optional; the parser needs a plain number
    // to write to.
    auto seed = std::make_shared<uint64_t>(0);
    app.add_flag("--headless", options->headless, "Run without a window, drawing offscreen");
    app.add_option("--frames", options->frames, "Frames to run (headless: required)")->check(CLI::NonNegativeNumber);
    auto* seedOpt = app.add_option("--seed", *seed, "Seed of the engine's random source");
    app.add_option("--size", *size, "Screen size WxH (default 540x960)");
    app.add_option("--script", options->script, "Input script for the headless run");
    app.add_option("--screenshot", options->screenshot, "Write the last frame as PNG");
    app.add_option("--data-dir", options->dataDir, "Folder for saves and stores");
    app.add_option("--threads", options->threads, "Worker threads (0: none, default: all)");
    app.add_option("--element", options->element, "Material the bare sandbox paints, by name (default Sand)");
    app.add_flag("--frame-report", options->frameReport,
                 "Headless: print the frame time (median, 95th percentile, worst) of each part");
    app.add_option("--scene", options->scene,
                   "game (default): boot into the full game; sandbox: the bare sandbox; automaton: the object automaton")
        ->check(CLI::IsMember({"game", "sandbox", "automaton"}));
    app.add_option("--ad-networks", options->adNetworks,
                   "Local ad network settings (JSON as content/config/local_ad_networks.json)");
    // Runs once parsing is complete. Checks that involve several options at once are made here,
    // before anything starts, so the user gets a usage error and not a half-started game.
    app.callback([&app, options, size, seed, seedOpt] {
        // The program's own callback also fires when a sub-command was given, and that command has
        // its own work to do.
        if (!app.get_subcommands().empty()) return;
        PlayOptions o = *options;
        // Counting the option tells "--seed 0", a real seed, from no seed at all.
        if (seedOpt->count()) o.seed = *seed;
        if (!size->empty()) {
            auto wh = ParseSize(*size);
            if (!wh) throw CLI::ValidationError("--size", "expected WxH, for example 540x960");
            o.width = wh->first;
            o.height = wh->second;
        }
        if (!ParseElementName(o.element)) throw CLI::ValidationError("--element", ParseElementName(o.element).error());
        // A headless run has no window to close, so without a frame count it would only end on a
        // signal.
        if (o.headless && o.frames <= 0) throw CLI::ValidationError("--frames", "a headless run needs --frames N");
        if (!o.headless && !o.script.empty()) throw CLI::ValidationError("--script", "scripts drive headless runs only");
        if (!o.adNetworks.empty())
            if (auto settings = ReadAdNetworkSettings(o.adNetworks); !settings)
                throw CLI::ValidationError("--ad-networks", settings.error());
        int code = RunGame(o);
        if (code != 0) throw CLI::RuntimeError(code);
    });
}

}  // namespace Tessark::App
