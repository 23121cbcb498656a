/*
 * Tests the loading screen by itself, with no game manager to drive it. Build creates the screen
 * with or without its optional dots and handle, and has to run before a test uses the pointers.
 * Tests then start StartLoading as a routine, set the cap with SetMaxProgress and step frames.
 * Progress moves by 5 per second of game time up to that cap, and the fill and handle are placed
 * from it.
 */
#include <string>
#include <vector>

#include "BootTestSupport.h"

using namespace BootTest;

namespace {

struct LoadingScreenFixture : ::testing::Test {
    FrameLoop loop;
    SplashCanvasController* splash = nullptr;
    UI::Image* fill = nullptr;
    GameObject* handle = nullptr;
    UI::Text* dots = nullptr;

    void Build(bool withDots, bool withHandle) {
        // The flags are captured by value because the registry keeps this builder beyond the
        // expression that made it; the created objects are written back through this.
        loop.scenes().Register("Boot", [=, this](Scene& s) {
            GameObject& canvas = s.CreateGameObject("Splash");
            splash = &canvas.AddComponent<SplashCanvasController>();
            fill = &canvas.CreateChild("Fill").AddComponent<UI::Image>();
            splash->imgLoadingFill = fill;
            splash->_fillWidth = 300;
            if (withHandle) {
                handle = &canvas.CreateChild("Handle");
                // Starting at x 55 makes the reset to 0 visible, while the 9 shows that y is left
                // alone.
                handle->rectTransform().anchoredPosition = {55, 9};
                splash->_fillHandle = handle;
            }
            if (withDots) {
                dots = &canvas.CreateChild("Dots").AddComponent<UI::Text>();
                splash->_dotText = dots;
            }
        });
        loop.scenes().LoadScene("Boot");
    }
    void TearDown() override { loop.Quit(); }
};

TEST_F(LoadingScreenFixture, BarGrowsBySpeedTimesFrameTimeUpToTheCapAndTheHandleFollows) {
    Build(false, true);
    loop.Step(0.1f);
    EXPECT_EQ(handle->rectTransform().anchoredPosition.x, 0.f);  // placed at the start on the first frame
    EXPECT_EQ(handle->rectTransform().anchoredPosition.y, 9.f);
    splash->SetMaxProgress(0.5f);
    // The routine runs at once up to its first wait, using the delta of the last frame, so the bar
    // has moved before another Step.
    splash->StartRoutine([this](CancellationToken t) { return splash->StartLoading(std::move(t)); });
    EXPECT_FALSE(splash->isCanvasLoadDone);
    EXPECT_NEAR(splash->currentProgress, 0.5f, 1e-6);  // 0.1 s x 5, counted in the frame it starts
    splash->SetMaxProgress(0.75f);
    loop.Step(0.02f);
    // One frame adds 0.02 x 5 = 0.1 to the 0.5 already reached. With a width of 300 the handle
    // then stands at 0.6 x 300 = 180.
    EXPECT_NEAR(splash->currentProgress, 0.6f, 1e-5);
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-5);
    EXPECT_NEAR(handle->rectTransform().anchoredPosition.x, 180.f, 1e-3);
    EXPECT_EQ(handle->rectTransform().anchoredPosition.y, 9.f);
    // Ten frames could add 1.0 in total, so stopping at 0.75 is the work of the cap.
    for (int i = 0; i < 10; ++i) loop.Step(0.02f);
    EXPECT_FLOAT_EQ(splash->currentProgress, 0.75f);
    EXPECT_FALSE(splash->isCanvasLoadDone);

    // Game time drives the bar: a paused game holds it.
    Time::SetTimeScale(0);
    splash->SetMaxProgress(1);
    for (int i = 0; i < 10; ++i) loop.Step(0.02f);
    EXPECT_FLOAT_EQ(splash->currentProgress, 0.75f);
    Time::SetTimeScale(1);
    // The remaining 0.25 needs three frames at 0.1 each; 20 is only a bound against an endless
    // loop.
    for (int i = 0; i < 20 && splash->currentProgress < 1; ++i) loop.Step(0.02f);
    EXPECT_FLOAT_EQ(splash->currentProgress, 1.f);
    EXPECT_FALSE(splash->isCanvasLoadDone);  // seen on the routine's next step
    loop.Step(0.02f);
    EXPECT_TRUE(splash->isCanvasLoadDone);
    EXPECT_FLOAT_EQ(handle->rectTransform().anchoredPosition.x, 300.f);
}

TEST_F(LoadingScreenFixture, ProgressAboveALoweredCapStaysWhereItIs) {
    Build(false, false);
    loop.Step(0.1f);
    splash->SetMaxProgress(0.75f);
    splash->StartRoutine([this](CancellationToken t) { return splash->StartLoading(std::move(t)); });
    loop.Step(0.1f);
    ASSERT_FLOAT_EQ(splash->currentProgress, 0.75f);
    // Simply clamping to the new cap would pull the bar back to 0.25. A cap below the current
    // progress must stop the growth without undoing it.
    splash->SetMaxProgress(0.25f);
    for (int i = 0; i < 5; ++i) loop.Step(0.1f);
    EXPECT_FLOAT_EQ(splash->currentProgress, 0.75f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
}

TEST_F(LoadingScreenFixture, DotsCycleEveryHalfSecondOfGameTime) {
    Build(true, false);
    std::vector<std::string> seen;
    std::vector<float> when;
    // 24 frames of 0.125 are 3 seconds, room for six texts of half a second each. Only changes are
    // recorded, each with the game time at which it was seen.
    for (int i = 0; i < 24; ++i) {
        loop.Step(0.125f);
        if (seen.empty() || seen.back() != dots->text) {
            seen.push_back(dots->text);
            when.push_back(Time::time());
        }
    }
    const std::vector<std::string> expected = {".", "..", "...", ".", "..", "..."};
    EXPECT_EQ(seen, expected);
    for (size_t i = 1; i < when.size(); ++i) EXPECT_FLOAT_EQ(when[i] - when[i - 1], 0.5f) << i;
}

TEST_F(LoadingScreenFixture, WithoutDotsOrHandleNothingBreaksAndDestructionClearsTheInstance) {
    Build(false, false);
    loop.Step(0.1f);
    EXPECT_EQ(SplashCanvasController::Instance(), splash);
    splash->SetMaxProgress(1);
    // Progress is 0.5 after this call and 1 after the next frame, but the routine needs a further
    // step to finish. It is therefore still running when the screen is destroyed.
    splash->StartRoutine([this](CancellationToken t) { return splash->StartLoading(std::move(t)); });
    loop.Step(0.1f);
    Destroy(&splash->gameObject());
    loop.Step(0.1f);
    EXPECT_EQ(SplashCanvasController::Instance(), nullptr);
    for (int i = 0; i < 5; ++i) loop.Step(0.1f);  // the stopped routine must not touch the freed screen
}

}  // namespace
