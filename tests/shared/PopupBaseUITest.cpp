/*
 * Checks how a popup fades and scales in and out, and when its hooks fire. The popup component
 * sits on an active canvas and drives a separate group and panel that start inactive. The fixture
 * stops game time, so every change seen after a step comes from real time. Both animations take
 * 0.2 seconds, which the tests probe by stepping to just before and just after the end.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "shared/UI/PopupBaseUI.h"

using namespace Tessark::Engine;
using Game::Core::Internals::PopupBaseUI;

namespace {

class CountingPopup : public PopupBaseUI {
public:
    int shows = 0, hides = 0;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

// A popup whose group and panel start inactive, as the scenes hold them, with the game
// paused: everything must still move on real time.
struct PopupFixture : ::testing::Test {
    FrameLoop loop;
    CountingPopup* popup = nullptr;
    UI::CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    void SetUp() override {
        Screen::Set(540, 960, 0);
        loop.scenes().Register("S", [](Scene& s) {
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            canvas.AddComponent<CountingPopup>();
            GameObject& root = canvas.CreateChild("Popup");
            root.AddComponent<UI::CanvasGroup>();
            root.CreateChild("Panel");
            root.SetActive(false);
        });
        Scene* scene = loop.scenes().LoadScene("S");
        GameObject* canvas = scene->Find("Canvas");
        popup = canvas->GetComponent<CountingPopup>();
        group = scene->Find("Canvas/Popup")->GetComponent<UI::CanvasGroup>();
        panel = scene->Find("Canvas/Popup/Panel");
        popup->_canvasGroup = group;
        popup->_mainPanel = panel;
        // The scale is set after loading, so the scene is built first and every animation in the
        // tests then runs while the game is paused.
        Time::SetTimeScale(0);
    }
    void Run(float seconds, float step = 0.05f) {
        // The small margin absorbs rounding in the summed steps. Without it, a sum that ends just
        // below the target would add a step and push a halfway check past its moment.
        for (float t = 0; t < seconds - 1e-4f; t += step) loop.Step(step);
    }
    float Scale() const { return panel->rectTransform().localScale.x; }
};

TEST_F(PopupFixture, ShowingAnimatesInRealTimeWhileTheGameIsPaused) {
    popup->Show(true);
    EXPECT_TRUE(popup->IsDisplay());
    EXPECT_TRUE(group->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(Scale(), 0);
    // Two steps of 0.05 reach the middle of the animation, where alpha is strictly between 0 and
    // 1. Two more finish it.
    Run(0.1f);
    EXPECT_GT(group->alpha, 0);
    EXPECT_LT(group->alpha, 1);
    Run(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(popup->shows, 1);
}

TEST_F(PopupFixture, HidingDeactivatesTheGroupWhenTheFadeEnds) {
    popup->Show(false);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    popup->Hide(true);
    // OnHide fires as soon as hiding is asked for, while the group is still visible. The group is
    // deactivated only when the fade ends: still active at 0.15 seconds, inactive at 0.2.
    EXPECT_EQ(popup->hides, 1);
    Run(0.15f);
    EXPECT_TRUE(group->gameObject().activeSelf());
    Run(0.05f);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(Scale(), 0);
}

TEST_F(PopupFixture, ARepeatedShowChangesNothing) {
    popup->Show(true);
    Run(0.1f);
    float alpha = group->alpha;
    // If the second call restarted the animation, alpha would fall back to 0 and could not reach 1
    // in the 0.1 seconds that remain.
    popup->Show(true);
    EXPECT_EQ(popup->shows, 1);
    EXPECT_FLOAT_EQ(group->alpha, alpha);
    Run(0.1f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(PopupFixture, HidingMidShowStartsFromWhereTheShowWas) {
    popup->Show(true);
    Run(0.1f);
    float alpha = group->alpha;
    ASSERT_GT(alpha, 0);
    popup->Hide(true);
    // One short step shows the direction. A hide that began from full alpha would jump above the
    // captured value, and one that skipped the fade would already be at 0.
    loop.Step(0.01f);
    EXPECT_LE(group->alpha, alpha);
    EXPECT_GT(group->alpha, 0);
    Run(0.2f);
    EXPECT_FALSE(group->gameObject().activeSelf());
}

// No frame is stepped here, so alpha, scale and the active flag must all be set inside the calls
// themselves.
TEST_F(PopupFixture, WithoutAnimationTheStateIsSetAtOnce) {
    popup->Show(false);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    popup->Hide(false);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->gameObject().activeSelf());
}

}  // namespace
