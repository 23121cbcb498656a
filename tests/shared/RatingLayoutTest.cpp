/*
 * Checks the rating popup as PanelRating::Create builds it, with no references filled in by the
 * test. It first confirms that the buttons, stars and sprites exist and hang under the right step,
 * then clicks through the popup the way a player would. The store and the time scale are shared by
 * the whole process, so the fixture sets the store before building the panel and puts both back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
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


struct RatingLayoutTest : ::testing::Test {
    std::filesystem::path file;
    Models::UserData user;
    std::unique_ptr<Engine::SaveFileStore> store;
    Engine::FrameLoop loop;
    FakeWorldPause worldPause;
    FakeWorldPause* world = &worldPause;
    PanelRating* panel = nullptr;

    void SetUp() override {
        // The process id keeps test processes that run side by side from sharing a save file.
        // Removing the file first means that no rated flag is left from an earlier run.
        file = std::filesystem::temp_directory_path() / ("tessark-rating-layout-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(file);
        store = std::make_unique<Engine::SaveFileStore>(file);
        PanelRating::SetStore(store.get());
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        Engine::Scene* scene = loop.scenes().LoadScene("Gameplay");
        Engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        panel = &PanelRating::Create(canvas);
        panel->Construct(user, *world);
    }
    void TearDown() override {
        // The panel class holds a bare pointer to the store, so it is cleared here, before the
        // fixture's members are destroyed.
        PanelRating::SetStore(nullptr);
        // Showing the popup stops time for the whole process. A test that ends with it open would
        // otherwise leave time stopped for the next one.
        Engine::Time::SetTimeScale(1);
        std::filesystem::remove(file);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Step(0.05f);
    }
    // A star counts as gold when its image holds the very sprite object the panel keeps as gold,
    // which works only while the gold and silver sprites are different objects.
    int GoldStars() const {
        int n = 0;
        for (auto* b : panel->_btnArray) n += b->GetComponent<Engine::UI::Image>()->sprite == panel->_goldStar ? 1 : 0;
        return n;
    }
};

TEST_F(RatingLayoutTest, EveryReferenceIsSetAndThePopupStartsHidden) {
    EXPECT_FALSE(panel->gameObject().activeSelf());
    ASSERT_NE(panel->_step1, nullptr);
    ASSERT_NE(panel->_step2, nullptr);
    for (auto* star : panel->_btnArray) {
        ASSERT_NE(star, nullptr);
        EXPECT_NE(star->GetComponent<Engine::UI::Image>(), nullptr);
        // The panel switches between its steps by activating one and deactivating the other, so a
        // control under the wrong parent would show or vanish with the wrong step.
        EXPECT_TRUE(star->gameObject().IsChildOf(*panel->_step1));
    }
    ASSERT_TRUE(panel->_goldStar && panel->_silverStar);
    EXPECT_NE(panel->_goldStar, panel->_silverStar);
    for (auto* b : {panel->_btnRate, panel->_btnLater, panel->_btnNever}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->gameObject().IsChildOf(*panel->_step1));
    }
    for (auto* b : {panel->_btnNoThanks, panel->_btnGiveFeedback}) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->gameObject().IsChildOf(*panel->_step2));
    }
}

TEST_F(RatingLayoutTest, ThreeStarsAndRateLeadToTheFeedbackStepThenNoThanksCloses) {
    panel->Show();
    EXPECT_TRUE(panel->_step1->activeSelf());
    EXPECT_FALSE(panel->_step2->activeSelf());
    EXPECT_EQ(GoldStars(), 0);
    // SimulateClick reports whether the button accepted the click. Rate stays locked until a star
    // has been chosen and the filling has ended.
    EXPECT_FALSE(panel->_btnRate->SimulateClick());  // nothing chosen yet

    ASSERT_TRUE(panel->_btnArray[2]->SimulateClick());
    // Index 2 is the third star. Eight frames make 0.4 seconds, enough to fill three stars at a
    // tenth of a second each and then unlock Rate, although game time is stopped.
    Frames(8);
    EXPECT_EQ(GoldStars(), 3);
    ASSERT_TRUE(panel->_btnRate->SimulateClick());
    Frames(1);
    EXPECT_FALSE(panel->_step1->activeSelf());
    EXPECT_TRUE(panel->_step2->activeSelf());
    // The rating is stored when Rate is pressed, before the player answers the feedback step.
    EXPECT_TRUE(PanelRating::IsRated());

    ASSERT_TRUE(panel->_btnNoThanks->SimulateClick());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(world->IsUniversalPause);
}

TEST_F(RatingLayoutTest, LaterOnlyHides) {
    panel->Show();
    ASSERT_TRUE(panel->_btnLater->SimulateClick());
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Later leaves both the stored flag and the user's flag unset, so the popup may be offered
    // again.
    EXPECT_FALSE(PanelRating::IsRated());
    EXPECT_FALSE(user.IsRate);
}

}  // namespace
