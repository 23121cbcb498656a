// The home screen reached as a player reaches it, its intro world running behind it: frame
// after frame the intro world's cells and the drawn screen are the same whether the intro
// world's colour pass writes straight into its textures and only changed pictures are
// applied, or the reference colour job fills the world's own arrays and every picture is
// copied into its texture.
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

struct HomeFrames {
    std::vector<uint64_t> cells, pictures;
    int steps = 0;
};

HomeFrames RunHome(bool reference, int threads, int frames) {
    const bool was = Simulator::FakePixelWorld::referenceColourPass;
    Simulator::FakePixelWorld::referenceColourPass = reference;
    HomeFrames out;
    {
        App::PlayOptions o;
        o.seed = 3;
        o.threads = threads;
        o.width = 270;
        o.height = 480;
        o.dataDir = (fs::temp_directory_path() / ("tessark_home_passes_" + std::to_string(::getpid()))).string();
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

}  // namespace
