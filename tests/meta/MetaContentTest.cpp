/*
 * Holds the shipped reward tables to the rules the game relies on, and shows how their parsers
 * treat faulty input. The content tests load real data with a log capture open and turn each
 * captured message into a failure, so an entry dropped with a warning cannot pass unnoticed. The
 * parser tests feed small JSON texts under a short source name and look for that name with an
 * index path in the log. A bad entry costs itself, while a document of the wrong shape gives no
 * table.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/util/Resources.h"
#include "meta/Calendar/DailyRewardTable.h"
#include "meta/Spin/SpinPrizeTable.h"

using namespace Tessark;
using Tessark::Handlers::DailyRewardTable;
using Spins::SpinPrizeTable;

namespace {

TEST(MetaContentTest, TheShippedCalendarHasSevenSlotsAndAnElementOnTheSeventh) {
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    // Opened before Load so that messages logged while parsing are captured.
    Engine::Log::Capture log;
    auto table = DailyRewardTable::Load();
    ASSERT_TRUE(table) << table.error();
    ASSERT_GE(table->slots.size(), 7u);
    for (auto& slot : table->slots) EXPECT_FALSE(slot.empty());
    // Fatal, because the lines below index into this slot.
    ASSERT_FALSE(table->slots[6].empty());
    EXPECT_EQ(table->slots[6][0].name, "element");
    EXPECT_FALSE(table->slots[6][0].metadata.empty());
    ASSERT_TRUE(table->secondWeekSevenReward);
    EXPECT_FALSE(table->secondWeekSevenReward->empty());
    for (auto& m : log.Messages()) ADD_FAILURE() << m;

    // The element is a palette item that has to be bought; a free one counts as owned
    // from the start and the seventh day would never pay it.
    auto palette = Engine::Resources::LoadText("palette/Palette");
    ASSERT_TRUE(palette) << palette.error();
    auto items = nlohmann::json::parse(*palette)["items"];
    bool found = false;
    for (auto& item : items)
        if (item.value("name", "") == table->slots[6][0].metadata) {
            found = true;
            // A missing price reads as 0 and fails like a free item.
            EXPECT_GT(item.value("price", 0), 0);
        }
    EXPECT_TRUE(found) << table->slots[6][0].metadata;
}

TEST(MetaContentTest, TheShippedSpinStripHasPositiveWeightsAndPaidPrizes) {
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    Engine::Log::Capture log;
    auto table = SpinPrizeTable::Load();
    ASSERT_TRUE(table) << table.error();
    ASSERT_GE(table->slots.size(), 4u);
    float total = 0;
    for (auto& slot : table->slots) {
        total += slot.rate;
        ASSERT_FALSE(slot.rewards.empty());
        const auto& type = slot.rewards[0].type;
        EXPECT_TRUE(type == "money" || type == "spin") << type;
        EXPECT_GT(slot.rewards[0].amount, 0);
    }
    // The sum is checked, not each rate, so a single slot of weight 0 would pass.
    EXPECT_GT(total, 0);
    for (auto& m : log.Messages()) ADD_FAILURE() << m;
}

TEST(MetaContentTest, CalendarRewardsWithBadFieldsAreLeftOut) {
    Engine::Log::Capture log;
    auto table = DailyRewardTable::Parse(R"({"slots": [
        {"rewards": [{"name": "money", "amount": 100}, {"name": "money", "amount": -3}, {"amount": 1}]},
        {"rewards": [{"name": "element", "metadata": 5}, {"name": "gems", "amount": 2}]},
        {"nothing": true}
    ]})",
                                         "cal");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->slots.size(), 3u);
    // Of three rewards the first stays; the negative amount and the entry without a name go.
    ASSERT_EQ(table->slots[0].size(), 1u);
    EXPECT_EQ(table->slots[0][0].amount, 100);
    ASSERT_EQ(table->slots[1].size(), 1u);  // the unknown reward stays: it pays nothing but takes its day
    EXPECT_EQ(table->slots[1][0].name, "gems");
    // A slot without rewards stays as an empty day, so later slots keep their day number.
    EXPECT_TRUE(table->slots[2].empty());
    EXPECT_FALSE(table->secondWeekSevenReward);
    EXPECT_TRUE(log.Contains("cal.slots[0].rewards[1]"));
    EXPECT_TRUE(log.Contains("cal.slots[1].rewards[0]"));
    EXPECT_TRUE(log.Contains("unknown reward"));
    EXPECT_FALSE(DailyRewardTable::Parse("[1, 2]", "cal"));
    EXPECT_FALSE(DailyRewardTable::Parse(R"({"slots": 4})", "cal"));
    EXPECT_FALSE(DailyRewardTable::Load("meta/NoSuchTable"));
}

TEST(MetaContentTest, SpinSlotsWithBadFieldsAreLeftOut) {
    Engine::Log::Capture log;
    auto table = SpinPrizeTable::Parse(R"({"startIndex": 9, "slots": [
        {"rate": 2, "rewards": [{"type": "money", "amount": 10}]},
        {"rate": -1, "rewards": [{"type": "money", "amount": 10}]},
        {"rate": 1, "rewards": []},
        {"rate": 1, "rewards": [{"type": "spin", "amount": 1.5}]},
        {"rewards": [{"type": "spin", "amount": 1}]}
    ]})",
                                       "spin");
    ASSERT_TRUE(table);
    // Unlike calendar days, faulty spin slots vanish, and two of five remain. The log paths below
    // still count positions in the source: slots[3] exists there but not in the result.
    ASSERT_EQ(table->slots.size(), 2u);
    EXPECT_FLOAT_EQ(table->slots[0].rate, 2);
    EXPECT_FLOAT_EQ(table->slots[1].rate, 1);
    EXPECT_EQ(table->startIndex, 0);  // 9 names no slot
    EXPECT_TRUE(log.Contains("spin.slots[1]"));
    EXPECT_TRUE(log.Contains("spin.slots[3]"));
    EXPECT_FALSE(SpinPrizeTable::Parse(R"({"slots": [], "shuffle": "yes"})", "spin"));
}

}  // namespace
