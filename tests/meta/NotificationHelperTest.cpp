/*
 * Tests the notification helper against a local platform that records what it is asked to do, and
 * the loading of reminder texts from JSON. The fixture creates one helper in a loaded scene; tests
 * call it directly and then read channels, scheduled entries and cancel counts from the platform.
 * Permission answers arrive over several frames, so that test steps the loop by hand. The config
 * tests need no scene and check that faulty texts cost a log message, not a failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/util/Resources.h"
#include "meta/Notifications/NotificationConfig.h"
#include "meta/Notifications/NotificationHelper.h"
#include "meta/Notifications/NotificationPlatform.h"

using namespace Tessark::Engine;
using namespace Tessark::Notifications;
using namespace std::chrono;

namespace {

struct HelperFixture : ::testing::Test {
    FakeClock clock;
    // Declared before the loop, so it is destroyed after it; helpers in the scene hold its
    // address.
    LocalNotificationPlatform platform;
    FrameLoop loop;
    // Set by the scene callback during LoadScene and owned by the scene.
    NotificationHelper* helper = nullptr;

    void SetUp() override {
        Time::SetClock(&clock);
        Resources::SetRoot(TESSARK_CONTENT_DIR);
        loop.scenes().Register("S", [this](Scene& s) {
            helper = &s.CreateGameObject("Helper").AddComponent<NotificationHelper>(&platform);
        });
        loop.scenes().LoadScene("S");
    }
    void TearDown() override {
        loop.Quit();
        Time::SetClock(nullptr);
    }
};

TEST_F(HelperFixture, LastHelperToWakePublishesItselfAndDestructionClearsIt) {
    EXPECT_EQ(NotificationHelper::Instance, helper);
    auto& second = loop.scenes().GetActiveScene()->CreateGameObject("Second").AddComponent<NotificationHelper>(&platform);
    EXPECT_EQ(NotificationHelper::Instance, &second);
    Destroy(&second.gameObject());
    loop.Step(0.1f);
    // The first helper is still in the scene but is not published again: Instance stays null after
    // the latest one goes.
    EXPECT_EQ(NotificationHelper::Instance, nullptr);
}

TEST_F(HelperFixture, ChannelIsRegisteredOnceAndCancelOnlyWhenAsked) {
    helper->Initialize(false);
    helper->Initialize(true);
    helper->Initialize(true);
    EXPECT_EQ(platform.channels().size(), 1u);
    EXPECT_TRUE(helper->initialized);
    // Three calls, two of them with true, give two cancels, while the channel is registered a
    // single time.
    EXPECT_EQ(platform.cancelAllCount(), 2);
}

TEST_F(HelperFixture, SendNotificationSetsOnlyTheOptionsGiven) {
    helper->Initialize(false);
    // The fake clock does not move between these calls, so fire times can be compared exactly.
    auto now = Time::WallNow();
    helper->SendNotification("T", "X", hours(3), std::nullopt, std::string("large"), std::nullopt);
    // The empty string is a given value, not a missing one: it must arrive as an optional holding
    // "", unlike nullopt above.
    helper->SendNotification("T2", "X2", minutes(5), std::string("small"), std::string("large"), std::string(""),
                             hours(24));
    ASSERT_EQ(platform.scheduled().size(), 2u);
    const auto& plain = platform.scheduled()[0];
    EXPECT_EQ(plain.fireTime, now + hours(3));
    EXPECT_FALSE(plain.smallIcon);
    EXPECT_FALSE(plain.largeIcon);  // icons go only with a small icon
    EXPECT_FALSE(plain.intentData);
    EXPECT_FALSE(plain.repeatInterval);
    const auto& full = platform.scheduled()[1];
    EXPECT_EQ(full.fireTime, now + minutes(5));
    EXPECT_EQ(full.smallIcon, std::optional<std::string>("small"));
    EXPECT_EQ(full.largeIcon, std::optional<std::string>("large"));
    EXPECT_EQ(full.intentData, std::optional<std::string>(""));
    EXPECT_EQ(full.repeatInterval, std::optional<system_clock::duration>(hours(24)));
    EXPECT_EQ(full.channelId, "channel_id");
}

TEST_F(HelperFixture, PermissionRequestWaitsFrameByFrameForTheAnswer) {
    struct Case {
        PermissionStatus answer;
        bool granted;
    };
    // Allowed comes first, so the next round also shows that an earlier grant does not count while
    // a new request is pending.
    for (Case c : {Case{PermissionStatus::Allowed, true}, Case{PermissionStatus::Denied, false},
                   Case{PermissionStatus::NotificationsBlocked, false}}) {
        platform.permissionAnswer = c.answer;
        // The platform reports the request as pending for three reads; the five frames below leave
        // room for the answer after them.
        platform.permissionPendingReads = 3;
        std::optional<PermissionStatus> got;
        helper->RequestPermision([&](PermissionStatus s) { got = s; });
        // The callback must not run inside the request itself, even when the answer is already
        // set.
        EXPECT_FALSE(got);
        EXPECT_FALSE(helper->IsPermissionGranted());
        for (int i = 0; i < 5; ++i) loop.Step(0.1f);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.answer);
        EXPECT_EQ(helper->IsPermissionGranted(), c.granted);
    }
}

TEST_F(HelperFixture, AppOpenedFromNotificationGivesItsCustomData) {
    // Without an opening notification the result is an empty string, so callers need no null
    // check.
    EXPECT_EQ(helper->AppWasOpenFromNotification(), "");
    ScheduledNotification opened;
    opened.intentData = "daily";
    platform.openedFrom = opened;
    EXPECT_EQ(helper->AppWasOpenFromNotification(), "daily");
}

TEST(NotificationConfigTest, ShippedTextsLoad) {
    Resources::SetRoot(TESSARK_CONTENT_DIR);
    NotificationConfig config = NotificationConfig::Load();
    ASSERT_GE(config.NotiContents().size(), 5u);
    for (const auto& c : config.NotiContents()) {
        EXPECT_FALSE(c.Tittle.empty());
        EXPECT_FALSE(c.Des.empty());
    }
}

TEST(NotificationConfigTest, FaultyTextsAreLoggedNotFatal) {
    struct Case {
        const char* json;
        size_t kept;
    };
    // The last row keeps one of four entries: the others have a number as title, are no object, or
    // lack a title.
    const Case cases[] = {
        {"not json", 0},
        {"[1, 2]", 0},
        {R"({"notiContents": 3})", 0},
        {R"({"notiContents": [{"Tittle": "a", "Des": "b"}, {"Tittle": 5}, "x", {"Des": "c"}]})", 1},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so a message from an earlier row cannot satisfy the check.
        Log::Capture capture;
        NotificationConfig config = NotificationConfig::Parse(c.json, "test.json");
        EXPECT_EQ(config.NotiContents().size(), c.kept) << c.json;
        EXPECT_TRUE(capture.Contains("test.json")) << c.json;
    }
    Log::Capture capture;
    // A missing file gives an empty config and a message naming the file, the same outcome as
    // unreadable text.
    EXPECT_TRUE(NotificationConfig::Load("notifications/Missing.json").NotiContents().empty());
    EXPECT_TRUE(capture.Contains("Missing.json"));
}

}  // namespace
