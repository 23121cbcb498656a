/*
 * Exercises the puzzle side of the game flow: loading levels, polling them for a win or loss, the
 * game-over pause and cards, skips, replays, progress, interstitials and the rating prompt. A test
 * sets up levels, stored progress and remote values first, lets Make build the controller, then
 * drives it with clicks, card callbacks and stepped frames. Results are read back from the
 * recorded events, ads and cards and from userData. Level indices start at 0 in the code, while
 * the logged index is one higher.
 */
#include <cmath>
#include <limits>

#include "FlowTestScene.h"

namespace {
using namespace FlowTest;

struct FlowLevels : FlowScene {
    // Enters the puzzles on the unlocked level and clears the entry's records.
    void EnterPuzzles(int levels, int unlocked = 0) {
        // Levels and progress have to be set before Make, and the click then loads the level at
        // index userData.level: unlocked = 2 loads index 2, which the events report as 3.
        AddLevels(levels);
        userData.level = unlocked;
        Make();
        Click(ui.playPuzzleBtn());
        TakeFades();
        loadTime = Engine::Time::time();
    }
    float loadTime = 0;
    // Frames until the poll has ended the level (at most a few seconds).
    void RunUntilGameOver() {
        // Bounded, so a level that does not end fails the assertion below instead of hanging the
        // test.
        for (int i = 0; i < 100 && !flow->IsGameOver(); ++i) Frame();
        ASSERT_TRUE(flow->IsGameOver());
    }
    // Milliseconds of game time since the level was first entered.
    long long MillisSinceEntry() const { return std::llround((Engine::Time::time() - loadTime) * 1000.0); }
    // Runs frames until the poll ended the level, then through the game-over pause.
    void FinishLevel(bool win) {
        (win ? probe->win : probe->lose) = true;
        // Long enough to pass the one-second wait before the first check, yet still inside the
        // pause that follows the game over.
        Run(1.2f);
        ASSERT_TRUE(flow->IsGameOver());
        // Cleared before the pause runs out, because probe outlives the level and a flag left on
        // would end the next level at its first check.
        probe->win = probe->lose = false;
        Run(1.5f);
    }
};

// Both outcomes are set from the start, so the order of the checks decides. At 0.9 seconds neither
// has been asked; by 1.1 the loss has been asked once and ends the level, so the win is not asked
// at all.
TEST_F(FlowLevels, ThePollWaitsASecondOfGameTimeAndALossWinsOverAWin) {
    EnterPuzzles(3);
    probe->lose = probe->win = true;
    Run(0.9f);
    EXPECT_EQ(probe->loseChecks, 0);
    EXPECT_FALSE(flow->IsGameOver());
    Run(0.2f);
    EXPECT_EQ(probe->loseChecks, 1);
    EXPECT_EQ(probe->winChecks, 0);
    EXPECT_TRUE(flow->IsGameOver());
    EXPECT_EQ(analytics.Count("level_fail"), 1);
    EXPECT_EQ(analytics.Count("level_complete"), 0);
    EXPECT_EQ(analytics.Last("level_fail")->Param("index"), "1");
    EXPECT_EQ(sound.played, std::vector<SFXKey>{SFXKey::PuzzleLose});
    EXPECT_TRUE(ui.blocked);
    EXPECT_EQ(ui.confetti, 0);
    EXPECT_EQ(probe->hintsOff, 1);
    // The poll is off now.
    Run(2.f);
    EXPECT_EQ(probe->loseChecks, 1);
    EXPECT_FALSE(ui.blocked);
    EXPECT_EQ(loseCard.opened, std::vector<int>{0});
    EXPECT_TRUE(winCard.opened.empty());
}

// The wait is measured in scaled time. Three seconds at scale 0 leave the level timer at 0, so the
// full second still has to pass once the scale is 1 again.
TEST_F(FlowLevels, ThePollStandsStillWhileGameTimeIsStopped) {
    EnterPuzzles(2);
    probe->win = true;
    Engine::Time::SetTimeScale(0);
    Run(3.f);
    EXPECT_EQ(probe->loseChecks, 0);
    EXPECT_FLOAT_EQ(flow->LevelTimer(), 0);
    Engine::Time::SetTimeScale(1);
    Run(1.1f);
    EXPECT_EQ(probe->winChecks, 1);
    EXPECT_TRUE(flow->IsGameOver());
}

// Index 1 is won: the events say 2, the page marks 1 as completed, and userData.level moves to 2,
// which the page activates. The card opens between 1.3 and 1.4 seconds later, and input stays
// blocked until then.
TEST_F(FlowLevels, AWinUnlocksTheNextLevelCelebratesAndOpensTheWinCardAfterThePause) {
    EnterPuzzles(5, 1);
    probe->win = true;
    RunUntilGameOver();
    const Logged* complete = analytics.Last("level_complete");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->Param("index"), "2");
    EXPECT_EQ(complete->Param("location"), "puzzle");
    EXPECT_NEAR(std::stoll(complete->Param("time")), MillisSinceEntry(), 1);
    EXPECT_EQ(analytics.Count("FTUE_level_win_2"), 1);
    EXPECT_EQ(analytics.Count("level_win_2"), 1);
    EXPECT_EQ(page.completed, std::vector<int>{1});
    EXPECT_EQ(userData.level, 2);
    EXPECT_EQ(page.active, std::vector<int>{2});
    EXPECT_EQ(sound.played, std::vector<SFXKey>{SFXKey::PuzzleWin});
    EXPECT_EQ(ui.confetti, 1);
    EXPECT_TRUE(ui.blocked);
    EXPECT_EQ(ads.banners, 1);
    EXPECT_FLOAT_EQ(flow->LevelTimer(), 0);

