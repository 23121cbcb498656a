/*
 * Covers the game's command-line side and its demo scene: parsing of input scripts and window
 * sizes, full headless runs judged by exit code and written pictures, and a tap on the demo
 * button. The parser tests work on strings alone, while the run tests pass real files from a
 * temporary folder through RunGame. The tap test skips RunGame and steps a FrameLoop itself, with
 * the input and layout hooks it needs, over shared static screen, input and event state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "app/DemoScene.h"
#include "app/GameLoop.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Png.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

using namespace Tessark;
using namespace Tessark::Engine;
namespace fs = std::filesystem;

TEST(Script, ParsesEveryEventKind) {
    // Seven lines give six events because the comment line yields none. The leading number is the
    // frame on which the event is due.
    auto events = App::ParseScript("# comment\n0 down 10 20\n1 move 11 21\n2 up\n3 key Space\n4 tilt -30\n5 screenshot a.png\n");
    ASSERT_TRUE(events.has_value()) << events.error();
    ASSERT_EQ(events->size(), 6u);
    EXPECT_EQ((*events)[0].kind, App::ScriptEvent::Kind::Down);
    EXPECT_FLOAT_EQ((*events)[1].y, 21);
    EXPECT_EQ((*events)[3].text, "Space");
    EXPECT_FLOAT_EQ((*events)[4].x, -30);
    EXPECT_EQ((*events)[5].frame, 5);
}

TEST(Script, ATextLineTypesTheRestOfTheLine) {
    // Spaces around the text are dropped but the one between the words stays. The second line
    // holds a two-byte UTF-8 character, which must come through unchanged; the hex escape ends at
    // the w because that is not a hex digit.
    auto events = App::ParseScript("7 text  nuke bomb  \n8 text \xc5\xbcwir\n");
    ASSERT_TRUE(events.has_value()) << events.error();
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].kind, App::ScriptEvent::Kind::Text);
    EXPECT_EQ((*events)[0].frame, 7);
    EXPECT_EQ((*events)[0].text, "nuke bomb");
    EXPECT_EQ((*events)[1].text, "\xc5\xbcwir");
}

class BadScriptLine : public ::testing::TestWithParam<const char*> {};

TEST_P(BadScriptLine, IsRefusedWithItsLineNumber) {
    auto events = App::ParseScript(std::string("0 up\n") + GetParam() + "\n");
    ASSERT_FALSE(events.has_value());
    EXPECT_NE(events.error().find("line 2"), std::string::npos) << events.error();
}

// The cases cover a frame that is no number or is negative, missing or surplus arguments, an
// unknown event or key, and a text of nothing but spaces, which counts as missing.
INSTANTIATE_TEST_SUITE_P(Lines, BadScriptLine,
                         ::testing::Values("x down 1 2", "-1 up", "3 down 5", "3 jump", "3 key Nokey", "3 up extra",
                                           "3 screenshot", "3", "3 text", "3 text   "));

TEST(Size, ParsesWidthByHeightWithinLimits) {
    EXPECT_EQ(App::ParseSize("540x960"), (std::pair<int, int>{540, 960}));
    EXPECT_FALSE(App::ParseSize("540").has_value());
    // Well formed but below the smallest accepted size, unlike its neighbours, which have the
    // wrong number of parts.
    EXPECT_FALSE(App::ParseSize("10x10").has_value());
    EXPECT_FALSE(App::ParseSize("540x960x2").has_value());
}

TEST(HeadlessRun, WritesAScreenshotOfTheRequestedSizeThatIsNotBlank) {
    fs::path dir = fs::temp_directory_path() / ("tessark-headless-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the run reads it. Its last event is on frame 6, within the 8 frames of the run.
    std::ofstream(dir / "script.txt") << "2 down 10 375\n3 move 260 375\n4 move 10 385\n5 up\n6 screenshot " << (dir / "mid.png").string() << "\n";
    App::PlayOptions o;
    o.headless = true;
    o.frames = 8;
    o.width = 270;
    o.height = 480;
    o.seed = 1;
    o.script = (dir / "script.txt").string();
    o.screenshot = (dir / "last.png").string();
    o.dataDir = (dir / "data").string();
    ASSERT_EQ(App::RunGame(o), 0);
    for (const char* name : {"mid.png", "last.png"}) {
        auto img = ReadPngFile(dir / name);
        ASSERT_TRUE(img.has_value()) << img.error();
        EXPECT_EQ(img->width, 270);
        EXPECT_EQ(img->height, 480);
        std::set<uint32_t> colours;
        // Samples one pixel in 37, at 4 bytes each, so about 3500 of the 129600 pixels. Since 37
        // and the width 270 share no factor, the samples shift across the columns instead of
        // hitting the same few. Alpha is left out of the colour.
        for (size_t i = 0; i < img->rgba.size(); i += 4 * 37)
            colours.insert(img->rgba[i] | img->rgba[i + 1] << 8 | img->rgba[i + 2] << 16);
        EXPECT_GT(colours.size(), 4u);
    }
    fs::remove_all(dir);
}

TEST(DemoScene, TappingTheButtonChangesTheLabel) {
    FrameLoop loop;
    // Screen, input and event system are static state, so they are set up afresh here lest an
    // earlier test leave a pointer down or another size.
    Screen::Set(540, 960);
    Input::Reset();
    UI::EventSystem::Reset();
    loop.AddHook(FrameHook::Input, [] { UI::EventSystem::Process(); });
    loop.AddHook(FrameHook::Layout, [] { UI::RunLayout(); });
    loop.scenes().Register(App::DemoSceneName, App::BuildDemoScene);
    Scene* scene = loop.scenes().LoadScene(App::DemoSceneName);
    // One step must pass before the button's rectangle is read, because the layout hook runs
    // within it.
    loop.Step(1.f / 60);
    GameObject* button = scene->Find("Canvas/SafeArea/Button");
    ASSERT_NE(button, nullptr);
    Vector2 centre = UI::ScreenRect(*button).center();
    // Press and release go into separate frames, each opened with BeginFrame before its event, and
    // at the same point, so that together they make one tap on the button.
    Input::BeginFrame();
    Input::PointerDown(centre);
    loop.Step(1.f / 60);
    Input::BeginFrame();
    Input::PointerUp(centre);
    loop.Step(1.f / 60);
    auto* label = scene->Find("Canvas/SafeArea/LabelBox/Label")->GetComponent<UI::Text>();
    EXPECT_EQ(label->text, "Taps: 1");
}

TEST(HeadlessRun, AFolderAsScriptOrAFileAsDataFolderIsACommandLineError) {
    const fs::path dir = fs::temp_directory_path() / ("tessark-headless-args-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "file.txt") << "x";
    App::PlayOptions o;
    o.headless = true;
    o.frames = 2;
    o.width = 270;
    o.height = 480;
    o.dataDir = (dir / "data").string();
    o.script = dir.string();
    EXPECT_EQ(App::RunGame(o), 2);
    // Clearing the script leaves the data folder as the sole fault of the second run, so its code
    // 2 can't come from the first one.
    o.script.clear();
    // A regular file already has this path, so no folder can be made there.
    o.dataDir = (dir / "file.txt").string();
    EXPECT_EQ(App::RunGame(o), 2);
    fs::remove_all(dir);
}
