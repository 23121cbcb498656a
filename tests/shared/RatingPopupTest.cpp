/*
 * Follows the rating popup through every way out of it, with a panel wired by hand and a local
 * review platform that counts requests, launches and opened pages. One to three stars lead to the
 * feedback step, four need a confirmation before the review starts, and five start it on their
 * own. Closing restores time and the world's earlier pause state. Rating flags live in two places,
 * the save store behind PanelRating's static functions and the user record, and the tests check
 * which exit writes which.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "shared/Rating/InAppReview.h"
#include "shared/Rating/PanelRating.h"
#include "shared/Models/UserData.h"
#include "shared/Services/IWorldPause.h"

using namespace Tessark;

namespace {

// Stands in for the world: the popup only uses its pause flag.
struct FakeWorldPause final : IWorldPause {
    bool IsUniversalPause = false;
    bool GetUniversalPause() const override { return IsUniversalPause; }
    void SetUniversalPause(bool paused) override { IsUniversalPause = paused; }
};


// The folder is unique to the process and the file to the running test, so no test can see flags
// stored by another. The name comes from the current test, so this works only while one is
// running.
std::filesystem::path FreshStoreFile() {
    auto dir = std::filesystem::temp_directory_path() / ("tessark-rating-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    std::filesystem::remove(file);
    return file;
}

struct RatingFixture : ::testing::Test {
    Models::UserData user;
    std::unique_ptr<Engine::SaveFileStore> store;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    FakeWorldPause worldPause;
    FakeWorldPause* world = &worldPause;
    PanelRating* panel = nullptr;
    Review::LocalReviewPlatform platform;
    std::shared_ptr<Engine::Sprite> gold = std::make_shared<Engine::Sprite>();
    std::shared_ptr<Engine::Sprite> silver = std::make_shared<Engine::Sprite>();

    Engine::UI::Button& AddButton(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& o = parent.CreateChild(name);
        o.AddComponent<Engine::UI::Image>();
        return o.AddComponent<Engine::UI::Button>();
    }

    void SetUp() override {
        store = std::make_unique<Engine::SaveFileStore>(FreshStoreFile());
        PanelRating::SetStore(store.get());
        loop.scenes().Register("Gameplay", [](Engine::Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("Gameplay");


        auto& review = scene->CreateGameObject("InAppReview").AddComponent<InAppReview>();
        // The review component talks to this local platform, so the tests can count its calls and
        // make its steps fail.
        review.SetPlatform(&platform);

        Engine::GameObject& popup = scene->CreateGameObject("PanelRating");
        // The popup is made inactive before the panel is added, so the panel's references and its
        // Construct call are in place before Show first activates it.
        popup.SetActive(false);
        Engine::GameObject& step1 = popup.CreateChild("Step1");
        Engine::GameObject& step2 = popup.CreateChild("Step2");
        panel = &popup.AddComponent<PanelRating>();
        panel->_step1 = &step1;
        panel->_step2 = &step2;
        for (int k = 0; k < 5; ++k) panel->_btnArray[static_cast<size_t>(k)] = &AddButton(step1, "Star" + std::to_string(k));
        panel->_goldStar = gold;
        panel->_silverStar = silver;
        panel->_btnRate = &AddButton(step1, "Rate");
        panel->_btnLater = &AddButton(step1, "Later");
        panel->_btnNever = &AddButton(step1, "Never");
        panel->_btnNoThanks = &AddButton(step2, "NoThanks");
        panel->_btnGiveFeedback = &AddButton(step2, "GiveFeedback");
        panel->Construct(user, *world);
    }
    void TearDown() override { PanelRating::SetStore(nullptr); }

    void Frames(int n) {
        // A frame is 0.05 seconds, so two frames make one tick of the star filling.
        for (int i = 0; i < n; ++i) loop.Step(0.05f);
    }
    int GoldStars() const {
        int n = 0;
        for (auto* b : panel->_btnArray) n += b->GetComponent<Engine::UI::Image>()->sprite == gold ? 1 : 0;
        return n;
    }
    bool Shown() const { return panel->gameObject().activeSelf(); }
    // The index counts from zero, so Choose(2) presses the third star. The click must be accepted,
    // which fails the test if the star is locked.
    void Choose(int star) { ASSERT_TRUE(panel->_btnArray[static_cast<size_t>(star)]->SimulateClick()); }
};

TEST_F(RatingFixture, ShowingStopsTimePausesTheWorldAndResetsTheStars) {
    panel->Show();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(user.IsCalledShowRate);
    // Time stands still while the popup is open, so its star filling and its closing delays have
    // to run on real time.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(world->IsUniversalPause);
    EXPECT_EQ(GoldStars(), 0);
    EXPECT_FALSE(panel->_btnRate->interactable);
    EXPECT_TRUE(panel->_step1->activeSelf());
    EXPECT_FALSE(panel->_step2->activeSelf());
}

TEST_F(RatingFixture, ThirdStarFillsOneStarEveryTenthOfASecondThenConfirmAsksForFeedback) {
    panel->Show();
    Choose(2);
    // The first star turns gold with the click, the second after 0.1 seconds and the third after
    // 0.2.
    EXPECT_EQ(GoldStars(), 1);
    Frames(2);
    EXPECT_EQ(GoldStars(), 2);
    Frames(2);
    EXPECT_EQ(GoldStars(), 3);
    // Rate stays locked for one more tick after the last star, and opens at 0.3 seconds.
    EXPECT_FALSE(panel->_btnRate->interactable);
    Frames(2);
    EXPECT_TRUE(panel->_btnRate->interactable);
    EXPECT_EQ(GoldStars(), 3);
    EXPECT_FALSE(PanelRating::IsRated());

    ASSERT_TRUE(panel->_btnRate->SimulateClick());
    EXPECT_TRUE(PanelRating::IsRated());
    EXPECT_TRUE(user.IsRate);
    EXPECT_FALSE(panel->_step1->activeSelf());
    EXPECT_TRUE(panel->_step2->activeSelf());
    // These 1.5 seconds are longer than the delays after which four and five stars close the
    // popup, so the feedback step is shown to wait for the player.
    Frames(30);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(platform.requests, 0);

    ASSERT_TRUE(panel->_btnGiveFeedback->SimulateClick());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(world->IsUniversalPause);
}

TEST_F(RatingFixture, FifthStarStartsTheReviewAndHidesWithoutConfirm) {
    panel->Show();
    Choose(4);
    // Five stars are full after 0.4 seconds. The next tick, at 0.5, stores the rating and requests
    // the review without a press on Rate.
    Frames(8);
    EXPECT_EQ(GoldStars(), 5);
    EXPECT_FALSE(PanelRating::IsRated());
    Frames(2);
    EXPECT_TRUE(PanelRating::IsRated());
    EXPECT_TRUE(user.IsRate);
    EXPECT_EQ(platform.requests, 1);
    // The popup stays up for 0.9 seconds after the review starts: 17 frames end at 0.85, and two
    // more pass the limit. Meanwhile the review has launched, so the store page is not opened.
    Frames(17);  // 0.85 s
    EXPECT_EQ(platform.launches, 1);
    EXPECT_TRUE(platform.openedUrls.empty());
    EXPECT_TRUE(Shown());
    Frames(2);  // past 0.9 s
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(RatingFixture, FourStarsAndConfirmReviewAndHideAfterEightTenths) {
    panel->Show();
    Choose(3);
    // Four stars are full after 0.3 seconds and Rate opens at 0.4, which is these eight frames.
    Frames(8);
    ASSERT_TRUE(panel->_btnRate->interactable);
    ASSERT_TRUE(panel->_btnRate->SimulateClick());
    EXPECT_EQ(platform.requests, 1);
    // The delay counts from the confirmation: 15 frames stop at 0.75 seconds, and 17 reach 0.85,
    // past the 0.8 limit.
    Frames(15);  // 0.75 s
    EXPECT_TRUE(Shown());
    Frames(2);
    EXPECT_FALSE(Shown());
}

TEST_F(RatingFixture, FailingReviewStepsOpenTheStorePage) {
    struct Case {
        bool failRequest, failLaunch;
        int launches;
    };
    // A failed request ends the attempt before any launch, while a failed launch has already been
    // counted once. Either way the store page opens exactly once.
    for (Case c : {Case{true, false, 0}, Case{false, true, 1}}) {
        SCOPED_TRACE(c.failRequest ? "request fails" : "launch fails");
        // Assigning a fresh value resets the counters and opened pages in place, so the pointer
        // held by InAppReview stays valid for the second case.
        platform = Review::LocalReviewPlatform{};
        platform.failRequest = c.failRequest;
        platform.failLaunch = c.failLaunch;
        InAppReview::Instance()->StartRequestReview();
        Frames(3);
        EXPECT_EQ(platform.launches, c.launches);
        ASSERT_EQ(platform.openedUrls.size(), 1u);
        EXPECT_EQ(platform.openedUrls[0], "market://details?id=com.tessark.sandbox");
        EXPECT_FALSE(InAppReview::Instance()->playReviewInfo.has_value());
    }
}

TEST_F(RatingFixture, AWorldPausedBeforeOpeningStaysPausedAfterClosing) {
    // The panel has to remember the pause state it found. If closing simply cleared the flag, a
    // world paused for another reason would start running again.
    world->IsUniversalPause = true;
    panel->Show();
    ASSERT_TRUE(panel->_btnLater->SimulateClick());
    EXPECT_TRUE(world->IsUniversalPause);
}

TEST_F(RatingFixture, LaterOnlyHides) {
    panel->Show();
    ASSERT_TRUE(panel->_btnLater->SimulateClick());
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(PanelRating::IsRated());
    EXPECT_FALSE(user.IsRate);
    EXPECT_FALSE(user.IsCalledShowRateSecondTime);
}

// Never counts as a final answer: it sets the stored rated flag and all three flags of the user
// record, where Later sets none of the rated ones.
TEST_F(RatingFixture, NeverSetsEveryRatingFlag) {
    panel->Show();
    ASSERT_TRUE(panel->_btnNever->SimulateClick());
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(PanelRating::IsRated());
    EXPECT_TRUE(user.IsRate);
    EXPECT_TRUE(user.IsCalledShowRate);
    EXPECT_TRUE(user.IsCalledShowRateSecondTime);
}

TEST_F(RatingFixture, NoThanksStoresTheRatedFlagOnly) {
    panel->Show();
    Choose(0);
    Frames(4);
    ASSERT_TRUE(panel->_btnRate->SimulateClick());
    // Confirming has just set this flag. Clearing it by hand shows whether No Thanks writes it
    // again, which it must not.
    user.IsRate = false;
    ASSERT_TRUE(panel->_btnNoThanks->SimulateClick());
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(PanelRating::IsRated());
    EXPECT_FALSE(user.IsRate);
}

TEST_F(RatingFixture, ShowIfSatisfiedConditionRecordsTheCallAndRespectsTheRatedFlag) {
    EXPECT_FALSE(PanelRating::IsCallShowRate());
    // The argument decides whether the popup opens, not the result: false still records the call
    // and returns true but shows nothing. The result turns false only once the rated flag is
    // stored.
    EXPECT_TRUE(panel->ShowIfSatisfiedCondition(false));
    EXPECT_TRUE(PanelRating::IsCallShowRate());
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(panel->ShowIfSatisfiedCondition(true));
    EXPECT_TRUE(Shown());
    panel->Hide();
    // The flag is written straight into the store, which shows that the panel reads the stored
    // value and not a copy of its own.
    store->Save(PanelRating::IsRatedKey, true);
    EXPECT_FALSE(panel->ShowIfSatisfiedCondition(true));
    EXPECT_FALSE(Shown());
}

}  // namespace