    Run(1.3f);
    EXPECT_TRUE(winCard.opened.empty());
    Run(0.1f);
    EXPECT_EQ(winCard.opened, std::vector<int>{1});
    EXPECT_FALSE(ui.blocked);
    // The first game over of the run asks for no interstitial.
    EXPECT_EQ(ads.Count("inter_gameOver"), 0);
}

// Progress moves when the win is at the stored level. Winning index 0 with 2 stored changes
// nothing; winning index 2 raises it to 3, which equals the number of levels.
TEST_F(FlowLevels, WinningAnOlderLevelKeepsTheProgressAndTheLastLevelActivatesNothing) {
    EnterPuzzles(3, 2);
    userData.level = 2;
    flow->LoadPuzzleLevel(0);
    FinishLevel(true);
    EXPECT_EQ(userData.level, 2);
    EXPECT_TRUE(page.active.empty());
    flow->LoadPuzzleLevel(2);
    FinishLevel(true);
    EXPECT_EQ(userData.level, 3);
    EXPECT_TRUE(page.active.empty());  // no level 3 to activate
}

// PlayCount counts game overs since an interstitial was last shown. The first gives 1 and asks for
// nothing, the second gives 2 and asks in vain, so the count stays; at the third the ad shows and
// the count returns to 0.
TEST_F(FlowLevels, TheGameOverInterstitialComesFromTheSecondGameOverAndResetsOnlyWhenShown) {
    EnterPuzzles(3);
    FinishLevel(false);
    EXPECT_EQ(ads.Count("inter_gameOver"), 0);
    EXPECT_EQ(flow->PlayCount(), 1);

    loseCard.restart.Invoke();
    FinishLevel(false);
    EXPECT_EQ(ads.Count("inter_gameOver"), 1);  // not shown: capped or not ready
    EXPECT_EQ(flow->PlayCount(), 2);

    loseCard.restart.Invoke();
    ads.willShowInter = true;
    FinishLevel(false);
    EXPECT_EQ(ads.Count("inter_gameOver"), 2);
    EXPECT_EQ(flow->PlayCount(), 0);
    // The card opens at once under the ad.
    EXPECT_EQ(loseCard.opened.size(), 3u);
}

TEST_F(FlowLevels, TheLoseCardsReplayReloadsTheSameLevelWithoutAdOrEvent) {
    EnterPuzzles(4, 3);
    FinishLevel(false);
    const size_t interCount = ads.inters.size();
    const size_t logged = analytics.log.size();
    loseCard.restart.Invoke();
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    // Index 3 is created twice and disposed once: a replay builds a new level instead of resetting
    // the old one.
    EXPECT_EQ(probe->created, (std::vector<int>{3, 3}));
    EXPECT_EQ(probe->disposes, 1);
    EXPECT_FALSE(flow->IsGameOver());
    EXPECT_EQ(ads.inters.size(), interCount);
    // Only the stored progress property is touched.
    for (size_t i = logged; i < analytics.log.size(); ++i) EXPECT_EQ(analytics.log[i].kind, "property");
}

