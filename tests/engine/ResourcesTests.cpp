/*
 * Checks which resource paths are accepted, how text is loaded below a configurable root, and that
 * the random source is repeatable. The loading test builds its own small tree in the temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/util/Random.h"
#include "engine/util/Resources.h"

using namespace Tessark::Engine;
namespace fs = std::filesystem;

class RefusedPath : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedPath, IsRejectedBeforeAnyFileIsRead) {
    EXPECT_FALSE(Resources::IsSafePath(GetParam()));
    auto r = Resources::LoadText(GetParam());
    ASSERT_FALSE(r.has_value());
    // The wording tells a refused path from one that was merely not found.
    EXPECT_NE(r.error().find("refused"), std::string::npos);
}

// "Levels/.." leads back to the root and not outside it, yet it is refused as well.
INSTANTIATE_TEST_SUITE_P(Paths, RefusedPath,
                         ::testing::Values("/etc/passwd", "../secret", "Levels/../../x", "", "a\\b", "Levels/.."));

TEST(Resources, LoadsByPathWithOrWithoutExtension) {
    fs::path root = fs::temp_directory_path() / "tessark-resources";
    fs::create_directories(root / "Levels/Models");
    std::ofstream(root / "Levels/Models/Level0.json") << "{\"elementIdArray\": []}";
    Resources::SetRoot(root);
    EXPECT_EQ(*Resources::LoadText("Levels/Models/Level0"), "{\"elementIdArray\": []}");
    EXPECT_TRUE(Resources::LoadText("Levels/Models/Level0.json").has_value());
    EXPECT_FALSE(Resources::LoadText("Levels/Models/Level1").has_value());
    fs::remove_all(root);
}

TEST(Random, SameSeedSameSequenceAndValuesInRange) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float v = a.Value();
        EXPECT_EQ(v, b.Value());
        EXPECT_GE(v, 0.f);
        EXPECT_LT(v, 1.f);
        int r = a.Range(-3, 4);
        // The result is not needed, but b must make the same draws as a to stay in step for the
        // next Value comparison.
        b.Range(-3, 4);
        EXPECT_GE(r, -3);
        // The upper bound is exclusive, so Range(-3, 4) gives -3 to 3.
        EXPECT_LT(r, 4);
        differs |= c.Value() != v;
    }
    EXPECT_TRUE(differs);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
