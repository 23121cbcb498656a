/*
 * Sends rewards and tickets through a running frame loop and checks that the user's record is
 * credited as coins arrive, not when the reward is spawned. The fixture builds a small scene, lets
 * the container supply the record and the sound, and logs every total the record announces. A test
 * spawns a flight, steps the loop until it should be over, then compares the totals, clicks,
 * callbacks and number of live flights. A flight leaves the handler's pool before its callback
 * runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "shared/Rewards/MoneyParticleHandler.h"

using namespace Tessark;
using namespace Tessark::Engine;
using Tessark::Util::MoneyParticleHandler;
using Tessark::Util::UIParticleEmitter;

namespace {

struct CountingSound : Util::ICashCollectSound {
    int clicks = 0;
    void PlayCashCollect() override { ++clicks; }
};

// A canvas with the money counter at the top and the coin template, inactive, below it.
struct RewardFixture : ::testing::Test {
    FrameLoop loop;
    Models::UserData user;
    CountingSound sound;
    MoneyParticleHandler* handler = nullptr;
    GameObject* attractor = nullptr;
    GameObject* spot = nullptr;
    GameObject* effects = nullptr;
    // Each entry is the running total after a change, not the amount added, so the size of a
    // vector is also the number of credits.
    std::vector<double> moneyTotals, spinTotals;

    void SetUp() override {
        Screen::Set(540, 960, 0);
        // The handler receives the record and the sound from the scene's container.
        loop.scenes().Register("S", [this](Scene& s) {
            s.container().Bind<Models::UserData>().FromInstance(user);
            s.container().Bind<Util::ICashCollectSound>().FromInstance(sound);
            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            GameObject& counter = canvas.CreateChild("MoneyIcon");
            counter.rectTransform().anchoredPosition = {200, 400};
            GameObject& spot = canvas.CreateChild("Spot");
            spot.rectTransform().anchoredPosition = {-100, -300};
            GameObject& effects = canvas.CreateChild("Effects");
            effects.rectTransform().Stretch();
            GameObject& tmpl = effects.CreateChild("Coins");
            auto& emitter = tmpl.AddComponent<UIParticleEmitter>();
            // The template stays inactive so that it does not emit by itself. Flights use active
            // copies placed beside it under Effects, which is how the tests tell a copy from the
            // template.
            tmpl.SetActive(false);
            auto& h = canvas.AddComponent<MoneyParticleHandler>();
            h._moneyParticleTemplate = &emitter;
            h._particleAttractor = &counter;
        });
        Scene* scene = loop.scenes().LoadScene("S");
        handler = scene->Find("Canvas")->GetComponent<MoneyParticleHandler>();
        attractor = scene->Find("Canvas/MoneyIcon");
        spot = scene->Find("Canvas/Spot");
        effects = scene->Find("Canvas/Effects");
        // The scene builder gives the attractor only to the handler. This checks that the handler
        // has passed it on to the template by the time the scene is loaded.
        ASSERT_EQ(handler->_moneyParticleTemplate->attractorTarget, attractor);
        user.onMoneyChange += [this](double total) { moneyTotals.push_back(total); };
        user.onSpinChange += [this](double total) { spinTotals.push_back(total); };
    }
    void Run(float seconds, float dt = 1.f / 30) {
        for (float t = 0; t < seconds; t += dt) loop.Step(dt);
    }
};

// The count is rounded up and then held between 0 and 10. So 2.5 gives 3 coins, 9.5 already gives
// 10, the smallest positive reward still gets one coin, and a negative one gets none.
TEST(MoneyParticleCount, IsTheRewardRoundedUpAndCappedAtTen) {
    struct Case {
        double reward;
        int count;
    };
    for (Case c : {Case{250, 10}, Case{100, 10}, Case{95, 10}, Case{9.5, 10}, Case{9, 9}, Case{3, 3}, Case{2.5, 3},
                   Case{1, 1}, Case{0.2, 1}, Case{0, 0}, Case{-5, 0}})
        EXPECT_EQ(MoneyParticleHandler::ParticleCount(c.reward), c.count) << c.reward;
}

TEST_F(RewardFixture, ARewardOf95ArrivesInTenEqualPartsAndThenCallsBack) {
    int callbacks = 0;
    // No flight count here could be 99, so a later 0 proves that the callback ran and found its
    // own flight already removed.
    size_t poolAtCallback = 99;
    handler->SpawnReward(95, spot, [&] {
        ++callbacks;
        poolAtCallback = handler->LiveFlightCount();
    });
    EXPECT_EQ(user.money, 0);  // nothing is credited before a coin arrives
    EXPECT_EQ(handler->LiveFlightCount(), 1u);
    Run(3);
    ASSERT_EQ(moneyTotals.size(), 10u);
    // 95 is split over ten coins of 9.5 each, so the totals run 9.5, 19, 28.5 and so on up to 95.
    for (size_t i = 0; i < moneyTotals.size(); ++i) EXPECT_DOUBLE_EQ(moneyTotals[i], 9.5 * double(i + 1));
    EXPECT_DOUBLE_EQ(user.money, 95);
    EXPECT_EQ(sound.clicks, 10);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(poolAtCallback, 0u);
    EXPECT_TRUE(spinTotals.empty());
    // The extra half second gives the finished copy time to be destroyed after its callback.
    Run(0.5f);
    EXPECT_EQ(effects->childCount(), 1u);  // only the template is left
}

TEST_F(RewardFixture, CoinsArriveWhileTheGameIsPaused) {
    // With the time scale at zero, scaled time stands still, so the coins can arrive only if their
    // flight uses real time.
    Time::SetTimeScale(0);
    handler->SpawnReward(2.5, nullptr, {});
    Run(3);
    ASSERT_EQ(moneyTotals.size(), 3u);
    // Each of the three coins carries 2.5 / 3, which has no exact binary form, so the sum is
    // compared with a tolerance.
    EXPECT_NEAR(user.money, 2.5, 1e-12);
}

TEST_F(RewardFixture, CoinsEndTheirFlightOnTheAttractor) {
    handler->SpawnReward(3, spot, {});
    Run(0.3f);
    GameObject* copy = nullptr;
    // The template is a child of Effects too, but it is inactive, so the active child is the
    // flight's copy.
    for (size_t i = 0; i < effects->childCount(); ++i)
        if (effects->GetChild(i).activeSelf()) copy = &effects->GetChild(i);
    ASSERT_NE(copy, nullptr);
    // The copy starts where the reward was earned.
    EXPECT_NEAR(UI::CanvasRect(*copy).center().x, UI::CanvasRect(*spot).center().x, 1e-3);
    EXPECT_NEAR(UI::CanvasRect(*copy).center().y, UI::CanvasRect(*spot).center().y, 1e-3);
    ASSERT_EQ(copy->childCount(), 3u);
    GameObject& coin = copy->GetChild(0);
    Vector2 target = UI::CanvasRect(*attractor).center();
    float before = (UI::CanvasRect(coin).center() - target).x;
    Run(0.4f);
    float during = (UI::CanvasRect(coin).center() - target).x;
    // Only the horizontal distance is compared, 0.3 and 0.7 seconds into the flight: the coin must
    // not have moved away from the attractor. The exact point of arrival is the subject of the
    // next test.
    EXPECT_LT(std::abs(during), std::abs(before) + 1e-3f);
}

TEST_F(RewardFixture, EachParticleArrivesExactlyOnTheAttractor) {
    GameObject& o = effects->CreateChild("Emitter");
    auto& emitter = o.AddComponent<UIParticleEmitter>();
    emitter.attractorTarget = attractor;
    emitter.SetBurst(0, 0, 4);
    int arrivals = 0, onTarget = 0;
    Vector2 target = UI::CanvasRect(*attractor).center();
    emitter.onParticleArrived.AddListener([&] {
        ++arrivals;
        // When the event fires, the particle that arrived is still a child but is already marked
        // for destruction, and that mark is what identifies it here. Several particles can carry
        // the mark at once and be counted again by a later arrival, so onTarget may exceed the
        // four arrivals and is checked as a minimum.
        for (size_t i = 0; i < o.childCount(); ++i) {
            Vector2 d = UI::CanvasRect(o.GetChild(i)).center() - target;
            if (!o.GetChild(i).IsDestroyPending()) continue;
            if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) ++onTarget;
        }
    });
    bool stopped = false;
    emitter.onStopped.AddListener([&] { stopped = true; });
    emitter.Play();
    EXPECT_TRUE(emitter.IsPlaying());
    Run(3);
    EXPECT_EQ(arrivals, 4);
    EXPECT_GE(onTarget, 4);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(o.childCount(), 0u);
}

TEST_F(RewardFixture, TicketsCreditSpinsAndLeaveTheMoneyAlone) {
    int callbacks = 0;
    handler->SpawnTicket(2, nullptr, [&] { ++callbacks; });
    Run(3);
    EXPECT_DOUBLE_EQ(user.spin, 2);
    // Two tickets make two particles worth one spin each, so the totals are 1 and then 2.
    EXPECT_EQ(spinTotals, (std::vector<double>{1, 2}));
    EXPECT_EQ(user.money, 0);
    EXPECT_TRUE(moneyTotals.empty());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(RewardFixture, TwoFlightsInOneFrameCreditIndependently) {
    int first = 0, second = 0;
    handler->SpawnReward(30, nullptr, [&] { ++first; });
    handler->SpawnReward(4, spot, [&] { ++second; });
    EXPECT_EQ(handler->LiveFlightCount(), 2u);
    Run(3);
    // The reward of 30 flies as ten coins of 3 and the reward of 4 as four coins of 1, which makes
    // 14 credits and 34 in total. Each flight must keep its own share and callback, or the sums
    // would mix.
    EXPECT_EQ(moneyTotals.size(), 14u);
    EXPECT_DOUBLE_EQ(user.money, 34);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(handler->LiveFlightCount(), 0u);
}

TEST_F(RewardFixture, AZeroRewardCreditsNothingButStillEndsAndCallsBack) {
    int callbacks = 0;
    handler->SpawnReward(0, nullptr, [&] { ++callbacks; });
    handler->SpawnReward(0, nullptr, {});  // an empty callback is skipped
    // Even without coins, a flight is registered and stays live until later frames end it. The
    // callback therefore does not run inside SpawnReward.
    EXPECT_EQ(handler->LiveFlightCount(), 2u);
    Run(0.2f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(handler->LiveFlightCount(), 0u);
    EXPECT_TRUE(moneyTotals.empty());
    EXPECT_EQ(sound.clicks, 0);
}

TEST_F(RewardFixture, ANegativeRewardIsRefusedAsZero) {
    int callbacks = 0;
    // ParticleCount turns -10 into no coins, so nothing can subtract money, while the flight still
    // ends and calls back as a zero reward does.
    handler->SpawnReward(-10, nullptr, [&] { ++callbacks; });
    Run(0.2f);
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(callbacks, 1);
}

// The live flight must survive a cleanup under a foreign key and still pay its coin.
TEST_F(RewardFixture, CleaningAnUnknownKeyDoesNothing) {
    handler->SpawnReward(1, nullptr, {});
    handler->CleanParticle("not-a-key");
    EXPECT_EQ(handler->LiveFlightCount(), 1u);
    Run(3);
    EXPECT_DOUBLE_EQ(user.money, 1);
}

}  // namespace
