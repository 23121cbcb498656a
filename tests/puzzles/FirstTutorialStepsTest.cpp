// The tutorial's pieces outside the two flows: injection from the scene's container and
// the routines kept without a caller, run on a later launch where no flow is running.
#include "FirstTutorialTestScene.h"

namespace {
using namespace FirstTutorialTest;

struct Steps : Scene {
    void LaterLaunch() {
        Engine::SaveFileStore::Default().Save(FirstTutorial::IsShowTutorialKey, true);
        Make();
        ASSERT_FALSE(tutorial->HasStartedFlow());
        Click(*ui->playSandboxBtn);
        Frame();
        world->SetPaused(true);
    }
};

TEST_F(Steps, InjectionTakesTheCollaboratorsAndTheFrozenSwitchesFromTheContainer) {
    Engine::PrefsStore::Default().SetInt("rm_tutorial_new_on", 0);
    LaterLaunch();
    Engine::DiContainer scope;
    scope.Bind<UI::GameUI>().FromInstance(*ui);
    scope.Bind<PixelWorld>().FromInstance(*world);
    scope.Bind<Tutorials::GameTutorialGUI>().FromInstance(*gui);
    scope.Bind<UI::ElementOptionPanel>().FromInstance(*palette);
    scope.Bind<RemoteConfigStaticValueHandler>().FromInstance(*flags);
    // A fresh install: the injected component runs the older flow the switch names.
    Engine::SaveFileStore::Default().DeleteKey(FirstTutorial::IsShowTutorialKey);
    GameObject& o = scene->CreateGameObject("InjectedTutorial");
    o.SetActive(false);
    auto& injected = o.AddComponent<FirstTutorial>();
    injected.SetAds(&ads);
    injected.InjectFrom(scope);
    EXPECT_EQ(injected._gameUI, ui);
    EXPECT_EQ(injected._pixelWorld, world);
    EXPECT_EQ(injected._gameTutorialGUI, gui);
    EXPECT_EQ(injected._elementOptionPanel, palette);
    o.SetActive(true);
    Frame();
    EXPECT_TRUE(injected.HasStartedFlow());
    EXPECT_EQ(palette->ActivePageIndex(), 0);
    EXPECT_FALSE(palette->_categoryGroup->activeSelf());
    EXPECT_TRUE(HoleOver(ui->playSandboxBtn->gameObject()));
}

TEST_F(Steps, TheCategoryStepBlocksTheHudWhileTheBarMovesThenWaitsForTheButton) {
    LaterLaunch();
    palette->Display(true);
    Engine::UI::RunLayout();  // the bar is wider than the screen: moving to the last tab scrolls it
    auto task = tutorial->ClickCategoryTask(8);
    Frame();
    EXPECT_TRUE(ui->_blockObject->activeSelf());
    EXPECT_FALSE(palette->CategoryScroll()->enabled());
    Run(0.8f);
    EXPECT_FALSE(ui->_blockObject->activeSelf());
    UI::CategoryButton* button = palette->GetCategoryButton(8);
    ASSERT_NE(button, nullptr);
    // Placed as the move's wait ends, before the last frame of its tween.
    EXPECT_TRUE(HoleOver(button->gameObject(), 4.f));
    EXPECT_TRUE(HandShown());
    EXPECT_FALSE(task.IsCompleted());
    Click(*button->mainBtn);
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(palette->CategoryScroll()->enabled());
    EXPECT_EQ(palette->ActivePageIndex(), 8);
}

TEST_F(Steps, TheSteelStrokeWaitsForADrawingAndItsReleaseAndLogsNothing) {
    LaterLaunch();
    GameObject& zone = scene->CreateGameObject("DrawZone1");
    zone.SetActive(false);
    GameObject& from = scene->CreateGameObject("Steel1From");
    from.rectTransform().localPosition = {-1, 0.5f, 0};
    GameObject& to = scene->CreateGameObject("Steel1To");
    to.rectTransform().localPosition = {1, 0.5f, 0};
    tutorial->_drawZone1 = &zone;
    tutorial->_drawSteel1Point1 = &from;
    tutorial->_drawSteel1Point2 = &to;
    const size_t logged = analytics.events.size();
    auto task = tutorial->DrawSteel1();
    Frame();
    EXPECT_TRUE(zone.activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_TRUE(handGuide->gameObject().activeSelf());
    Input::PointerDown(ScreenOf(50, 80));
    Frame();
    Frame();
    EXPECT_FALSE(task.IsCompleted());
    Release({50, 80});
    Frame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(zone.activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(handGuide->gameObject().activeSelf());
    EXPECT_EQ(analytics.events.size(), logged);
}

TEST_F(Steps, TheFlowsStopWithTheComponent) {
    Make();
    ASSERT_TRUE(tutorial->HasStartedFlow());
    Engine::Destroy(&tutorial->gameObject());
    Frame();
    // The sandbox button no longer leads anywhere in the tutorial; nothing runs on.
    Click(*ui->playSandboxBtn);
    Run(1.f);
    EXPECT_NE(world->CreateId(), static_cast<int>(M::Plant));
    EXPECT_FALSE(drawZone3->activeSelf());
}

}  // namespace
