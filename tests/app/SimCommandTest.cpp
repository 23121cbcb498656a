/*
 * Runs the sim command through its argument list, as a user would, and judges it by its exit code,
 * its error output and the files it writes. RunSim hands the arguments to the shared command
 * runner, and ReadAll brings a written file back as raw bytes for parsing or comparison. The tests
 * expect exit code 0 for a finished run and 2 for refused input. Scratch files live in the system
 * temp folder and are removed at the end of each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandRunner.h"
#include "app/Commands.h"
#include "sim/LevelData.h"

namespace {

namespace fs = std::filesystem;

int RunSim(std::vector<std::string> args) { return RunCommand(Tessark::App::AddSimCommand, "sim", std::move(args)); }

// Binary mode keeps the bytes exactly as written, which the picture signature and the
// byte-for-byte comparison depend on. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kLevel = std::string(TESSARK_TEST_DATA_DIR) + "/levels/SmallLevel.json";

TEST(SimCommandTest, WritesTheWholeWorldBottomRowFirstWithEveryCellField) {
    const fs::path out = fs::temp_directory_path() / "tessark_sim_command_world.json";
    ASSERT_EQ(RunSim({"--level", kLevel, "--height", "20", "--steps", "3", "--threads", "0", "--out", out.string()}), 0);
    const auto world = nlohmann::ordered_json::parse(ReadAll(out));
    const auto& chunks = world.at("chunks");
    ASSERT_EQ(chunks.size(), 192u * 20u);
    // The ordered parser keeps the keys as they stand in the file, so the comparison below checks
    // their order as well as their names.
    const std::vector<std::string> fields{
        "x", "y", "lifeTime", "growStep", "spoutElement", "temperature", "electricCharge", "electricChargeCooldown",
        "burnLifetime", "materialId", "isBurning", "isBorder", "hasValue", "requireSimulation", "isDead", "growColorSet",
        "attributeType", "attributeValue", "clone", "moist", "food", "reactionAttributeType", "reactionAttributeValue",
        "flipX", "flipY", "r", "g", "b", "a"};
    std::vector<std::string> keys;
    for (const auto& [k, v] : chunks[0].items()) keys.push_back(k);
    EXPECT_EQ(keys, fields);
    // Cells run along a row before moving up, 192 to a row, so index 193 = 1 * 192 + 1 is cell (1,
    // 1).
    EXPECT_EQ(chunks[193]["x"], 1);
    EXPECT_EQ(chunks[193]["y"], 1);
    int occupied = 0;
    for (const auto& c : chunks) occupied += c["hasValue"].get<int>();
    EXPECT_EQ(occupied, 5);  // the level's five cells, whatever they did in three steps
    fs::remove(out);
}

TEST(SimCommandTest, ThreadCountDoesNotChangeTheResult) {
    const fs::path a = fs::temp_directory_path() / "tessark_sim_command_a.json";
    const fs::path b = fs::temp_directory_path() / "tessark_sim_command_b.json";
    ASSERT_EQ(RunSim({"--level", kLevel, "--height", "40", "--steps", "5", "--seed", "9", "--threads", "0", "--out", a.string()}), 0);
    ASSERT_EQ(RunSim({"--level", kLevel, "--height", "40", "--steps", "5", "--seed", "9", "--threads", "4", "--out", b.string()}), 0);
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    fs::remove(a);
    fs::remove(b);
}

TEST(SimCommandTest, WritesColourAndThermalPictures) {
    for (bool thermal : {false, true}) {
        const fs::path png = fs::temp_directory_path() / "tessark_sim_command.png";
        std::vector<std::string> args{"--level", kLevel, "--height", "16", "--steps", "1", "--png", png.string()};
        if (thermal) args.push_back("--thermal");
        ASSERT_EQ(RunSim(args), 0);
        const std::string bytes = ReadAll(png);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        // Both passes write to the same path; without the removal the thermal pass could succeed
        // on the picture left by the first.
        fs::remove(png);
    }
}

TEST(SimCommandTest, BadArgumentsAndFilesExitWithTwo) {
    const fs::path bad = fs::temp_directory_path() / "tessark_sim_command_bad.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command opens it.
    std::ofstream(bad) << "{\"elementIdArray\": [1]}";
    EXPECT_EQ(RunSim({"--level", bad.string()}), 2);
    EXPECT_EQ(RunSim({"--level", "/no/such/level.json"}), 2);
    EXPECT_EQ(RunSim({"--level", kLevel, "--gravity", "8"}), 2);
    EXPECT_EQ(RunSim({"--level", kLevel, "--height", "0"}), 2);
    EXPECT_EQ(RunSim({"--level", kLevel, "--steps", "-1"}), 2);
    EXPECT_EQ(RunSim({}), 2);
    fs::remove(bad);
}

TEST(SimCommandTest, ALevelFileLargerThanAWorldCanHoldIsRefusedUnread) {
    const fs::path big = fs::temp_directory_path() / "tessark_sim_command_big.json";
    { std::ofstream(big) << "{"; }
    fs::resize_file(big, Tessark::Data::MaxLevelFileBytes + 1);  // sparse: costs no disk
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSim({"--level", big.string()}), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    // A lone brace is also invalid JSON and may end in the same exit code, so the message is what
    // shows that the size limit refused the file.
    EXPECT_NE(err.find("at most"), std::string::npos) << err;
    fs::remove(big);
}

TEST(SimCommandTest, OutCreatesMissingFolders) {
    const fs::path root = fs::temp_directory_path() / "tessark_sim_command_out";
    // Folders left by an interrupted run would hide a failure to create them.
    fs::remove_all(root);
    const fs::path out = root / "a" / "b" / "world.json";
    EXPECT_EQ(RunSim({"--level", kLevel, "--steps", "1", "--out", out.string()}), 0);
    EXPECT_TRUE(fs::is_regular_file(out));
    fs::remove_all(root);
}

}  // namespace
