/*
 * Exercises the yes/no popup by simulated clicks and direct calls, recording each answer it
 * raises. An answer first hides the popup and then calls the onConfirm listeners, while closing
 * hides it silently. Most tests use the popup built by Create; the last two assemble one by hand
 * to leave out a button.
 */
#include "HudTestSupport.h"
#include "world/Hud/ConfirmPopup.h"

using namespace HudTest;
using Tessark::UI::ConfirmPopup;

namespace {

struct ConfirmPopupTest : HudFixture {
    ConfirmPopup* popup = nullptr;
    std::vector<bool> answers;
    std::vector<bool> shownWhenAnswered;
    void SetUp() override {
        HudFixture::SetUp();
        popup = &ConfirmPopup::Create(*canvasObject, "Question", "ui_confirm_clear");
        popup->onConfirm += [this](bool yes) {
            answers.push_back(yes);
            // Sampled inside the callback, because only there can hiding before the answer be told
            // from hiding after it.
            shownWhenAnswered.push_back(popup->IsDisplayed());
        };
        // One frame passes so that the popup has started before a test touches it.
        Frame();
    }
};

TEST_F(ConfirmPopupTest, StartsHiddenAndShowsOnRequest) {
    EXPECT_FALSE(popup->IsDisplayed());
    popup->Display(true);
    EXPECT_TRUE(popup->IsDisplayed());
    popup->Display(false);
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_TRUE(answers.empty());
}

TEST_F(ConfirmPopupTest, YesAndNoHideThenAnswer) {
    // Three rounds also show that the popup can be opened again after an answer.
    for (bool yes : {true, false, true}) {
        popup->Display(true);
        // The click reports whether the button accepted it, so a press that was ignored fails here
        // and not in the later comparison.
        ASSERT_TRUE((yes ? popup->_yesBtn : popup->_noBtn)->SimulateClick());
        EXPECT_FALSE(popup->IsDisplayed());
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    // Every answer is raised after the popup has hidden.
    EXPECT_EQ(shownWhenAnswered, (std::vector<bool>{false, false, false}));
}

TEST_F(ConfirmPopupTest, CloseOnlyHidesAndAnswersNothing) {
    popup->Display(true);
    ASSERT_NE(popup->_closeBtn, nullptr);
    ASSERT_TRUE(popup->_closeBtn->SimulateClick());
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_TRUE(answers.empty());
    // A hidden popup's buttons cannot be pressed.
    EXPECT_FALSE(popup->_yesBtn->SimulateClick());
    EXPECT_TRUE(answers.empty());
}

TEST_F(ConfirmPopupTest, DoConfirmAnswersDirectly) {
    popup->Display(true);
    popup->DoConfirm(false);
    EXPECT_FALSE(popup->IsDisplayed());
    EXPECT_EQ(answers, (std::vector<bool>{false}));
}

TEST_F(ConfirmPopupTest, EveryListenerHearsTheAnswer) {
    int second = 0;
    // Yes adds 1 and no adds 10, so a total of 1 means exactly one call, with yes.
    popup->onConfirm += [&](bool yes) { second += yes ? 1 : 10; };
    popup->Display(true);
    ASSERT_TRUE(popup->_yesBtn->SimulateClick());
    EXPECT_EQ(second, 1);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(ConfirmPopupTest, APopupWithoutCloseButtonStillAnswers) {
    Engine::GameObject& root = canvasObject->CreateChild("Bare");
    // The object stays inactive while its references are assigned. Activating it first would let
    // the popup start with null buttons.
    root.SetActive(false);
    auto& bare = root.AddComponent<ConfirmPopup>();
    Engine::GameObject& content = root.CreateChild("Content");
    bare._contentHolder = &content;
    bare._yesBtn = &content.CreateChild("Yes").AddComponent<Engine::UI::Button>();
    bare._noBtn = &content.CreateChild("No").AddComponent<Engine::UI::Button>();
    int yes = 0, no = 0;
    // The conditional yields one of the two counters itself, so the increment lands on the
    // matching one.
    bare.onConfirm += [&](bool answer) { ++(answer ? yes : no); };
    root.SetActive(true);
    bare.Display(true);
    ASSERT_TRUE(bare._noBtn->SimulateClick());
    EXPECT_EQ(no, 1);
    EXPECT_FALSE(bare.IsDisplayed());
    EXPECT_EQ(yes, 0);
}

TEST_F(ConfirmPopupTest, AMissingAnswerButtonIsReported) {
    // Capturing has to begin before the activation below, since that is when the popup reports the
    // missing button.
    Engine::Log::Capture log;
    Engine::GameObject& root = canvasObject->CreateChild("Broken");
    root.SetActive(false);
    auto& broken = root.AddComponent<ConfirmPopup>();
    broken._contentHolder = &root.CreateChild("Content");
    broken._yesBtn = &broken._contentHolder->CreateChild("Yes").AddComponent<Engine::UI::Button>();
    root.SetActive(true);
    EXPECT_TRUE(log.Contains("lacks its yes or no button"));
    broken.Display(true);
    // The missing button is reported but does not disable the popup: the one that exists still
    // answers and hides it.
    ASSERT_TRUE(broken._yesBtn->SimulateClick());
    EXPECT_FALSE(broken.IsDisplayed());
}

}  // namespace
