/*
 * Runs the sandbox scene without a window and checks what pointer strokes do to the pixel world.
 * The scene tests reset the shared input, set the screen size and seed, then register and load the
 * scene. From there they alternate pointer calls with frames and count pixels of one material to
 * judge the result.
 */
#include <gtest/gtest.h>

#include "app/SandboxScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using Simulator::PixelMaterialId;

namespace {

TEST(SandboxSceneTest, UnknownElementNameIsRefused) {
    EXPECT_EQ(App::ParseElementName("Sand").value(), static_cast<int>(PixelMaterialId::Sand));
    EXPECT_FALSE(App::ParseElementName("Sandd").has_value());
}

TEST(SandboxSceneTest, PaintedSandFallsAndPilesOnTheFloor) {
    Engine::Input::Reset();
    Engine::Screen::Set(270, 480);
    Engine::Random::InitState(1);
    Engine::FrameLoop loop;
    ASSERT_TRUE(App::RegisterSandboxScene(loop.scenes(), TESSARK_CONTENT_DIR, static_cast<int>(PixelMaterialId::Sand)));
    loop.scenes().LoadScene(App::SandboxSceneName);
    // Step runs before BeginFrame, so pointer calls made between frames are still there for the
    // step that should see them.
    auto frame = [&] {
        loop.Step(1.f / 60);
        Engine::Input::BeginFrame();
    };
    frame();
    PixelWorld* world = loop.scenes().FindObjectOfType<PixelWorld>();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(world->IsBuilt());
    Engine::Input::PointerDown({135, 400});
    frame();
    Engine::Input::PointerUp({135, 400});
    frame();
    // Counts sand in rows yFrom up to but not including yTo; row 0 is the floor, so count(0, 20)
    // covers rows 0 to 19.
    auto count = [&](int yFrom, int yTo) {
        int n = 0;
        for (int y = yFrom; y < yTo; ++y)
            for (int x = 0; x < PixelWorld::width; ++x)
                n += world->GetPixel(x, y).materialId == static_cast<int>(PixelMaterialId::Sand) ? 1 : 0;
        return n;
    };
    const int painted = count(0, PixelWorld::height);
    ASSERT_GT(painted, 0);
    // Without this, the later check of the same rows could pass with sand that never fell.
    EXPECT_EQ(count(0, 20), 0);
    // 300 steps of 1/60 s give the sand five simulated seconds to settle.
    for (int i = 0; i < 300; ++i) frame();
    // Falling must neither lose nor create grains.
    EXPECT_EQ(count(0, PixelWorld::height), painted);
    EXPECT_EQ(count(0, 20), painted);
    EXPECT_GT(count(0, 1), 0);
    Engine::Input::Reset();
}

TEST(SandboxSceneTest, RightButtonErasesAndLeftPaintsAgain) {
    Engine::Input::Reset();
    Engine::Screen::Set(270, 480);
    Engine::Random::InitState(2);
    Engine::FrameLoop loop;
    ASSERT_TRUE(App::RegisterSandboxScene(loop.scenes(), TESSARK_CONTENT_DIR, static_cast<int>(PixelMaterialId::Rock)));
    loop.scenes().LoadScene(App::SandboxSceneName);
    auto frame = [&] {
        loop.Step(1.f / 60);
        Engine::Input::BeginFrame();
    };
    frame();
    PixelWorld* world = loop.scenes().FindObjectOfType<PixelWorld>();
    ASSERT_NE(world, nullptr);
    auto rock = [&] {
        int n = 0;
        for (int y = 0; y < PixelWorld::height; ++y)
            for (int x = 0; x < PixelWorld::width; ++x)
                n += world->GetPixel(x, y).materialId == static_cast<int>(PixelMaterialId::Rock) ? 1 : 0;
        return n;
    };
    // Button 0 paints and button 1 erases; each press is held for two frames, with two more after
    // release.
    auto stroke = [&](int button) {
        Engine::Input::PointerDown({135, 240}, button);
        frame();
        frame();
        Engine::Input::PointerUp({135, 240});
        frame();
        frame();
    };
    stroke(0);
    const int painted = rock();
    ASSERT_GT(painted, 0);
    stroke(1);
    EXPECT_LT(rock(), painted);
    EXPECT_FALSE(world->IsClearBrush());  // the eraser is released with the button
    stroke(0);
    EXPECT_GT(rock(), 0);
    Engine::Input::Reset();
}

}  // namespace
