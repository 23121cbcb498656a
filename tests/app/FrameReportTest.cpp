/*
 * Checks the frame timing report from two sides: on hand-made times with known statistics, and on
 * the output of real headless sandbox runs. In both, the printed text goes through ParseReport,
 * which turns it back into numbers by part name, so the tests depend on the report's title, part
 * names and column order. The runs keep their data in a temporary folder named after the process
 * id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameLoop.h"
#include "app/GameLoop.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

// A part whose line holds no numbers keeps -1, which no measured time can equal.
struct Row {
    double median = -1, p95 = -1, worst = -1;
};

// The rows of the report below its header, by part name.
std::map<std::string, Row> ParseReport(const std::string& text) {
    std::map<std::string, Row> rows;
    auto at = text.find("frame report:");
    if (at == std::string::npos) return rows;
    std::istringstream in(text.substr(at));
    std::string line;
    // Two lines are dropped before the rows: the rest of the title line and the column headings.
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        // Some part names contain spaces, so the line is matched by prefix and the numbers are
        // read from what follows the name. No name is a prefix of another, so a line fills at most
        // one row.
        for (const char* name : {"simulation", "texture upload", "UI update", "draw", "whole frame"}) {
            if (line.rfind(name, 0) != 0) continue;
            std::istringstream nums(line.substr(std::string(name).size()));
            Row r;
            nums >> r.median >> r.p95 >> r.worst;
            rows[name] = r;
        }
    }
    return rows;
}

Engine::FramePartTimes Frame(double sim, double upload, double update, double draw) {
    // Takes milliseconds and stores seconds, so 5 becomes 0.005; the report is expected to print
    // milliseconds again.
    return {sim / 1000, upload / 1000, update / 1000, draw / 1000};
}

TEST(FrameReport, GivesMedianNinetyFifthPercentileAndWorstOfEachPart) {
    struct Case {
        std::vector<double> simMs;
        double median, p95, worst;
    };
    // The percentile is a value from the list, not an interpolation: for four frames 0.95 * 4 =
    // 3.8 rounds up to the 4th smallest, 4. The median of an even count is the mean of the middle
    // two, (2 + 3) / 2 = 2.5. Unsorted lists check that input order doesn't matter.
    const Case cases[] = {
        {{5}, 5, 5, 5},
        {{1, 2, 3, 4}, 2.5, 4, 4},
        {{9, 1, 5}, 5, 9, 9},
        // Twenty frames 1..20 ms: the 95th percentile is the 19th.
        {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10.5, 19, 20},
    };
    for (const auto& c : cases) {
        std::vector<Engine::FramePartTimes> frames;
        for (double ms : c.simMs) frames.push_back(Frame(ms, 0.5, 0.25, 2));
        auto rows = ParseReport(App::FormatFrameReport(frames));
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_NEAR(rows["simulation"].median, c.median, 1e-3);
        EXPECT_NEAR(rows["simulation"].p95, c.p95, 1e-3);
        EXPECT_NEAR(rows["simulation"].worst, c.worst, 1e-3);
        EXPECT_NEAR(rows["texture upload"].median, 0.5, 1e-3);
        EXPECT_NEAR(rows["UI update"].worst, 0.25, 1e-3);
        EXPECT_NEAR(rows["draw"].p95, 2, 1e-3);
        // The other parts are constant at 0.5 + 0.25 + 2 = 2.75 ms, so the slowest whole frame is
        // the one with the slowest simulation, 20 + 2.75 = 22.75 in the last case.
        EXPECT_NEAR(rows["whole frame"].worst, c.worst + 2.75, 1e-3);
    }
}

TEST(FrameReport, TheHeadlessSandboxRunPrintsWhereItsFramesWent) {
    fs::path dir = fs::temp_directory_path() / ("tessark-frame-report-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    App::PlayOptions o;
    o.headless = true;
    o.frames = 20;
    o.width = 270;
    o.height = 480;
    o.seed = 1;
    o.scene = "sandbox";
    o.frameReport = true;
    o.dataDir = (dir / "data").string();
    testing::internal::CaptureStdout();
    int code = App::RunGame(o);
    // Capturing ends before the first assertion, so a failure message reaches the console.
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    auto rows = ParseReport(out);
    ASSERT_EQ(rows.size(), 5u) << out;
    // The sandbox steps its world, uploads its picture and draws every frame.
    EXPECT_GT(rows["simulation"].median, 0);
    EXPECT_GT(rows["texture upload"].median, 0);
    EXPECT_GT(rows["draw"].median, 0);
    for (auto& [name, r] : rows) {
        EXPECT_LE(r.median, r.p95) << name;
        EXPECT_LE(r.p95, r.worst) << name;
    }
    // A frame's total includes its draw time, so the medians must keep that order too.
    EXPECT_GE(rows["whole frame"].median, rows["draw"].median);
    fs::remove_all(dir);
}

TEST(FrameReport, IsPrintedOnlyWhenAskedFor) {
    fs::path dir = fs::temp_directory_path() / ("tessark-frame-report-off-" + std::to_string(::getpid()));
    App::PlayOptions o;
    o.headless = true;
    o.frames = 3;
    o.width = 270;
    o.height = 480;
    o.scene = "sandbox";
    o.dataDir = (dir / "data").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(App::RunGame(o), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("frame report:"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
