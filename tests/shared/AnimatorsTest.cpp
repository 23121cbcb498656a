/*
 * Steps UI animators through fixed frames and checks the scale or position they reach. Make builds
 * a component on an inactive object so its fields can be set first, activation or Show starts the
 * animation, and Run or Range then moves the clock. Several tests set the time scale to zero to
 * tell animators that follow real time from those that follow game time. The colour helpers are
 * tested without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "shared/UI/AttentionAnimators.h"
#include "shared/UI/ColorUtil.h"
#include "shared/UI/ScaleInOutDuration.h"

using namespace Tessark;
using namespace Tessark::Engine;

namespace {

struct AnimFixture : ::testing::Test {
    FrameLoop loop;
    Scene* scene = nullptr;
    void SetUp() override {
        loop.scenes().Register("S", [](Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("S");
    }
    // An inactive child carrying T, so the test can set editor values before it enables.
    template <class T>
    T& Make(const char* name) {
        GameObject& o = scene->Find("Root")->CreateChild(name);
        o.SetActive(false);
        return o.AddComponent<T>();
    }
    void Run(float seconds, float dt = 0.05f) {
        // The small tolerance stops accumulated float error from adding a frame: one second at
        // 0.05 s makes 20 steps, not 21.
        for (float t = 0; t < seconds - 1e-4f; t += dt) loop.Step(dt);
    }
    // The lowest and highest value a reading takes over some seconds of frames.
    template <class F>
    std::pair<float, float> Range(float seconds, F read, float dt = 0.05f) {
        // Reading before the first step makes the starting value count towards the range.
        float lo = read(), hi = lo;
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            loop.Step(dt);
            lo = std::min(lo, read());
            hi = std::max(hi, read());
        }
        return {lo, hi};
    }
};

TEST_F(AnimFixture, ScaleInOutPopsInPulsesAndPopsOutStayingActive) {
    auto& goal = Make<Util::ScaleInOutDuration>("Goal");
    goal._duration = 2;
    goal.Show();
    GameObject& o = goal.gameObject();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_FLOAT_EQ(o.rectTransform().localScale.x, 0);
    auto scale = [&] { return o.rectTransform().localScale.x; };
    // 0.45 s gets past the pop-in, whose values below 0.95 would spoil the minimum. The range then
    // ends at 1.95 s, still inside the 2 s duration, and the last 0.9 s covers the pop-out.
    Run(0.45f);
    // The pulse swings between 0.95 and 1.05.
    auto [lo, hi] = Range(1.5f, scale);
    EXPECT_NEAR(lo, 0.95f, 0.01f);
    EXPECT_NEAR(hi, 1.05f, 0.01f);
    Run(0.9f);
    EXPECT_FLOAT_EQ(o.rectTransform().localScale.x, 0);
    EXPECT_TRUE(o.activeSelf());
}

TEST_F(AnimFixture, ScaleInOutStandsStillWhileTheGameIsPaused) {
    auto& goal = Make<Util::ScaleInOutDuration>("Goal");
    goal.Show();
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_FLOAT_EQ(goal.gameObject().rectTransform().localScale.x, 0);
}

TEST_F(AnimFixture, TitleLogoMovesOneLegAndThenWaitsForTheGame) {
    auto& logo = Make<TitleLogo>("Logo");
    logo._origin = {0, 500};
    Time::SetTimeScale(0);
    logo.gameObject().SetActive(true);
    // The leg from 500 down to 430 finishes although the game clock stands, so it runs in real
    // time. The rest after it counts game time, which is why two more seconds change nothing until
    // the scale is back at 1.
    Run(2.1f);
    EXPECT_FLOAT_EQ(logo.gameObject().rectTransform().anchoredPosition.y, 430);
    Run(2);
    EXPECT_FLOAT_EQ(logo.gameObject().rectTransform().anchoredPosition.y, 430);
    Time::SetTimeScale(1);
    // The game-time rest ends, then the way back runs.
    auto [lo, hi] = Range(4.2f, [&] { return logo.gameObject().rectTransform().anchoredPosition.y; });
    EXPECT_FLOAT_EQ(hi, 500);
}

TEST_F(AnimFixture, MoveUpDownSwingsBetweenTheTwoPointsAroundItsFirstOrigin) {
    auto& hint = Make<Util::GUIMoveUpDown>("Hint");
    // Set before activation because the first enable takes this position as the origin; the swing
    // is then 10 units to either side of 100.
    hint.gameObject().rectTransform().anchoredPosition = {5, 100};
    hint._upDuration = 0.5f;
    hint._downDuration = 0.5f;
    hint.gameObject().SetActive(true);
    auto [lo, hi] = Range(2.2f, [&] { return hint.gameObject().rectTransform().anchoredPosition.y; });
    EXPECT_FLOAT_EQ(hi, 110);
    EXPECT_FLOAT_EQ(lo, 90);
    // Re-enabling keeps the first origin, not where the element happens to be.
    hint.gameObject().SetActive(false);
    // The position is wherever the 2.2 s swing stopped it, so adopting it as a new origin here
    // would make the element drift with each enable.
    hint.gameObject().SetActive(true);
    EXPECT_EQ(hint.Origin(), (Vector2{5, 100}));
    EXPECT_EQ(hint.gameObject().rectTransform().anchoredPosition, (Vector2{5, 100}));
}

TEST_F(AnimFixture, ButtonPulseInRealTimeRunsWhilePausedInGameTimeDoesNot) {
    auto& real = Make<Tessark::UI::ButtonScaleAnim2>("Real");
    real._ignoreTimeScale = true;
    auto& game = Make<Tessark::UI::ButtonScaleAnim>("Game");
    Time::SetTimeScale(0);
    real.gameObject().SetActive(true);
    game.gameObject().SetActive(true);
    // The real-time pulse grows from 1 to 1.15 and does not dip below its resting size. The other
    // button lives through the same frames and must still be at 1 afterwards.
    auto [lo, hi] = Range(1.6f, [&] { return real.gameObject().rectTransform().localScale.x; });
    EXPECT_FLOAT_EQ(hi, 1.15f);
    EXPECT_FLOAT_EQ(lo, 1);
    EXPECT_FLOAT_EQ(game.gameObject().rectTransform().localScale.x, 1);
}

TEST(ColorUtil, ReplacesOnlyTheAlpha) {
    Color c = Util::ColorUtil::ToAlpha(Color{0.2f, 0.4f, 0.6f, 1}, 0.25f);
    EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    SpriteRenderer renderer;
    renderer.color = {1, 0, 0, 1};
    // Changes the renderer's own colour in place, whereas ToAlpha returns a new colour.
    Util::ColorUtil::SetAlpha(renderer, 0.5f);
    EXPECT_EQ(renderer.color, (Color{1, 0, 0, 0.5f}));
}

}  // namespace
