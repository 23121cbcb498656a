/*
 * Checks that a scene cover fades in and out on real time and when its callbacks run. The cover is
 * a child object that starts inactive and transparent, while the fade component sits on its active
 * parent. A request in the current direction is ignored, and a request in the opposite direction
 * replaces the fade under way.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "shared/UI/SceneFade.h"

using namespace Tessark::Engine;

namespace {

struct FadeFixture : ::testing::Test {
    FrameLoop loop;
    SceneFade* fade = nullptr;
    UI::CanvasGroup* cover = nullptr;
    void SetUp() override {
        loop.scenes().Register("S", [](Scene& s) {
            GameObject& root = s.CreateGameObject("Fade");
            root.AddComponent<SceneFade>();
            GameObject& c = root.CreateChild("Cover");
            c.AddComponent<UI::CanvasGroup>().alpha = 0;
            c.SetActive(false);
        });
        Scene* scene = loop.scenes().LoadScene("S");
        fade = scene->Find("Fade")->GetComponent<SceneFade>();
        cover = scene->Find("Fade/Cover")->GetComponent<UI::CanvasGroup>();
        fade->_canvasGroup = cover;
    }
    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) loop.Step(dt);
    }
};

TEST_F(FadeFixture, FadingInRaisesTheCoverInRealTimeThenCallsBack) {
    Time::SetTimeScale(0);
    int calls = 0;
    fade->Fade(true, 0.2f, [&] { ++calls; });
    EXPECT_TRUE(cover->gameObject().activeSelf());
    // A fade of 0.2 seconds takes four frames of 0.05, so three frames must not call back and the
    // fourth must.
    Run(3);
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_FLOAT_EQ(cover->alpha, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(FadeFixture, ARepeatedRequestIsIgnoredAndDoesNotCallBack) {
    int first = 0, repeated = 0;
    fade->Fade(true, 0.2f, [&] { ++first; });
    Run(2);
    float alpha = cover->alpha;
    // The second request is dropped together with its callback. A caller that waits for that
    // callback would wait forever.
    fade->Fade(true, 0.2f, [&] { ++repeated; });
    Run(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(repeated, 0);
    EXPECT_GT(cover->alpha, alpha);

    // Fading out when the cover is already down is ignored too.
    int outs = 0;
    fade->Fade(false, 0.1f, [&] { ++outs; });
    Run(3);
    // The first fade out has ended by now, so this one asks for the state already reached and does
    // not call back.
    fade->Fade(false, 0.1f, [&] { ++outs; });
    Run(3);
    EXPECT_EQ(outs, 1);
}

TEST_F(FadeFixture, FadingOutDeactivatesTheCoverBeforeCallingBack) {
    // A zero duration raises the cover within one frame, and the empty callback is skipped.
    fade->Fade(true, 0.f, {});
    Run(1);
    // Starting from true means that false can only come from the callback, which must run after
    // the cover is deactivated.
    bool activeAtCallback = true;
    fade->Fade(false, 0.1f, [&] { activeAtCallback = cover->gameObject().activeSelf(); });
    Run(3);
    EXPECT_FALSE(activeAtCallback);
    EXPECT_FLOAT_EQ(cover->alpha, 0);
}

TEST_F(FadeFixture, TurningMidFadeDropsTheFirstCallback) {
    int ins = 0, outs = 0;
    fade->Fade(true, 0.4f, [&] { ++ins; });
    Run(2);
    // The fade in has run 0.1 of its 0.4 seconds. Turning back discards its callback for good, so
    // only the fade out reports its end.
    fade->Fade(false, 0.1f, [&] { ++outs; });
    Run(4);
    EXPECT_EQ(ins, 0);
    EXPECT_EQ(outs, 1);
    EXPECT_FALSE(fade->IsFadeIn());
}

}  // namespace
