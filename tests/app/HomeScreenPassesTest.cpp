// The home screen reached as a player reaches it, its intro world running behind it: frame
// after frame the intro world's cells and the drawn screen are the same whether the intro
// world's colour pass writes straight into its textures and only changed pictures are
// applied, or the reference colour job fills the world's own arrays and every picture is
// copied into its texture; and the same whether each frame's step runs in place at the start
// of the frame or was started at the end of the frame before, to run while that frame was
// updated and drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/HeadlessScreens.h"
#include "engine/core/FrameLoop.h"
#include "sim/FakePixelWorld.h"
#include "world/FakePixelWorld.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

uint64_t Hash(std::span<const unsigned char> bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// A 270 x 480 game with its own data folder.
App::PlayOptions SmallScreen(uint32_t seed, int threads, const char* folder) {
    App::PlayOptions o;
    o.seed = seed;
    o.threads = threads;
    o.width = 270;
    o.height = 480;
    o.dataDir = (fs::temp_directory_path() / (folder + std::to_string(::getpid()))).string();
    return o;
}

struct HomeFrames {
    std::vector<uint64_t> cells, pictures;
    int steps = 0;
};

// Reaching the home screen with every step run in place, then `frames` frames with the steps
// started ahead or run in place.
HomeFrames RunHomeAhead(bool ahead, int threads, int frames) {
    const bool was = Tessark::FakePixelWorld::referenceTicks;
    Tessark::FakePixelWorld::referenceTicks = true;
    HomeFrames out;
    const App::PlayOptions o = SmallScreen(5, threads, "tessark_home_ahead_");
    {
        auto session = App::OpenGameScreen(App::GameScreen::Home, o);
        EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
        auto* intro = session ? (*session)->loop().scenes().FindObjectOfType<Tessark::FakePixelWorld>(true) : nullptr;
        EXPECT_NE(intro, nullptr);
        Tessark::FakePixelWorld::referenceTicks = !ahead;
        const int start = intro ? intro->Simulation().FrameCount() : 0;
        for (int i = 0; i < frames && intro; ++i) {
            (*session)->Frame();
            if (ahead) EXPECT_TRUE(intro->Simulation().TickStarted());
            auto picture = (*session)->ReadPixels();
            EXPECT_TRUE(picture.has_value());
            if (picture) out.pictures.push_back(Hash(picture->rgba));
            // Reading the cells waits for a step that runs; the waiting changes nothing.
            auto cells = std::as_const(intro->Simulation()).PixelBuffer();
            out.cells.push_back(Hash({reinterpret_cast<const unsigned char*>(cells.data()), cells.size_bytes()}));
        }
        if (intro) out.steps = intro->Simulation().FrameCount() - start;
        if (session) session->reset();
    }
    fs::remove_all(o.dataDir);
    Tessark::FakePixelWorld::referenceTicks = was;
    return out;
}

HomeFrames RunHome(bool reference, int threads, int frames) {
    const bool was = Simulator::FakePixelWorld::referenceColourPass;
    Simulator::FakePixelWorld::referenceColourPass = reference;
    HomeFrames out;
    {
        const App::PlayOptions o = SmallScreen(3, threads, "tessark_home_passes_");
        auto session = App::OpenGameScreen(App::GameScreen::Home, o);
        EXPECT_TRUE(session.has_value()) << (session ? "" : session.error());
        if (session) {
            auto* intro = (*session)->loop().scenes().FindObjectOfType<Tessark::FakePixelWorld>(true);
            EXPECT_NE(intro, nullptr);
            const int start = intro ? intro->Simulation().FrameCount() : 0;
            for (int i = 0; i < frames && intro; ++i) {
                (*session)->Frame();
                auto cells = std::as_const(intro->Simulation()).PixelBuffer();
                out.cells.push_back(
                    Hash({reinterpret_cast<const unsigned char*>(cells.data()), cells.size_bytes()}));
                auto picture = (*session)->ReadPixels();
                EXPECT_TRUE(picture.has_value());
                if (picture) out.pictures.push_back(Hash(picture->rgba));
            }
            if (intro) out.steps = intro->Simulation().FrameCount() - start;
        }
        if (session) session->reset();
        fs::remove_all(o.dataDir);
    }
    Simulator::FakePixelWorld::referenceColourPass = was;
    return out;
}

TEST(HomeScreenPassesTest, TheIntroWorldAndTheScreenAreTheSameWithTheColourPassWritingIntoTheTextures) {
    for (int threads : {0, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const HomeFrames reference = RunHome(true, threads, 90);
        const HomeFrames direct = RunHome(false, threads, 90);
        // The intro world runs and the screen shows it moving.
        EXPECT_EQ(reference.steps, 90);
        ASSERT_EQ(reference.pictures.size(), 90u);
        int changed = 0;
        for (size_t i = 1; i < reference.pictures.size(); ++i) changed += reference.pictures[i] != reference.pictures[i - 1];
        EXPECT_GT(changed, 80);
        EXPECT_EQ(direct.steps, reference.steps);
        EXPECT_EQ(direct.cells, reference.cells);
        EXPECT_EQ(direct.pictures, reference.pictures);
    }
}

// Frame by frame the screen is the same; the cells read after a frame are those the next
// frame shows, as the step started for it is waited for by the read.
TEST(HomeScreenPassesTest, TheScreenAndTheCellsAreTheSameWithEachStepStartedAtTheEndOfTheFrameBefore) {
    constexpr int frames = 100;
    const HomeFrames inPlace = RunHomeAhead(false, 4, frames + 1);
    const HomeFrames ahead = RunHomeAhead(true, 4, frames);
    EXPECT_EQ(inPlace.steps, frames + 1);
    EXPECT_EQ(ahead.steps, frames);
    ASSERT_EQ(ahead.pictures.size(), static_cast<size_t>(frames));
    ASSERT_EQ(inPlace.pictures.size(), static_cast<size_t>(frames + 1));
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(ahead.pictures[static_cast<size_t>(i)], inPlace.pictures[static_cast<size_t>(i)]) << "frame " << i;
        EXPECT_EQ(ahead.cells[static_cast<size_t>(i)], inPlace.cells[static_cast<size_t>(i) + 1]) << "frame " << i;
        changed += i > 0 && inPlace.pictures[static_cast<size_t>(i)] != inPlace.pictures[static_cast<size_t>(i) - 1];
    }
    EXPECT_GT(changed, frames - 10);
}

// Leaving the home screen for the sandbox with a tap while the intro world's step runs: the
// step is done when the intro world is hidden, and it steps no more.
TEST(HomeScreenPassesTest, LeavingTheHomeScreenWhileAStepRunsLeavesNoneRunning) {
    const App::PlayOptions o = SmallScreen(3, 4, "tessark_home_leave_");
    Tessark::FakePixelWorld* intro = nullptr;
    bool startedAtHome = false;
    {
        auto session = App::OpenGameScreen(App::GameScreen::SandboxHud, o, [&](App::GameScreen at, App::HeadlessSession& s) {
            if (at != App::GameScreen::Home) return;
            intro = s.loop().scenes().FindObjectOfType<Tessark::FakePixelWorld>(true);
            startedAtHome = intro && intro->Simulation().TickStarted();
        });
        ASSERT_TRUE(session.has_value()) << session.error();
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(startedAtHome);
        EXPECT_FALSE(intro->gameObject().activeInHierarchy());
        EXPECT_FALSE(intro->Simulation().StepRunning());
        const int steps = intro->Simulation().FrameCount();
        auto cells = std::as_const(intro->Simulation()).PixelBuffer();
        const uint64_t before = Hash({reinterpret_cast<const unsigned char*>(cells.data()), cells.size_bytes()});
        for (int i = 0; i < 30; ++i) {
            (*session)->Frame();
            ASSERT_FALSE(intro->Simulation().StepRunning());
        }
        EXPECT_EQ(intro->Simulation().FrameCount(), steps);
        cells = std::as_const(intro->Simulation()).PixelBuffer();
        EXPECT_EQ(Hash({reinterpret_cast<const unsigned char*>(cells.data()), cells.size_bytes()}), before);
        session->reset();
    }
    fs::remove_all(o.dataDir);
}

}  // namespace
