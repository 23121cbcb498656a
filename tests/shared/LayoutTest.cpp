/*
 * Checks the parts that fit the interface to the screen and react to its surroundings: canvas
 * scaling, tabs, the no-internet panel and the padding around a banner. The scene tests share a
 * 1080 x 2160 screen and one canvas. They mostly build an object inactive, wire its components,
 * then enable it and step the loop. Screen values and the panel's network hooks are static, so
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "shared/Layout/AnchorElement.h"
#include "shared/Layout/CanvasScaleController.h"
#include "shared/Layout/PanelNoInternet.h"
#include "shared/Layout/ScreenUtility.h"
#include "shared/Layout/TabGroupAdapter.h"

using namespace Tessark::Engine;

namespace {

TEST(CanvasScaleController, MatchFollowsTheAspectRatio) {
    struct Case {
        float aspect, match;
    };
    // The match runs in two straight pieces: 0 at 0.45, 0.5 at 0.5625 and 1 at 0.65, clamped
    // outside. For 0.5 that gives 0.05 / 0.1125 * 0.5 = 0.2222, and for 0.6 it gives 0.5 + 0.0375
    // / 0.0875 * 0.5 = 0.7143.
    for (Case c : {Case{0.40f, 0}, Case{0.45f, 0}, Case{0.5f, 0.2222f}, Case{0.5625f, 0.5f}, Case{0.6f, 0.7143f},
                   Case{0.65f, 1}, Case{0.75f, 1}})
        EXPECT_NEAR(CanvasScaleController::MatchForAspect(c.aspect), c.match, 1e-3) << c.aspect;
}

struct SceneFixture : ::testing::Test {
    FrameLoop loop;
    Scene* scene = nullptr;
    void SetUp() override {
        Screen::Set(1080, 2160, 0);
        Screen::SetSafeArea({});
        loop.scenes().Register("S", [](Scene& s) {
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
        });
        scene = loop.scenes().LoadScene("S");
    }
    GameObject& Canvas() { return *scene->Find("Canvas"); }
};

TEST_F(SceneFixture, CanvasScaleControllerSetsTheMatchWhenItWakes) {
    GameObject& c = Canvas().CreateChild("Scaled");
    c.SetActive(false);
    auto& scaler = c.AddComponent<UI::CanvasScaler>();
    auto& controller = c.AddComponent<CanvasScaleController>();
    c.SetActive(true);
    // The fixture's screen has an aspect of 1080 / 2160 = 0.5, hence the same 0.2222 as in the
    // table above.
    EXPECT_NEAR(scaler.matchWidthOrHeight, 0.2222f, 1e-3);
    controller.OnOrientationChange({1, 0});
    EXPECT_EQ(scaler.referenceResolution, (Vector2{1920, 1080}));
    controller.OnOrientationChange({0, 1});
    EXPECT_EQ(scaler.referenceResolution, (Vector2{1080, 1920}));
}

TEST_F(SceneFixture, TabsOpenOneAtATimeAndTheFirstOnTheFirstFrame) {
    GameObject& bar = Canvas().CreateChild("Tabs");
    bar.SetActive(false);
    auto& group = bar.AddComponent<Core::TabGroupAdapter>();
    for (int i = 0; i < 3; ++i) {
        GameObject& t = bar.CreateChild("Tab" + std::to_string(i));
        auto& tab = t.AddComponent<Core::TabButton>();
        tab._activeGroup = &t.CreateChild("On");
        tab._inactiveGroup = &t.CreateChild("Off");
        tab.mainBtn = &t.AddComponent<UI::Button>();
        // Buttons and panels are paired by position, so both lists must be filled in the same
        // order.
        group._tabButtons.push_back(&tab);
        group._linkedPanels.push_back(&Canvas().CreateChild("Panel" + std::to_string(i)));
    }
    bar.SetActive(true);
    loop.Step(1.f / 60);
    // A tab counts as open only when its panel and its active graphic are shown and its inactive
    // graphic is hidden.
    auto open = [&](int i) {
        return group._linkedPanels[i]->activeSelf() && group._tabButtons[i]->_activeGroup->activeSelf() &&
               !group._tabButtons[i]->_inactiveGroup->activeSelf();
    };
    EXPECT_TRUE(open(0));
    EXPECT_FALSE(open(1));
    EXPECT_FALSE(open(2));
    group._tabButtons[2]->mainBtn->SimulateClick();
    EXPECT_EQ(group.ActiveIndex(), 2);
    EXPECT_FALSE(open(0));
    EXPECT_TRUE(open(2));
    group.SetActive(7);  // refused: outside the bar
    EXPECT_EQ(group.ActiveIndex(), 2);
}

TEST_F(SceneFixture, NoInternetPanelFollowsTheNetworkEveryFrame) {
    bool reachable = true;
    PanelNoInternet::isNetworkReachable = [&] { return reachable; };
    std::string opened;
    PanelNoInternet::startActivity = [&](const std::string& action) { opened = action; };
    GameObject& root = Canvas().CreateChild("NoInternet");
    GameObject& content = root.CreateChild("Content");
    // The panel component sits on the root, which stays active, so it can go on watching the
    // network while its content is hidden.
    content.SetActive(false);
    root.SetActive(false);
    auto& panel = root.AddComponent<PanelNoInternet>();
    panel._content = &content;
    panel._btnOk = &content.AddComponent<UI::Button>();
    root.SetActive(true);

    loop.Step(1.f / 60);
    EXPECT_FALSE(panel.IsShow());
    reachable = false;
    loop.Step(1.f / 60);
    EXPECT_TRUE(panel.IsShow());
    EXPECT_TRUE(content.activeSelf());
    panel._btnOk->SimulateClick();
    EXPECT_EQ(opened, "android.settings.WIFI_SETTINGS");
    // Opening the settings does not close the panel. Only a frame that finds the network reachable
    // does.
    EXPECT_TRUE(panel.IsShow());
    reachable = true;
    loop.Step(1.f / 60);
    EXPECT_FALSE(panel.IsShow());
    EXPECT_FALSE(content.activeSelf());
    // Both hooks hold references to this test's local variables and must be cleared before those
    // go out of scope.
    PanelNoInternet::isNetworkReachable = nullptr;
    PanelNoInternet::startActivity = nullptr;
}

TEST_F(SceneFixture, AnchorElementClearsTheBannerOnceInLateUpdate) {
    // 1080 x 2160 at no density: the banner is 1080 / 320 * 50 = 168.75 points = pixels,
    // and the canvas has no scaler, so canvas units are pixels too.
    GameObject& bottom = Canvas().CreateChild("Bottom");
    bottom.SetActive(false);
    auto& anchor = bottom.AddComponent<Core::AnchorElementHelper::AnchorElement>();
    anchor._padding = 10;
    bottom.SetActive(true);
    // Enabling alone moves nothing; the offset arrives with the next frame.
    EXPECT_FLOAT_EQ(bottom.rectTransform().anchoredPosition.y, 0);
    loop.Step(1.f / 60);
    // 168.75 for the banner plus the padding of 10.
    EXPECT_NEAR(bottom.rectTransform().anchoredPosition.y, 178.75f, 1e-3);
    // Enabling it a second time must not add the offset again on top of the first.
    bottom.SetActive(false);
    bottom.SetActive(true);
    loop.Step(1.f / 60);
    EXPECT_NEAR(bottom.rectTransform().anchoredPosition.y, 178.75f, 1e-3);

    // A top strip under a 100-pixel notch shrinks by banner + notch and moves down by half.
    Screen::SetSafeArea({0, 0, 1080, 2060});
    GameObject& top = Canvas().CreateChild("Top");
    top.SetActive(false);
    top.rectTransform().sizeDelta = {1080, 600};
    auto& stretch = top.AddComponent<Core::AnchorElementHelper::AnchorElement>();
    stretch._paddingType = Core::AnchorElementHelper::PaddingType::StretchTop;
    top.SetActive(true);
    loop.Step(1.f / 60);
    // The safe area ends at 2060 of 2160, so the notch is 100 and the total is 168.75 + 100 =
    // 268.75. The height becomes 331.25 and the strip moves down by 134.375, which with a centred
    // pivot keeps its lower edge where it was.
    EXPECT_NEAR(top.rectTransform().sizeDelta.y, 600 - 268.75f, 1e-3);
    EXPECT_NEAR(top.rectTransform().anchoredPosition.y, -268.75f / 2, 1e-3);
    Screen::SetSafeArea({});
}

}  // namespace
