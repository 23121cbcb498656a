#pragma once
// Levels played as a player plays them: the shipped level on the running world, the moves
// fed through the engine's input as pointer presses, drags and releases on screen (the
// world's own brush step paints them: only into empty cells, a black hole replacing, the
// eraser clearing), palette picks only among the items the level offers, the eraser and
// pause buttons only while the level leaves them unlocked, and the win and lose tests
// polled as the game flow polls them: at the first frame, then whenever more than a second
// of game time has passed, the lose test first.
//
// A case is a row (level, seed, moves, expected result, deadline in seconds of game time).
// TESSARK_LEVEL_SEEDS=n plays every case with n seeds instead of the row's own (the
// longer run, see README); TESSARK_LEVEL_TRACE=1 prints the level's counts at each poll.
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "puzzles/GoalWidgets.h"

namespace LevelTest {

using int2 = Simulator::int2;

enum class Outcome { Open, Won, Lost };
inline const char* Name(Outcome o) { return o == Outcome::Won ? "won" : o == Outcome::Lost ? "lost" : "open"; }

struct Move {
    enum class Kind { Pick, Stroke, Tap, TapOverLeft, Eraser, PauseButton, Wait, Brush };
    Kind kind = Kind::Wait;
    M material = M::Empty;
    M spout = M::Empty;             // Pick of a spout item: the material it emits
    std::vector<int2> path;         // level cells: a stroke's corners, a tap's cell
    int size = -1;                  // Brush: one of the HUD's sizes 6, 4, 3, 2, 1, 0
    float seconds = 0;              // Wait; Tap and Stroke: how long the finger rests at the end
    float speed = 2;                // Stroke: cells per frame
};

// Picks a palette item: a material, or a spout item by the material it emits.
inline Move Pick(M id) { return {Move::Kind::Pick, id}; }
inline Move PickSpout(M emitted) { return {Move::Kind::Pick, M::Spout, emitted}; }
// A finger pressed at the first corner, dragged through the others, lifted at the last.
inline Move Stroke(std::initializer_list<int2> corners, float holdSeconds = 0, float cellsPerFrame = 2) {
    Move m{Move::Kind::Stroke};
    m.path = corners;
    m.seconds = holdSeconds;
    m.speed = cellsPerFrame;
    return m;
}
// A press and release on one cell (held for a while when seconds > 0).
inline Move Tap(int2 cell, float holdSeconds = 0) {
    Move m{Move::Kind::Tap};
    m.path = {cell};
    m.seconds = holdSeconds;
    return m;
}
// A tap some cells over the highest cell of a material still standing, as a player aims
// at what is left; no tap when none is left.
inline Move TapOverLeft(M id, int above) {
    Move m{Move::Kind::TapOverLeft, id};
    m.size = above;
    return m;
}
inline Move EraserButton() { return {Move::Kind::Eraser}; }
inline Move PauseButton() { return {Move::Kind::PauseButton}; }
inline Move Wait(float seconds) {
    Move m{Move::Kind::Wait};
    m.seconds = seconds;
    return m;
}
inline Move Brush(int size) {
    Move m{Move::Kind::Brush};
    m.size = size;
    return m;
}

struct PlayCase {
    int level;
    std::string name;  // what the player does, a test-name word ("TinderTrail")
    std::vector<Move> moves;
    Outcome expected;
    float deadline;    // seconds of game time from the level's start
    std::vector<uint32_t> seeds{1, 2};
    // Materials whose cells the trace and a failure report count over the whole world.
    std::vector<M> watch{};
};

// The do-nothing control: not won (nor, unless said, lost) in 60 s. One seed keeps CTest's
// machine time modest; TESSARK_LEVEL_SEEDS plays more.
inline PlayCase Idle(int level, Outcome expected = Outcome::Open) {
    return {level, "Idle", {}, expected, 60, {3}};
}

struct PlayRun {
    PlayCase c;
    uint32_t seed;
};

inline std::vector<PlayRun> Runs(const std::vector<PlayCase>& cases) {
    int extra = 0;
    if (const char* n = std::getenv("TESSARK_LEVEL_SEEDS")) extra = std::atoi(n);
    std::vector<PlayRun> runs;
    for (const auto& c : cases) {
        if (extra > 0)
            for (int s = 1; s <= extra; ++s) runs.push_back({c, static_cast<uint32_t>(s)});
        else
            for (uint32_t s : c.seeds) runs.push_back({c, s});
    }
    return runs;
}

inline void PrintTo(const PlayRun& r, std::ostream* os) {
    *os << "level " << r.c.level << " " << r.c.name << " seed " << r.seed;
}

inline std::string RunName(const ::testing::TestParamInfo<PlayRun>& info) {
    return "Level" + std::to_string(info.param.c.level) + "_" + info.param.c.name + "_Seed" +
           std::to_string(info.param.seed);
}

struct LevelPlay : LevelFixture, ::testing::WithParamInterface<PlayRun> {
    static constexpr float Dt = 1.f / 60;
    static constexpr int ScreenScale = 3;  // screen pixels per cell
    Brushes::ShapeFactory shapes;
    HiddenWorldPalette worldPalette;
    Engine::Jobs::JobSystem serial{0};
    LevelController* level = nullptr;
    Outcome outcome = Outcome::Open;
    float played = 0;                // game time since the level started
    float lastPoll = -1e9f;
    float endedAt = -1;
    std::ostringstream trace;
    bool tracing = std::getenv("TESSARK_LEVEL_TRACE") != nullptr;
    // The goal's state in a few words: the widgets' counts and the watched materials.
    std::string Status() {
        std::ostringstream o;
        if (level)
            for (auto* w : level->gameObject().GetComponentsInChildren<Puzzles::ElementRequireArea>(true))
                o << "widget " << w->TotalElement() << "/" << w->_requireAmount << " ";
        for (M id : GetParam().c.watch) {
            int n = 0, x0 = PixelWorld::width, y0 = PixelWorld::height, x1 = -1, y1 = -1;
            for (int y = 0; y < PixelWorld::height; ++y)
                for (int x = 0; x < PixelWorld::width; ++x)
                    if (Cell(x, y).hasValue && Cell(x, y).materialId == static_cast<int>(id)) {
                        ++n;
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            o << Simulator::ToString(id) << " " << n;
            if (n) o << " [" << x0 << ".." << x1 << "," << y0 << ".." << y1 << "]";
            o << " ";
        }
        return o.str();
    }

    void SetUp() override {
        LevelFixture::SetUp();
        // A screen three pixels a cell wide, so that every cell has a pixel of its own.
        Engine::Screen::Set(PixelWorld::width * ScreenScale, 1024);
        shapes.LoadPictures(TESSARK_CONTENT_DIR);
        shapes.Construct();
        worldPalette.mode = GameMode::Puzzle;
        worldHud.brushSize = 3;  // the HUD's starting size
        worldHud.brushIntensity = 1.0f;
        world->Construct({nullptr, nullptr, &worldHud, nullptr, nullptr, &worldPalette, &shapes});
        // One thread: the same steps for less machine time; many cases run side by side.
        world->SetJobSystem(&serial);
        palette->world = world;
        palette->erase.button()->onClick.AddListener([this] { world->OnEraseButtonClick(); });
        hud->pause.button()->onClick.AddListener([this] { world->SetPaused(!world->IsPaused()); });
    }

    // The screen pixel in the middle of a cell; it must map back onto the cell.
    Engine::Vector2 ScreenOf(int2 cell) {
        const float b = worldHud.GetBottomGroupHeightSP(), s = worldHud.GetSafeHeightSP();
        Engine::Vector2 p{(static_cast<float>(cell.x) + 0.5f) / PixelWorld::width * Engine::Screen::width(),
                          b + (static_cast<float>(cell.y) + 0.5f) / PixelWorld::height * (s - b)};
        const int2 back = world->ScreenPointToPixelWorld(p);
        EXPECT_TRUE(back.x == cell.x && back.y == cell.y) << "cell " << cell.x << "," << cell.y;
        return p;
    }

    // One frame of the game: input, the world's brush step and simulation step, the
    // widgets' counts, then the flow's poll.
    void GameFrame() {
        Frame(Dt);
        if (outcome != Outcome::Open) return;
        played += Dt;
        if (played - lastPoll <= 1.0f) return;
        lastPoll = played;
        if (level->CheckLoseCondition())
            outcome = Outcome::Lost;
        else if (level->CheckWinCondition(Buffer()))
            outcome = Outcome::Won;
        if (outcome != Outcome::Open) endedAt = played;
        if (tracing || outcome != Outcome::Open)
            trace << "  t=" << played << " " << Status() << " " << Name(outcome) << "\n";
    }
    void GameFrames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += Dt) GameFrame();
    }

