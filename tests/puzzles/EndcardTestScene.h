/*
 * Builds a complete end-card scene for each test and tears it down afterwards. The set-up boots
 * the services, then creates the canvas, the coin effect and the two cards in the active scene,
 * and subscribes a counter to each request event. Tests open a card, click, and advance simulated
 * time with Run, since fades, coin flights and payouts progress only as the boot loop is pumped.
 * What happened is then read from the counters, the player record, the analytics recorder and the
 * stored preferences.
 */
#pragma once
// A gameplay corner for the end-card tests: the boot scene's ad manager and analytics on
// fresh stand-ins, a canvas with the money counter and the coin fly-in, the win and lose
// cards in their default look, and a player record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "puzzles/Endcard/LoseEndCardController.h"
#include "puzzles/Endcard/WinEndCardController.h"
#include "sdk/SdkFixture.h"
#include "shared/Rewards/MoneyParticleHandler.h"

namespace EndcardTest {
using namespace SdkTest;
using namespace Tessark;
using Tessark::Endcard::LoseEndCardController;
using Tessark::Endcard::WinEndCardController;
using Tessark::UI::MoneyBonusIndicator;
using Tessark::UI::LoseEndCardUI;
using Tessark::UI::WinEndcardUI;

// Satisfies the sound interface that the coin handler is constructed with, without playing
// anything.
struct SilentSound : Util::ICashCollectSound {
    void PlayCashCollect() override {}
};

struct EndcardScene : SdkTestBase {
    std::unique_ptr<BootScene> boot;
    Models::UserData user;
    SilentSound sound;
    // The raw pointers from here on refer to objects living in the boot scene and are not owned by
    // the fixture. They are valid from the end of the set-up until the boot object is released.
    Util::MoneyParticleHandler* handler = nullptr;
    WinEndcardUI* winUi = nullptr;
    MoneyBonusIndicator* needle = nullptr;
    WinEndCardController* win = nullptr;
    LoseEndCardUI* loseUi = nullptr;
    LoseEndCardController* lose = nullptr;
    int nextRequests = 0, homeRequests = 0, restartRequests = 0, loseHomeRequests = 0;

    void SetUp() override {
        SdkTestBase::SetUp();
        Tessark::Engine::Screen::Set(540, 960, 0);
        boot = std::make_unique<BootScene>();
        // Half a second of frames lets the boot scene start up before its active scene is fetched
        // and filled.
        Pump(boot->loop, 0.5f);
        Scene* scene = boot->loop.scenes().GetActiveScene();
        GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Tessark::Engine::UI::Canvas>();
        GameObject& counter = canvas.CreateChild("MoneyIcon");
        counter.rectTransform().anchoredPosition = {200, 400};
        GameObject& effects = canvas.CreateChild("Effects");
        effects.rectTransform().Stretch();
        GameObject& coins = effects.CreateChild("Coins");
        auto& emitter = coins.AddComponent<Util::UIParticleEmitter>();
        // The emitter object serves as the template for flying coins, so it is kept inactive
        // itself.
        coins.SetActive(false);
        handler = &canvas.AddComponent<Util::MoneyParticleHandler>();
        handler->_moneyParticleTemplate = &emitter;
        handler->_particleAttractor = &counter;
        handler->Construct(user, &sound);

        // Create also hands back the needle through its last argument. The controller needs both
        // the card and the needle assigned before Construct is called.
        winUi = &WinEndcardUI::Create(canvas, handler, &needle);
        win = &winUi->gameObject().AddComponent<WinEndCardController>();
        win->_ui = winUi;
        win->_moneyBonusIndicator = needle;
        win->Construct(user);
        win->onNextLevelRequest += [this] { ++nextRequests; };
        win->onReturnHomeRequest += [this] { ++homeRequests; };

        loseUi = &LoseEndCardUI::Create(canvas);
        lose = &loseUi->gameObject().AddComponent<LoseEndCardController>();
        lose->_ui = loseUi;
        lose->Construct(user);
        lose->onRestartLevelRequest += [this] { ++restartRequests; };
        lose->onReturnHomeRequest += [this] { ++loseHomeRequests; };
        // Events logged while booting and building are dropped, so that counts in a test start
        // from zero.
        recorder().Clear();
    }
    void TearDown() override {
        // The boot scene goes first, while the services set up by the base fixture still exist.
        boot.reset();
        SdkTestBase::TearDown();
    }
    void Run(float seconds, float dt = 1.f / 30) { Pump(boot->loop, seconds, dt); }
    Local::AnalyticsRecorder& recorder() { return Local::LocalFirebase::Instance().recorder(); }
    std::vector<std::string> ParameterNames(const Local::RecordedEvent& e) const {
        std::vector<std::string> names;
        for (auto& p : e.parameters) names.push_back(p.name);
        return names;
    }
    // The default of -1 separates an income that was never stored from a stored 0.
    int StoredIncome() const { return Tessark::Engine::PrefsStore::Default().GetInt("TotalCashIncome", -1); }
};

}  // namespace EndcardTest
