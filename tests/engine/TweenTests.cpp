/*
 * Checks easing curves, then tweens advanced by hand through FrameLoop steps. The fixture loads a
 * scene with one object, and tweens write to its rect transform or to local variables through
 * lambdas. Options are chained on the returned tween before the first Step.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/tween/Tween.h"

using namespace Tessark::Engine;

class EaseEnds : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEnds, EveryEaseStartsAtZeroAndEndsAtOne) {
    EXPECT_FLOAT_EQ(EaseValue(GetParam(), 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(GetParam(), 1), 1);
}

INSTANTIATE_TEST_SUITE_P(All, EaseEnds,
                         ::testing::Values(Ease::Linear, Ease::InBack, Ease::OutBack, Ease::OutElastic, Ease::InQuart,
                                           Ease::OutQuad, Ease::InCubic, Ease::InOutSine, Ease::OutBounce));

TEST(Ease, BackEasesOvershootAndLinearIsLinear) {
    // Back easing leaves the 0 to 1 range on the way, so callers must not assume that eased values
    // stay inside it.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.3f), 0.3f);
}

struct TweenFixture : ::testing::Test {
    FrameLoop loop;
    GameObject* obj = nullptr;
    void SetUp() override {
        loop.scenes().Register("S", [](Scene& s) { s.CreateGameObject("O"); });
        // A plain pointer into the loaded scene, not to be used after Destroy.
        obj = loop.scenes().LoadScene("S")->Find("O");
    }
};

TEST_F(TweenFixture, ReachesItsEndValueAndCallsOnCompleteOnce) {
    int completions = 0;
    Tweens::DOAnchorPos(*obj, {100, 50}, 0.5f)->SetEase(Ease::OutBack).OnComplete([&] { ++completions; });
    // Runs for 1 s, twice the duration, so a second OnComplete call would be counted and the
    // overshoot of OutBack must have settled on the exact end value.
    for (int i = 0; i < 10; ++i) loop.Step(0.1f);
    EXPECT_EQ(obj->rectTransform().anchoredPosition, (Vector2{100, 50}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, KillByTargetStopsWhereItIs) {
    Tweens::DOScale(*obj, 0.f, 1.f)->SetEase(Ease::Linear);
    loop.Step(0.5f);
    // The target is the rect transform, not the GameObject, and the return value is the number of
    // tweens killed.
    EXPECT_EQ(Tweens::Kill(&obj->rectTransform()), 1);
    float mid = obj->rectTransform().localScale.x;
    loop.Step(0.5f);
    EXPECT_NEAR(mid, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(obj->rectTransform().localScale.x, mid);
}

TEST_F(TweenFixture, RealTimeTweensRunAtTimeScaleZeroGameTimeOnesDoNot) {
    float game = 0, real = 0;
    Tweens::DOFloat([&] { return game; }, [&](float v) { game = v; }, 1, 0.3f);
    // SetUpdate(true) puts this tween on real time; the one above stays on game time, which stands
    // still at scale 0.
    Tweens::DOFloat([&] { return real; }, [&](float v) { real = v; }, 1, 0.3f)->SetUpdate(true);
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) loop.Step(0.1f);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_FLOAT_EQ(real, 1);
}

TEST_F(TweenFixture, AwaitingATweenResumesAfterItCompletes) {
    bool after = false;
    auto run = [&]() -> Task<void> {
        co_await Tweens::DOAnchorPosX(*obj, 10, 0.2f)->AwaitCompletion();
        after = true;
    };
    run().Forget();
    loop.Step(0.1f);
    EXPECT_FALSE(after);
    // Two steps cover the 0.2 s; the third leaves room for the waiting task to resume a frame
    // later.
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_TRUE(after);
    EXPECT_FLOAT_EQ(obj->rectTransform().anchoredPosition.x, 10);
}

TEST_F(TweenFixture, DestroyingTheOwnerKillsItsTweens) {
    Tweens::DOScale(*obj, 2.f, 1.f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    // The tween lasts 1 s and only 0.2 s pass below, so a count of zero cannot come from it
    // finishing.
    Destroy(obj);
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}
