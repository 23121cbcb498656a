/*
 * Checks a label that fades in, holds, fades out and then switches its object off. The tests step
 * a frame loop by fixed amounts and read the canvas group's alpha along the way. Play wakes the
 * inactive object and restarts the sequence from transparent, and time is game time unless the
 * label ignores the time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "shared/UI/FadeInAndOutUI.h"

using namespace Tessark::Engine;
using Game::Utilities::FadeInAndOutUI;

namespace {

struct LabelFixture : ::testing::Test {
    FrameLoop loop;
    FadeInAndOutUI* label = nullptr;
    UI::CanvasGroup* group = nullptr;
    void SetUp() override {
        loop.scenes().Register("S", [](Scene& s) {
            GameObject& o = s.CreateGameObject("Label");
            o.AddComponent<UI::CanvasGroup>().alpha = 0;
            o.AddComponent<FadeInAndOutUI>();
            o.SetActive(false);
        });
        GameObject* o = loop.scenes().LoadScene("S")->Find("Label");
        label = o->GetComponent<FadeInAndOutUI>();
        group = o->GetComponent<UI::CanvasGroup>();
        label->_canvasGroup = group;
    }
    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) loop.Step(dt);
    }
    bool Active() const { return label->gameObject().activeSelf(); }
};

TEST_F(LabelFixture, FadesInStaysAndFadesOut) {
    label->Play(0.25f, 1);
    EXPECT_TRUE(Active());
    Run(5);  // 0.25
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // 24 frames of 0.05 make 1.2 seconds, while the hold lasts until 0.25 + 1 = 1.25.
    Run(19);  // 1.2: still held
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Run(2);  // the hold has ended, the fade-out runs
    EXPECT_LT(group->alpha, 1);
    EXPECT_TRUE(Active());
    // 32 frames make 1.6 seconds, past the full 0.25 + 1 + 0.25 = 1.5.
    Run(6);
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(LabelFixture, PlayingAgainRestartsFromTransparent) {
    label->Play(0.25f, 1);
    Run(10);
    ASSERT_FLOAT_EQ(group->alpha, 1);
    label->Play(0.25f, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Run(20);  // 1.0 after the restart: the first play would have faded out by now
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(Active());
}

TEST_F(LabelFixture, GameTimeLabelFreezesWhilePausedRealTimeLabelDoesNot) {
    Time::SetTimeScale(0);
    label->Play(0.25f, 1);
    // Two seconds of frames would outlast the whole sequence if game time were running.
    Run(40);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(Active());

    label->_isIgnoreTimescale = true;
    label->Play(0.25f, 1);
    Run(40);
    EXPECT_FALSE(Active());
}

}  // namespace