    bool IsOffered(const Move& m) const {
        if (palette->offeredItems.empty()) return false;
        for (const auto& [id, spout] : palette->offeredItems.back())
            if (id == static_cast<int>(m.material) && (m.material != M::Spout || spout == static_cast<int>(m.spout)))
                return true;
        return false;
    }

    void Play(const Move& m) {
        using K = Move::Kind;
        switch (m.kind) {
            case K::Pick:
                ASSERT_TRUE(IsOffered(m)) << "the palette does not offer " << static_cast<int>(m.material) << "/"
                                          << static_cast<int>(m.spout);
                palette->SetCreateMaterial(m.material, m.spout);
                break;
            case K::Eraser:
                ASSERT_TRUE(palette->erase.button()->SimulateClick()) << "the eraser is locked";
                break;
            case K::PauseButton:
                ASSERT_TRUE(hud->pause.button()->SimulateClick()) << "the pause button is locked";
                break;
            case K::Brush:
                ASSERT_TRUE(m.size == 6 || m.size == 4 || m.size == 3 || m.size == 2 || m.size == 1 || m.size == 0);
                worldHud.brushSize = m.size;
                break;
            case K::Wait: GameFrames(m.seconds); break;
            case K::TapOverLeft: {
                std::optional<int2> top;
                for (int y = PixelWorld::height - 1; y >= 0 && !top; --y)
                    for (int x = 0; x < PixelWorld::width && !top; ++x)
                        if (Cell(x, y).hasValue && Cell(x, y).materialId == static_cast<int>(m.material)) top = int2{x, y};
                if (!top) break;
                Move tap = Tap({top->x, std::min(top->y + m.size, PixelWorld::height - 1)});
                Play(tap);
                break;
            }
            case K::Tap:
            case K::Stroke: {
                ASSERT_FALSE(m.path.empty());
                Engine::Input::PointerDown(ScreenOf(m.path.front()));
                GameFrame();
                int2 at = m.path.front();
                for (size_t k = 1; k < m.path.size(); ++k) {
                    const int2 to = m.path[k];
                    const float dx = static_cast<float>(to.x - at.x), dy = static_cast<float>(to.y - at.y);
                    const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::abs(dx), std::abs(dy)) / m.speed)));
                    for (int i = 1; i <= steps; ++i) {
                        const int2 c{at.x + static_cast<int>(std::lround(dx * i / steps)),
                                     at.y + static_cast<int>(std::lround(dy * i / steps))};
                        Engine::Input::SetPointerPosition(ScreenOf(c));
                        GameFrame();
                    }
                    at = to;
                }
                GameFrames(m.seconds);
                Engine::Input::PointerUp(ScreenOf(at));
                GameFrame();
                break;
            }
        }
    }

    // Plays the row: the level from its shipped template, the moves, then the world runs
    // on to the deadline or the end of the level.
    void PlayRow() {
        const PlayRun& run = GetParam();
        Engine::Random::InitState(run.seed);
        world->SetPaused(false);  // the flow unpauses the world before it loads a level
        level = Start(run.c.level);
        ASSERT_NE(level, nullptr);
        for (const Move& m : run.c.moves) {
            if (outcome != Outcome::Open) break;
            Play(m);
            if (::testing::Test::HasFatalFailure()) return;
        }
        while (outcome == Outcome::Open && played < run.c.deadline) GameFrame();
        if (tracing) std::cout << trace.str();
        EXPECT_EQ(Name(outcome), std::string(Name(run.c.expected)))
            << "level " << run.c.level << " " << run.c.name << " seed " << run.seed << " by " << run.c.deadline
            << " s (ended at " << endedAt << " s)\n"
            << trace.str() << "  now " << Status();
    }
};

}  // namespace LevelTest
