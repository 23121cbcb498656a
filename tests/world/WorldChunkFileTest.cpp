#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "world/Saves/WorldChunkFile.h"

using Tessark::Simulator::Pixel;
using namespace Tessark::WorldSaves;

namespace {

std::vector<Pixel> Row(int y) {
    std::vector<Pixel> cells(32);
    for (int c = 0; c < 32; ++c) cells[static_cast<size_t>(c)] = Pixel::Empty(c, y);
    return cells;
}

TEST(WorldChunkFile, ExtremeValuesOfEveryKindReadBackExactly) {
    std::vector<Pixel> cells = Row(0);
    Pixel& p = cells[3];
    p.lifeTime = std::numeric_limits<int32_t>::min();
    p.burnLifetime = std::numeric_limits<int32_t>::max();
    p.growStep = 255;
    p.spoutElement = -32768;
    p.clone = 65535;
    p.temperature = 0.1f;
    p.electricCharge = std::numeric_limits<float>::denorm_min();
    p.electricChargeCooldown = -std::numeric_limits<float>::max();
    const std::string text = SerializeChunk(cells);
    auto back = ParseChunk(text);
    ASSERT_TRUE(back.has_value()) << back.error();
    const Pixel& q = (*back)[3];
    EXPECT_EQ(q.lifeTime, p.lifeTime);
    EXPECT_EQ(q.burnLifetime, p.burnLifetime);
    EXPECT_EQ(q.growStep, 255);
    EXPECT_EQ(q.spoutElement, -32768);
    EXPECT_EQ(q.clone, 65535);
    EXPECT_EQ(q.temperature, 0.1f);
    EXPECT_EQ(q.electricCharge, p.electricCharge);
    EXPECT_EQ(q.electricChargeCooldown, p.electricChargeCooldown);
}

TEST(WorldChunkFile, ANonFiniteFloatIsWrittenAsNullAndReadAsZero) {
    std::vector<Pixel> cells = Row(0);
    cells[0].temperature = std::numeric_limits<float>::quiet_NaN();
    const std::string text = SerializeChunk(cells);
    EXPECT_NE(text.find("\"temperature\":null"), std::string::npos);
    auto back = ParseChunk(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)[0].temperature, 0.0f);
}

TEST(WorldChunkFile, AnEmptyArrayIsAChunkOfNoRows) {
    auto back = ParseChunk("{\"chunks\":[]}");
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->empty());
}

TEST(WorldChunkFile, DamagedTextIsRefusedWithItsReason) {
    const std::string good = SerializeChunk(Row(0));
    struct Case {
        std::string text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {"[1,2]", "not an object"},
        {"{\"chunks\":{}}", "not an array"},
        {"{\"chunks\":[1]}", "whole rows"},
        {[&] { std::string t = good; t.replace(t.find("\"isDead\":0"), 10, "\"isDead\":-1"); return t; }(), "out of range"},
        {[&] { std::string t = good; t.replace(t.find("\"food\":0"), 8, "\"food\":1.5"); return t; }(), "not an integer"},
        {[&] { std::string t = good; t.replace(t.find("\"temperature\":"), 14, "\"temperature\":\"hot\",\"t\":"); return t; }(),
         "not a number"},
    };
    for (const Case& c : cases) {
        auto back = ParseChunk(c.text);
        ASSERT_FALSE(back.has_value()) << c.text.substr(0, 40);
        EXPECT_NE(back.error().find(c.reason), std::string::npos) << back.error();
    }
}

}  // namespace
