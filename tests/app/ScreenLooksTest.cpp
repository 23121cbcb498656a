// The screens drawn headless look as they did: each is compared pixel for pixel with its
// reference picture in tests/data/screens. TESSARK_UPDATE_SCREENS=1 writes the references
// anew (only when a change of the picture is meant).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/HeadlessScreens.h"
#include "engine/graphics/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/util/Resources.h"
#include "shared/Localize/LocalizeCSVUtil.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

const fs::path referenceDir = fs::path(TESSARK_TEST_DATA_DIR) / "screens";

App::PlayOptions Options(const std::string& name) {
    App::PlayOptions o;
    o.seed = 11;
    o.threads = 2;
    o.dataDir = (fs::temp_directory_path() / ("tessark_screen_looks_" + name)).string();
    return o;
}

std::string FileName(App::GameScreen screen) {
    std::string name = App::GameScreenName(screen);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + ".png";
}

// Differing pixels between the picture and its reference (all of them when the sizes differ).
void ExpectLooksLikeReference(const Engine::PngImage& actual, const std::string& file) {
    fs::path ref = referenceDir / file;
    if (std::getenv("TESSARK_UPDATE_SCREENS")) {
        ASSERT_TRUE(Engine::WritePngFile(ref, actual));
        return;
    }
    auto expected = Engine::ReadPngFile(ref);
    ASSERT_TRUE(expected) << expected.error();
    ASSERT_EQ(expected->width, actual.width) << file;
    ASSERT_EQ(expected->height, actual.height) << file;
    size_t differing = 0, first = actual.rgba.size();
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        bool same = actual.rgba[i] == expected->rgba[i] && actual.rgba[i + 1] == expected->rgba[i + 1] &&
                    actual.rgba[i + 2] == expected->rgba[i + 2] && actual.rgba[i + 3] == expected->rgba[i + 3];
        if (!same && differing++ == 0) first = i / 4;
    }
    if (differing) {
        fs::path out = fs::temp_directory_path() / ("actual_" + file);
        (void)Engine::WritePngFile(out, actual);
        ADD_FAILURE() << file << ": " << differing << " pixels differ, the first at (" << first % actual.width << ", "
                      << first / actual.width << "); this run's picture is " << out
                      << " (when the change is meant, TESSARK_UPDATE_SCREENS=1 writes the references anew)";
    }
}

Engine::PngImage Picture(App::HeadlessSession& s) {
    auto img = s.platform().ReadPixels();
    EXPECT_TRUE(img) << img.error();
    return img ? *img : Engine::PngImage{};
}

TEST(ScreenLooks, HomeSandboxHudAndPaletteLookAsBefore) {
    std::map<App::GameScreen, Engine::PngImage> shots;
    auto o = Options("game");
    auto session = App::OpenGameScreen(App::GameScreen::Palette, o,
                                       [&](App::GameScreen at, App::HeadlessSession& s) { shots[at] = Picture(s); });
    ASSERT_TRUE(session) << session.error();
    session->reset();
    ASSERT_EQ(shots.size(), 3u);
    for (auto& [screen, img] : shots) ExpectLooksLikeReference(img, FileName(screen));
    fs::remove_all(o.dataDir);
}

TEST(ScreenLooks, BareSandboxWithPaintedSandAndWaterLooksAsBefore) {
    auto o = Options("sandbox");
    auto session = App::OpenGameScreen(App::GameScreen::BareSandbox, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    // A stroke of sand across the upper half, then water beside it (key 2), falling for a second.
    std::vector<App::ScriptEvent> down{{.kind = App::ScriptEvent::Kind::Down, .x = 100, .y = 300}};
    s.Frame(down);
    for (int x = 100; x <= 440; x += 20) {
        std::vector<App::ScriptEvent> move{{.kind = App::ScriptEvent::Kind::Move, .x = float(x), .y = 300}};
        s.Frame(move);
    }
    std::vector<App::ScriptEvent> up{{.kind = App::ScriptEvent::Kind::Up}};
    s.Frame(up);
    std::vector<App::ScriptEvent> water{{.kind = App::ScriptEvent::Kind::Key, .text = "2"}};
    s.Frame(water);
    std::vector<App::ScriptEvent> pour{{.kind = App::ScriptEvent::Kind::Down, .x = 270, .y = 200}};
    for (int i = 0; i < 20; ++i) s.Frame(i == 0 ? pour : std::vector<App::ScriptEvent>{});
    s.Frame(up);
    for (int i = 0; i < 60; ++i) s.Frame();
    ExpectLooksLikeReference(Picture(s), "bare_sandbox.png");
    session->reset();
    fs::remove_all(o.dataDir);
}

// The shipped words of every language (Latin with its diacritics, Vietnamese stacked
// marks, Cyrillic) in regular and bold at two sizes, drawn by the backend itself.
Engine::UI::DrawList WordsOfEveryLanguage(const Localize::WordTable& words, const std::vector<std::string>& keys,
                                          float size, float top) {
    Engine::UI::DrawList list;
    Engine::UI::DrawCommand clear;
    clear.kind = Engine::UI::DrawCommand::Kind::Clear;
    clear.color = {0.1f, 0.1f, 0.15f, 1};
    list.push_back(clear);
    float y = top;
    for (const auto& [language, column] : Localize::LocalizeCSVUtil::LanguageColumnMap) {
        (void)column;
        for (size_t k = 0; k < keys.size(); ++k) {
            Engine::UI::DrawCommand text;
            text.kind = Engine::UI::DrawCommand::Kind::Text;
            text.rect = {10.f + 180.f * k, y, 175, size * 1.4f};
            text.color = k % 2 ? Engine::Color{1, 0.85f, 0.2f, 1} : Engine::Color{1, 1, 1, 0.9f};
            text.fontSize = size;
            text.bold = k == 1;
            text.alignment = k == 0 ? Engine::UI::TextAnchor::MiddleLeft : Engine::UI::TextAnchor::MiddleCenter;
            auto entry = words.find(keys[k]);
            if (entry == words.end()) continue;
            auto word = entry->second.LanguageList.find(language);
            if (word != entry->second.LanguageList.end()) text.lines = {word->second};
            list.push_back(text);
        }
        y -= size * 1.5f;
    }
    return list;
}

TEST(ScreenLooks, TextOfEveryLanguageLooksAsBeforeWhenDrawnAgainFromTheCache) {
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    auto words = Localize::LocalizeCSVUtil::Load("words/Words");
    ASSERT_TRUE(words) << words.error();
    Engine::Sdl::SdlPlatform::Options po;
    po.headless = true;
    auto platform = Engine::Sdl::SdlPlatform::Create(po);
    ASSERT_TRUE(platform) << platform.error();
    auto first = WordsOfEveryLanguage(*words, {"ui_settings", "ui_daily_reward", "ui_play"}, 20, 920);
    auto other = WordsOfEveryLanguage(*words, {"ui_play", "ui_settings", "ui_daily_reward"}, 28, 600);
    (*platform)->Render(first);
    Engine::PngImage fresh = (*platform)->ReadPixels().value();
    ExpectLooksLikeReference(fresh, "words_of_every_language.png");
    // Other runs (the same words at another size among them), then the first ones again.
    (*platform)->Render(other);
    (*platform)->Render(first);
    Engine::PngImage again = (*platform)->ReadPixels().value();
    EXPECT_EQ(again.rgba, fresh.rgba) << "text drawn from the kept runs differs from text drawn afresh";
}

}  // namespace
