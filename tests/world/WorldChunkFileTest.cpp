/*
 * Checks the text form of a chunk of world cells and the clamping applied to cells read from it.
 * SerializeChunk and ParseChunk must return values exactly, and damaged, too deep or too tall text
 * must come back as an error that names its reason. Range rules belong to a separate step:
 * ParseChunk accepts whatever fits a field, and ClampToSimulation then brings it within what the
 * simulation can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "sim/PixelTypes.h"
#include "world/Saves/WorldChunkFile.h"

using Tessark::Simulator::Pixel;
using namespace Tessark::WorldSaves;

namespace {

// One row of 32 empty cells, the smallest unit a chunk with content is made of.
std::vector<Pixel> Row(int y) {
    std::vector<Pixel> cells(32);
    for (int c = 0; c < 32; ++c) cells[static_cast<size_t>(c)] = Pixel::Empty(c, y);
    return cells;
}

TEST(WorldChunkFile, ExtremeValuesOfEveryKindReadBackExactly) {
    std::vector<Pixel> cells = Row(0);
    Pixel& p = cells[3];
    // The values sit at the limits of their fields, where a narrower type or a lost sign would
    // show. ParseChunk must not clamp them, although ClampToSimulation would turn a spoutElement
    // of -32768 into -1.
    p.lifeTime = std::numeric_limits<int32_t>::min();
    p.burnLifetime = std::numeric_limits<int32_t>::max();
    p.growStep = 255;
    p.spoutElement = -32768;
    p.clone = 65535;
    // 0.1f and the smallest denormal come back equal only if enough digits are written.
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
    // JSON has no notation for NaN, so null takes its place and is read as 0.
    EXPECT_NE(text.find("\"temperature\":null"), std::string::npos);
    auto back = ParseChunk(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)[0].temperature, 0.0f);
}

TEST(WorldChunkFile, AnEmptyArrayIsAChunkOfNoRows) {
    auto back = ParseChunk("{\"chunks\":[]}");
    ASSERT_TRUE(back.has_value());
    // Zero cells still make whole rows, so this is valid, unlike the single element refused in the
    // next test.
    EXPECT_TRUE(back->empty());
}

TEST(WorldChunkFile, DamagedTextIsRefusedWithItsReason) {
    const std::string good = SerializeChunk(Row(0));
    struct Case {
        std::string text;
        const char* reason;
    };
    // The last three cases alter one field in an otherwise good chunk. Their replaced lengths
    // match the compact spelling the serializer uses; if that changed, find would return npos and
    // replace would throw. The temperature case moves the old number to a spare key "t", so the
    // text remains valid JSON and just the type is wrong.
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

namespace {

using Tessark::Simulator::PixelMaterialId;
using Tessark::Simulator::PixelMaterialIdCount;

// One field's rule: set spoils a cell, holds says what clamping must have made of it. Plain
// function pointers suffice because the lambdas capture nothing.
struct ClampCase {
    const char* what;
    void (*set)(Pixel&);
    bool (*holds)(const Pixel&);
};

// The limit can depend on the material: a spoutElement of 30000 normally falls to the last
// material id, but in a tornado to MaxTornadoStrength + 1. Infinity becomes 0, whereas a huge
// finite temperature stops at the maximum.
const ClampCase kClampCases[] = {
    {"negative burn time", [](Pixel& p) { p.burnLifetime = -5; }, [](const Pixel& p) { return p.burnLifetime == 0; }},
    {"spout of no material", [](Pixel& p) { p.spoutElement = 30000; },
     [](const Pixel& p) { return p.spoutElement == PixelMaterialIdCount - 1; }},
    {"spout below -1", [](Pixel& p) { p.spoutElement = -32768; }, [](const Pixel& p) { return p.spoutElement == -1; }},
    {"tornado of height 30000",
     [](Pixel& p) {
         p.materialId = static_cast<int>(PixelMaterialId::Tornado);
         p.spoutElement = 30000;
         p.attributeValue = 30000;
     },
     [](const Pixel& p) { return p.spoutElement == MaxTornadoStrength + 1 && p.attributeValue == MaxTornadoStrength; }},
    {"cloner of no material", [](Pixel& p) { p.clone = 60000; }, [](const Pixel& p) { return p.clone == 0; }},
    {"huge temperature", [](Pixel& p) { p.temperature = 3e38f; }, [](const Pixel& p) { return p.temperature == MaxTemperature; }},
    {"infinite charge", [](Pixel& p) { p.electricCharge = -std::numeric_limits<float>::infinity(); },
     [](const Pixel& p) { return p.electricCharge == 0.0f; }},
    {"negative cooldown", [](Pixel& p) { p.electricChargeCooldown = -4; },
     [](const Pixel& p) { return p.electricChargeCooldown == 0.0f; }},
    {"flag of 7", [](Pixel& p) { p.isBurning = 7; p.flipY = 200; }, [](const Pixel& p) { return p.isBurning == 1 && p.flipY == 1; }},
    {"border cell in the grid", [](Pixel& p) { p.isBorder = 1; }, [](const Pixel& p) { return p.isBorder == 0; }},
};

TEST(WorldChunkFile, EveryFieldOfALoadedCellIsBroughtIntoTheRangeTheSimulationHolds) {
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh cell with distinct coordinates, so the checks below can
        // tell that clamping left the position alone.
        Pixel p = Pixel::Empty(3, 4);
        c.set(p);
        ClampToSimulation(p, PixelMaterialIdCount);
        EXPECT_TRUE(c.holds(p));
        EXPECT_EQ(p.x, 3);
        EXPECT_EQ(p.y, 4);
    }
}

// Negative values are legitimate in several fields, such as attributeValue -3 in a tornado or
// lifeTime -7. The byte comparison catches a clamp that is too strict in any field.
TEST(WorldChunkFile, CellsTheGameWritesAreLeftAsTheyAre) {
    Pixel tornado = Pixel::Empty(1, 1);
    tornado.materialId = static_cast<int>(PixelMaterialId::Tornado);
    tornado.spoutElement = 40;
    tornado.attributeValue = -3;
    tornado.burnLifetime = 120;
    tornado.temperature = -40.5f;
    tornado.electricCharge = 1.0f;
    tornado.clone = 12;
    tornado.lifeTime = -7;
    Pixel clamped = tornado;
    ClampToSimulation(clamped, PixelMaterialIdCount);
    EXPECT_EQ(std::memcmp(&clamped, &tornado, sizeof(Pixel)), 0);
}

TEST(WorldChunkFile, TooDeepOrTooTallTextIsRefused) {
    // 100,000 nested arrays have to end in an error, not in exhausted stack space.
    std::string deep = "{\"chunks\":[" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    auto parsed = ParseChunk(deep);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_NE(parsed.error().find("too deep"), std::string::npos) << parsed.error();

    std::string tall = "{\"chunks\":[";
    // One row more than allowed, made of whole rows of 32, so the height limit is what refuses it
    // and not the whole-row rule.
    for (int i = 0; i < (MaxChunkRows + 1) * 32; ++i) tall += i ? ",{}" : "{}";
    tall += "]}";
    parsed = ParseChunk(tall);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_NE(parsed.error().find("rows, more than"), std::string::npos) << parsed.error();
}

}  // namespace