// Relies on the fixture's remote values, which put the unblock at level 3 (index 2) and the rating
// at level 7 (index 6). The unblock comes with the Next button, not with the win.
TEST_F(FlowLevels, NextAfterLevelThreeUnblocksInterstitialsAndAfterLevelSevenOffersTheRating) {
    EnterPuzzles(10, 2);
    FinishLevel(true);
    EXPECT_FALSE(userData.UnblockInter);
    winCard.next.Invoke();
    EXPECT_TRUE(userData.UnblockInter);
    EXPECT_EQ(ads.blockHistory.back(), false);
    EXPECT_EQ(flow->LevelStartLocation(), "next_level");
    EXPECT_EQ(analytics.Last("level_start")->Param("index"), "4");
    EXPECT_EQ(analytics.Last("level_start")->Param("location"), "next_level");
    EXPECT_EQ(analytics.Count("FTUE_level_play_4"), 1);
    EXPECT_EQ(analytics.Count("level_play_4"), 1);
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 3);
    EXPECT_EQ(rating.shows, 0);

    flow->LoadPuzzleLevel(6);
    FinishLevel(true);
    winCard.next.Invoke();
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 7);
    EXPECT_EQ(rating.shows, 1);
    EXPECT_TRUE(userData.IsCalledShowRate);
}

// Next asks for index 3, which a list of three levels does not have. The start event reports that
// request as 4, while loading stops at the last index and creates 2 again.
TEST_F(FlowLevels, NextAfterTheLastLevelLoadsTheLastLevelAgain) {
    EnterPuzzles(3, 2);
    FinishLevel(true);
    winCard.next.Invoke();
    EXPECT_EQ(analytics.Last("level_start")->Param("index"), "4");
    ASSERT_NE(flow->CurrentLevel(), nullptr);
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 2);
    EXPECT_EQ(probe->created, (std::vector<int>{2, 2}));
}

// A rate of 0 means off, so even finishing level 8 (index 7) triggers neither.
TEST_F(FlowLevels, ZeroRemoteRatesNeverUnblockNorOfferTheRating) {
    analytics.remote.puzzle_level_show_inter = 0;
    analytics.remote.level_show_rate = 0;
    EnterPuzzles(10, 7);
    FinishLevel(true);
    winCard.next.Invoke();
    EXPECT_FALSE(userData.UnblockInter);
    EXPECT_EQ(rating.shows, 0);
}

// The reward is granted inside the click, so the level is over when Click returns, without a frame
// or a set probe->win. The card still waits for the usual pause.
TEST_F(FlowLevels, SkippingARunningLevelRunsTheWholeWinPath) {
    EnterPuzzles(4, 0);
    puzzleMenu.shown = true;
    Click(puzzleMenu.skipLevelBtn());
    EXPECT_EQ(analytics.Last("btn_skip_level")->Param("index"), "1");
    EXPECT_EQ(analytics.Last("FTUE_level_skip_1")->Param("index"), "1");
    ASSERT_EQ(ads.rewards.size(), 1u);
    EXPECT_EQ(ads.rewards[0], (std::pair<std::string, std::string>{"reward_skipLevel", "skip_level"}));
    EXPECT_FALSE(puzzleMenu.shown);
    EXPECT_TRUE(flow->IsGameOver());
    EXPECT_EQ(analytics.Count("level_complete"), 1);
    EXPECT_EQ(userData.level, 1);
    EXPECT_EQ(ui.confetti, 1);
    Run(1.5f);
    EXPECT_EQ(winCard.opened, std::vector<int>{0});
}

// Without a reward the click is logged but the level runs on. In the second half the loss comes
// before the reward, which must not raise PlayCount from 1 to 2.
TEST_F(FlowLevels, AnUnfinishedSkipLeavesTheLevelRunningAndALateRewardEndsNothing) {
    EnterPuzzles(4, 0);
    ads.willReward = false;
    Click(ui.skipLevelPuzzle2Btn());
    EXPECT_FALSE(flow->IsGameOver());
    EXPECT_EQ(analytics.Count("btn_skip_level"), 1);
    EXPECT_EQ(analytics.Count("level_complete"), 0);

    // A reward granted after the level already ended does not end it a second time.
    ads.willReward = true;
    FinishLevel(false);
    Click(ui.skipLevelPuzzle2Btn());
    EXPECT_EQ(analytics.Count("level_complete"), 0);
    EXPECT_EQ(flow->PlayCount(), 1);
}

