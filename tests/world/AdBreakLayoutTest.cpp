/*
 * Drives an ad-break controller through stub services by stepping a frame loop in fixed eighths of
 * a second. SetUp loads an empty scene, builds the canvas, money view and particle handler in it,
 * then creates the controller and hands it its services; that order matters because each step
 * needs the objects of the one before. One test inspects the references that Create wired up. The
 * other plays a whole break: panel and countdown, interstitial, closing the ad, and the bonus
 * landing in the user's money.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "world/AdBreak/AdBreakController.h"
#include "shared/Models/UserData.h"

using namespace Tessark;
using Engine::GameObject;

namespace {

// An interstitial that is always ready and stays on screen until Close().
struct HeldAds final : IAdBreakAds {
    std::vector<std::string> placements;
    std::function<void()> onScreen;
    CorvaneSDK::Ads::Core::Event<> displayed;
    bool IsBlockInter() const override { return false; }
    // Turns false once a placement has been recorded, so a sequence that starts over cannot get a
    // second interstitial from the same stub.
    bool IsInterstitialReady() override { return placements.empty(); }
    bool IsInterstitialPassCapping() const override { return false; }
    void LoadAndShowCollapsibleBanner() override {}
    bool ShowInterstitial(std::function<void()> onFinished, const std::string& placement) override {
        placements.push_back(placement);
        // The callback is kept instead of being called, which leaves the ad "on screen" until the
        // test runs it. Subscribers to the displayed event, by contrast, are called inside
        // ShowInterstitial, before it returns.
        onScreen = std::move(onFinished);
        displayed.Invoke();
        return true;
    }
    void ShiftLastShowInterCapping(float) override {}
    int SubscribeInterDisplayed(std::function<void()> handler) override { return displayed.Subscribe(std::move(handler)); }
    void UnsubscribeInterDisplayed(int id) override { displayed.Unsubscribe(id); }
};

struct OneSecond final : IAdBreakConfig {
    float AdBreakCapping() const override { return 1; }
};

struct QuietAnalytics final : IAdBreakAnalytics {
    void LogEvent(const std::string&, const CorvaneSDK::Ads::Core::EventParameters&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

struct SilentCoins final : Util::ICashCollectSound {
    void PlayCashCollect() override {}
};

struct AdBreakLayoutTest : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine::PrefsStore> prefs;
    Models::UserData user;
    SilentCoins coins;
    HeldAds ads;
    OneSecond capping;
    QuietAnalytics analytics;
    // Declared after the services the scene's components use, so it is torn down first.
    Engine::FrameLoop loop;
    // Both pointers are non-owning and refer to objects in the scene held by the loop, so they are
    // usable only after SetUp.
    GameObject* moneyView = nullptr;
    AdBreakController* controller = nullptr;

    void SetUp() override {
        Engine::Screen::Set(540, 960, 0);
        Engine::Time::SetTimeScale(1);
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests of one process share the name, so the folder is emptied before use.
        dir = std::filesystem::temp_directory_path() / ("tessark-adbreak-layout-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Engine::PrefsStore>(dir / "Prefs.json");
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        Engine::Scene* scene = loop.scenes().LoadScene("Gameplay");
        GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        moneyView = &canvas.CreateChild("MoneyView");
        moneyView->AddComponent<Engine::UI::CanvasGroup>().alpha = 0;
        Util::MoneyParticleHandler& handler = Util::MoneyParticleHandler::Create(canvas, moneyView);
        handler.Construct(user, &coins);
        controller = &AdBreakController::Create(canvas, moneyView, &handler);
        controller->Construct(nullptr, nullptr, &ads, &capping, &analytics, prefs.get());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Frames(int n) {
        // 0.125 is exact in binary, so eight frames add up to exactly one second.
        for (int i = 0; i < n; ++i) loop.Step(0.125f);
    }
};

TEST_F(AdBreakLayoutTest, EveryReferenceIsSetAndThePanelStartsHidden) {
    ASSERT_NE(controller->_adBreakPanel, nullptr);
    EXPECT_FALSE(controller->_adBreakPanel->activeSelf());
    ASSERT_NE(controller->_canvasGroup, nullptr);
    // The group must sit on the panel itself, so that its alpha fades the whole panel.
    EXPECT_EQ(&controller->_canvasGroup->gameObject(), controller->_adBreakPanel);
    ASSERT_NE(controller->_countdownImage, nullptr);
    EXPECT_EQ(controller->_countdownImage->type, Engine::UI::Image::Type::Filled);
    ASSERT_NE(controller->_moneyBonusTextRect, nullptr);
    EXPECT_TRUE(controller->_moneyBonusTextRect->IsChildOf(*controller->_adBreakPanel));
    EXPECT_EQ(controller->_moneyView, moneyView);
    EXPECT_NE(controller->_moneyParticleHandler, nullptr);
}

TEST_F(AdBreakLayoutTest, ABreakShowsThePanelCountsDownAndPaysTheBonus) {
    controller->StartSequence();
    // The wait is bounded at 40 frames, 5 seconds, so a break that never starts fails the
    // assertion below instead of hanging the test.
    int n = 0;
    while (!controller->IsInAdBreak() && n++ < 40) Frames(1);
    ASSERT_TRUE(controller->IsInAdBreak());
    // A quarter of a second is enough for the fade to lift alpha above 0 and for the countdown to
    // take the fill below 1.
    Frames(2);
    EXPECT_TRUE(controller->_adBreakPanel->activeInHierarchy());
    EXPECT_GT(controller->_canvasGroup->alpha, 0);
    EXPECT_LT(controller->_countdownImage->fillAmount(), 1);
    // Another 2.5 seconds carry the countdown to its end, where the ad is requested. Comparing
    // with a one-element list checks the placement name and that it was requested once.
    Frames(20);
    ASSERT_EQ(ads.placements, std::vector<std::string>{AdBreakController::Placement});

    // Moved into a local so that the stub no longer holds the callback while it runs. The
    // assertion comes first because calling an empty std::function throws.
    auto close = std::move(ads.onScreen);
    ASSERT_TRUE(close);
    close();
    Frames(40);
    EXPECT_FALSE(controller->_adBreakPanel->activeSelf());
    // An exact match, so a bonus paid twice fails here just as a missing one does.
    EXPECT_DOUBLE_EQ(user.money, AdBreakController::BonusMoney);
}

}  // namespace
