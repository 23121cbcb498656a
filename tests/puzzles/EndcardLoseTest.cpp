/*
 * Opens the lose card on the shared end-card scene, presses its buttons through simulated clicks
 * and checks which requests come out, using the counters the fixture subscribed in its set-up. The
 * card itself pays nothing, so the player's money and the income log must stay untouched whenever
 * it alone is used. The last two tests bring in the win card as well, to check repeated
 * construction and the link objects through which the game flow reaches both controllers.
 */
#include "EndcardTestScene.h"
#include "puzzles/Endcard/LoseEndCardLink.h"
#include "puzzles/Endcard/WinEndCardLink.h"

using namespace EndcardTest;

namespace {
struct LoseCardTest : EndcardScene {};
}  // namespace

TEST_F(LoseCardTest, OpensOverTheWorldAndRemembersTheLevel) {
    EXPECT_FALSE(loseUi->IsDisplay());
    lose->InitEndCard(6);
    EXPECT_TRUE(loseUi->IsDisplay());
    EXPECT_EQ(lose->CurrentLevelIndex(), 6);
    EXPECT_EQ(loseUi->canvasGroup->alpha, 0.f);
    // The fade needs frames to advance: alpha is still 0 right after opening and must have reached
    // 1 within 0.4 s.
    Run(0.4f);
    EXPECT_FLOAT_EQ(loseUi->canvasGroup->alpha, 1.f);
}

TEST_F(LoseCardTest, EachButtonHidesTheCardAndRaisesOnlyItsOwnRequest) {
    struct Case {
        const char* button;
        int restarts, homes;
    };
    for (Case c : {Case{"replay", 1, 0}, Case{"home", 0, 1}}) {
        // The fixture's handlers stay subscribed across both cases, so the counters go back to
        // zero before each one.
        restartRequests = loseHomeRequests = 0;
        bool hiddenWhenRaised = false;
        // Both events get the same probe, so whichever one the clicked button raises records
        // whether the card was already hidden at that moment.
        int a = lose->onRestartLevelRequest += [&] { hiddenWhenRaised = !loseUi->IsDisplay(); };
        int b = lose->onReturnHomeRequest += [&] { hiddenWhenRaised = !loseUi->IsDisplay(); };
        lose->InitEndCard(2);
        Run(0.1f);
        auto* button = std::string(c.button) == "replay" ? loseUi->replayBtn : loseUi->homeBtn;
        ASSERT_TRUE(button->SimulateClick()) << c.button;
        EXPECT_FALSE(loseUi->IsDisplay()) << c.button;
        EXPECT_TRUE(hiddenWhenRaised) << "the card is hidden before the game flow hears of it";
        EXPECT_EQ(restartRequests, c.restarts) << c.button;
        EXPECT_EQ(loseHomeRequests, c.homes) << c.button;
        // A hidden card takes no further taps.
        EXPECT_FALSE(loseUi->replayBtn->SimulateClick());
        EXPECT_FALSE(loseUi->homeBtn->SimulateClick());
        // The probes capture a variable local to this pass by reference. Left subscribed, they
        // would write to a dead variable when the next case raises its request.
        lose->onRestartLevelRequest.Unsubscribe(a);
        lose->onReturnHomeRequest.Unsubscribe(b);
    }
    EXPECT_EQ(nextRequests + homeRequests, 0) << "the win card is not involved";
    EXPECT_EQ(user.money, 0);
    EXPECT_EQ(recorder().Count("cash_income"), 0);
}

TEST_F(LoseCardTest, ButtonsAreWiredOnceHoweverOftenTheCardIsConstructed) {
    // The set-up has already constructed both controllers once. If a second call added another
    // click handler, one click on replay would raise two requests instead of one.
    lose->Construct(user);
    win->Construct(user);
    lose->InitEndCard(0);
    ASSERT_TRUE(loseUi->replayBtn->SimulateClick());
    EXPECT_EQ(restartRequests, 1);
    win->InitEndCard(0);
    ASSERT_TRUE(winUi->nextLevelBtn->SimulateClick());
    Run(3);
    EXPECT_EQ(nextRequests, 1);
    EXPECT_DOUBLE_EQ(user.money, 200);
}

TEST_F(LoseCardTest, TheGameFlowsLinksOpenTheCardsAndCarryTheirRequests) {
    // Each link wraps an existing controller, and the test then talks only to the interface:
    // opening goes in through it and requests come back out through its events.
    Tessark::Endcard::WinEndCardLink winLink(*win);
    Tessark::Endcard::LoseEndCardLink loseLink(*lose);
    Tessark::IWinEndCardController& winFlow = winLink;
    Tessark::ILoseEndCardController& loseFlow = loseLink;
    int next = 0, winHome = 0, restart = 0, loseHome = 0;
    winFlow.onNextLevelRequest() += [&] { ++next; };
    winFlow.onReturnHomeRequest() += [&] { ++winHome; };
    loseFlow.onRestartLevelRequest() += [&] { ++restart; };
    loseFlow.onReturnHomeRequest() += [&] { ++loseHome; };
    loseFlow.InitEndCard(4);
    EXPECT_EQ(lose->CurrentLevelIndex(), 4);
    ASSERT_TRUE(loseUi->homeBtn->SimulateClick());
    winFlow.InitEndCard(5);
    EXPECT_EQ(win->CurrentLevelIndex(), 5);
    ASSERT_TRUE(winUi->returnHomeBtn->SimulateClick());
    // The win card pays before it raises its request, so the payout has to finish before the same
    // card is opened again for the next level button.
    Run(3);
    winFlow.InitEndCard(6);
    ASSERT_TRUE(winUi->nextLevelBtn->SimulateClick());
    Run(3);
    // Opened on the controller rather than through the link, the card must still deliver its
    // restart request to the link's subscriber.
    lose->InitEndCard(6);
    ASSERT_TRUE(loseUi->replayBtn->SimulateClick());
    EXPECT_EQ(next, 1);
    EXPECT_EQ(winHome, 1);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(loseHome, 1);
}