// The poll wait and the reported play time are separate clocks. This replay leaves the second one
// alone, so the logged time still includes the 2 seconds played before it.
TEST_F(FlowLevels, AMenuReplayKeepsTheTimerRunningIntoTheNextGameOver) {
    EnterPuzzles(3, 1);
    Run(2.f);
    Click(puzzleMenu.replayBtn());
    EXPECT_TRUE(ui.puzzleReplay.shown);
    EXPECT_EQ(analytics.Count("FTUE_level_replay_2"), 1);
    ui.puzzleReplay.Answer(false);
    EXPECT_EQ(ads.Count("inter_puzzleReplay"), 0);
    Click(puzzleMenu.replayBtn());
    ui.puzzleReplay.Answer(true);
    EXPECT_EQ(ads.Count("inter_puzzleReplay"), 1);
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.2f}});
    EXPECT_EQ(probe->created, (std::vector<int>{1, 1}));
    EXPECT_EQ(analytics.Count("level_replay_2"), 1);
    EXPECT_EQ(analytics.Last("level_replay")->Param("index"), "2");
    EXPECT_EQ(analytics.Last("level_replay")->Param("location"), "puzzle");

    // The reload resets the poll clock, so the next frame polls.
    probe->win = true;
    Frame();
    ASSERT_TRUE(flow->IsGameOver());
    EXPECT_GT(MillisSinceEntry(), 2000);
    EXPECT_NEAR(std::stoll(analytics.Last("level_complete")->Param("time")), MillisSinceEntry(), 1);
}

// With progress at 2, index 4 is locked, so selecting it causes no fade and keeps the running
// level. Index 1 loads behind the same fades as an entry from the home screen.
TEST_F(FlowLevels, TheLevelPageLoadsOnlyUnlockedLevelsFromTheList) {
    EnterPuzzles(6, 2);
    puzzleMenu.shown = true;
    Click(puzzleMenu.selectLevelBtn());
    EXPECT_FALSE(puzzleMenu.shown);
    EXPECT_TRUE(page.shown);
    EXPECT_EQ(page.active, std::vector<int>{2});

    page.select.Invoke(4);
    EXPECT_TRUE(fade.steps.empty());
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 2);
    EXPECT_FALSE(flow->IsGameOver());

    page.select.Invoke(1);
    ExpectFades(TakeFades(), {{true, 0.35f}, {false, 0.25f}});
    EXPECT_FALSE(page.shown);
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 1);
    EXPECT_EQ(flow->LevelStartLocation(), "level_list");
    EXPECT_EQ(analytics.Last("level_start")->Param("index"), "2");
    EXPECT_EQ(analytics.Last("level_start")->Param("location"), "level_list");
    EXPECT_EQ(analytics.Count("level_play_2"), 1);
}

// Index 14 is the fifteenth level and the last to be stored. Index 16 loads without changing the
// stored value, and 40 is clamped to 16, the last of the 17 levels.
TEST_F(FlowLevels, OnlyTheFirstFifteenLevelsAreRememberedAsTheLastPlayed) {
    EnterPuzzles(17, 0);
    flow->LoadPuzzleLevel(14);
    EXPECT_EQ(prefs->GetInt("LastLevelPlay"), 14);
    EXPECT_EQ(analytics.Property("last_level"), "15");
    flow->LoadPuzzleLevel(16);
    EXPECT_EQ(prefs->GetInt("LastLevelPlay"), 14);
    EXPECT_EQ(analytics.Property("last_level"), "15");
    flow->LoadPuzzleLevel(40);
    EXPECT_EQ(flow->CurrentLevel()->LevelIndex(), 16);
    // Three loads follow the entry, and each disposes the level before it, even when 40 lands on
    // the index already loaded.
    EXPECT_EQ(probe->disposes, 3);
}

TEST_F(FlowLevels, ToggleLevelUIReachesTheLevelOnlyWhenOneExists) {
    AddLevels(2);
    Make();
    Click(ui.toggleLevelUIBtn());
    EXPECT_EQ(probe->toggles, 0);
    Click(ui.playPuzzleBtn());
    Click(ui.toggleLevelUIBtn());
    EXPECT_EQ(probe->toggles, 1);
}

