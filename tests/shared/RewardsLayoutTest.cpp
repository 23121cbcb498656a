/*
 * Checks that MoneyParticleHandler::Create builds a complete, working handler on a bare canvas,
 * with a template, a sprite and an attractor. The record and sound are handed over through
 * Construct, where the other reward tests use the scene's container. Each test then flies a real
 * reward or ticket to show that the built parts pay out.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "shared/Rewards/MoneyParticleHandler.h"

using namespace Tessark;
using namespace Tessark::Engine;
using Tessark::Util::MoneyParticleHandler;

namespace {

struct CountingSound : Util::ICashCollectSound {
    int clicks = 0;
    void PlayCashCollect() override { ++clicks; }
};

struct RewardsLayoutTest : ::testing::Test {
    FrameLoop loop;
    Models::UserData user;
    CountingSound sound;
    GameObject* canvas = nullptr;

    void SetUp() override {
        Screen::Set(540, 960, 0);
        // The scene is empty because the canvas is added after loading, so whatever the handler
        // needs beyond it must come from Create.
        loop.scenes().Register("S", [](Scene&) {});
        Scene* scene = loop.scenes().LoadScene("S");
        canvas = &scene->CreateGameObject("Canvas");
        canvas->AddComponent<UI::Canvas>();
    }
    void Run(float seconds, float dt = 1.f / 30) {
        for (float t = 0; t < seconds; t += dt) loop.Step(dt);
    }
};

TEST_F(RewardsLayoutTest, TheBuiltTemplateFliesCoinsToItsOwnAttractorAndPays) {
    MoneyParticleHandler& handler = MoneyParticleHandler::Create(*canvas);
    handler.Construct(user, &sound);
    ASSERT_NE(handler._moneyParticleTemplate, nullptr);
    ASSERT_NE(handler._particleAttractor, nullptr);
    EXPECT_EQ(handler._moneyParticleTemplate->attractorTarget, handler._particleAttractor);
    EXPECT_NE(handler._moneyParticleTemplate->particleSprite, nullptr);
    EXPECT_FALSE(handler._moneyParticleTemplate->gameObject().activeSelf());
    // The canvas reference is checked after a first step, so that the handler has had a frame to
    // start.
    loop.Step(1.f / 30);
    EXPECT_EQ(handler._canvas, canvas->GetComponent<UI::Canvas>());

    int callbacks = 0;
    handler.SpawnReward(30, nullptr, [&] { ++callbacks; });
    EXPECT_EQ(handler.LiveFlightCount(), 1u);
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 30);
    // There is one click for each coin. 30 is capped at ten coins, so each carries 3.
    EXPECT_EQ(sound.clicks, MoneyParticleHandler::ParticleCount(30));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(handler.LiveFlightCount(), 0u);
}

TEST_F(RewardsLayoutTest, AGivenAttractorIsUsedAndTicketsFlyThere) {
    GameObject& wallet = canvas->CreateChild("SpinCounter");
    wallet.rectTransform().anchoredPosition = {200, 400};
    MoneyParticleHandler& handler = MoneyParticleHandler::Create(*canvas, &wallet);
    handler.Construct(user, &sound);
    // With an attractor passed in, Create must use that very object, and the template must aim at
    // it too. If only one of them did, tickets would fly to a different place than the handler
    // reports.
    EXPECT_EQ(handler._particleAttractor, &wallet);
    EXPECT_EQ(handler._moneyParticleTemplate->attractorTarget, &wallet);
    loop.Step(1.f / 30);
    handler.SpawnTicket(2, nullptr);
    Run(3);
    EXPECT_DOUBLE_EQ(user.spin, 2);
    // Tickets go to the spin balance even though they use the same template and flight as money.
    EXPECT_DOUBLE_EQ(user.money, 0);
}

}  // namespace