// The template is a plain object with no level on it. Two seconds of frames, twice the poll wait,
// show that polling copes with a null level.
TEST_F(FlowLevels, ATemplateWithoutALevelIsLoggedAndLeavesNoLevel) {
    Engine::GameObject& bad = scene->CreateGameObject("Broken");
    bad.SetActive(false);
    templates.push_back(&bad);
    Make();
    Click(ui.playPuzzleBtn());
    EXPECT_EQ(flow->CurrentLevel(), nullptr);
    Run(2.f);
    EXPECT_EQ(analytics.Count("level_complete") + analytics.Count("level_fail"), 0);
}

struct RatingCase {
    bool calledOnce, calledTwice, rated;
    bool shows;
};

TEST_F(FlowLevels, TheRatingPopupIsOfferedAtMostTwiceAndNeverAfterRating) {
    const RatingCase cases[] = {
        {false, false, false, true},
        {true, false, false, true},
        {true, true, false, false},
        {false, false, true, false},
        {true, false, true, false},
    };
    Make();
    // Each row overwrites all three flags, so earlier prompts leave no trace in the record; shows
    // keeps adding up, hence the difference.
    for (const RatingCase& c : cases) {
        userData.IsCalledShowRate = c.calledOnce;
        userData.IsCalledShowRateSecondTime = c.calledTwice;
        userData.IsRate = c.rated;
        const int before = rating.shows;
        flow->CheckForRating();
        EXPECT_EQ(rating.shows - before, c.shows ? 1 : 0) << c.calledOnce << c.calledTwice << c.rated;
        if (c.shows && c.calledOnce) {
            EXPECT_TRUE(userData.IsCalledShowRateSecondTime);
        }
    }
    // From a fresh record: either trigger twice, then never again.
    userData = Models::UserData{};
    const int before = rating.shows;
    flow->CheckForRating();
    // Both triggers share one record: the first call used the first prompt, this one uses the
    // second, and the last two find none left.
    flow->CheckForRatingPlayNewElement();
    flow->CheckForRating();
    flow->CheckForRatingPlayNewElement();
    EXPECT_EQ(rating.shows - before, 2);
}

// With rates 3 and 4, the third play unblocks interstitials, and the fourth offers the rating and
// sets the count to 0. Four more plays bring the second offer. The last four find the offers used
// up, so nothing resets the count and it ends at 4.
TEST_F(FlowLevels, NewElementPlaysInTheSandboxUnblockAndOfferTheRatingThenCountAgain) {
    analytics.remote.element_count_show_inter = 3;
    analytics.remote.element_count_show_rate = 4;
    Make();
    Click(ui.playSandboxBtn());
    for (int i = 0; i < 2; ++i) world->onPlayNewElement.Invoke();
    EXPECT_FALSE(userData.UnblockInter);
    world->onPlayNewElement.Invoke();
    EXPECT_TRUE(userData.UnblockInter);
    EXPECT_EQ(rating.shows, 0);
    world->onPlayNewElement.Invoke();
    EXPECT_EQ(rating.shows, 1);
    EXPECT_EQ(flow->SimulationPlayNewElementCount(), 0);
    for (int i = 0; i < 4; ++i) world->onPlayNewElement.Invoke();
    EXPECT_EQ(rating.shows, 2);
    for (int i = 0; i < 4; ++i) world->onPlayNewElement.Invoke();
    EXPECT_EQ(rating.shows, 2);
    // After the second prompt the count keeps growing.
    EXPECT_EQ(flow->SimulationPlayNewElementCount(), 4);
}

TEST_F(FlowLevels, NewElementPlaysInPuzzlesCountNothingButTheFirstFiveDropsAreLogged) {
    EnterPuzzles(2);
    palette.selected = "Water";
    for (int i = 0; i < 7; ++i) world->onPlayNewElement.Invoke();
    EXPECT_EQ(flow->SimulationPlayNewElementCount(), 0);
    for (int n = 1; n <= 5; ++n) {
        const Logged* drop = analytics.Last("FTUE_element_drop_" + std::to_string(n) + "_new");
        ASSERT_NE(drop, nullptr) << n;
        EXPECT_EQ(drop->kind, "once+af");
        EXPECT_EQ(drop->Param("name"), "Water");
    }
    EXPECT_EQ(analytics.Count("FTUE_element_drop_6_new"), 0);
    // The stored counter stops at 6, one past the last logged drop, although seven were made.
    EXPECT_EQ(prefs->GetInt("ElementDropCount"), 6);
}

}  // namespace
