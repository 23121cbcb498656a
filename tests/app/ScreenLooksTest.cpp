// The screens drawn headless look as they did: each is compared pixel for pixel with its
// reference picture in tests/data/screens. TESSARK_UPDATE_SCREENS=1 writes the references
// anew (only when a change of the picture is meant).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "app/HeadlessScreens.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Png.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/DrawList.h"
#include "engine/util/Resources.h"
#include "meta/Calendar/DailyRewardHandler.h"
#include "meta/Spin/DailySpinFacade.h"
#include "shared/Localize/LocalizeCSVUtil.h"
#include "shared/Localize/LocalizeManager.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/Setting/ToggleBase.h"
#include "puzzles/Endcard/LoseEndCardUI.h"
#include "puzzles/Endcard/WinEndcardUI.h"
#include "world/Destruction/DestructionModePageItemView.h"
#include "world/Destruction/DestructionModeView.h"
#include "world/Hud/GameUI.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

const fs::path referenceDir = fs::path(TESSARK_TEST_DATA_DIR) / "screens";

App::PlayOptions Options(const std::string& name) {
    App::PlayOptions o;
    o.seed = 11;
    o.threads = 2;
    o.dataDir = (fs::temp_directory_path() / ("tessark_screen_looks_" + std::to_string(::getpid()) + "_" + name)).string();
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

// Taps the middle of a button through the window, as a player would, and lets it settle.
void TapAndSettle(App::HeadlessSession& s, const Engine::UI::Button* button, int frames) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name() << " is not on screen";
    Engine::Vector2 c = Engine::UI::ScreenRect(button->gameObject()).center();
    s.Tap(c.x, static_cast<float>(s.platform().height()) - c.y);
    for (int i = 0; i < frames; ++i) s.Frame();
}

template <class T>
T* Find(App::HeadlessSession& s) {
    return s.loop().scenes().FindObjectOfType<T>(true);
}

// The home screen's three popups: the calendar's tiles, the spin's strip and the settings'
// switches (the sound one turned off, so both looks of a switch show).
struct HomePopups {
    Handlers::DailyRewardHandler* calendar = nullptr;
    Handlers::DailySpinFacade* spin = nullptr;
    Project::Scripts::Setting::SettingHandler* settings = nullptr;
};

HomePopups FindPopups(App::HeadlessSession& s) {
    return {Find<Handlers::DailyRewardHandler>(s), Find<Handlers::DailySpinFacade>(s),
            Find<Project::Scripts::Setting::SettingHandler>(s)};
}

TEST(ScreenLooks, TheCalendarSpinAndSettingsLookAsBefore) {
    auto o = Options("popups");
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    HomePopups p = FindPopups(s);
    ASSERT_TRUE(p.calendar && p.spin && p.settings);
    TapAndSettle(s, p.calendar->_openBtn, 60);
    ExpectLooksLikeReference(Picture(s), "daily_reward.png");
    TapAndSettle(s, p.calendar->_closeBtn, 60);
    TapAndSettle(s, p.spin->_openBtn, 60);
    ExpectLooksLikeReference(Picture(s), "lucky_spin.png");
    TapAndSettle(s, p.spin->_closeBtn, 60);
    TapAndSettle(s, p.settings->openBtn, 20);
    auto* sound = s.loop().scenes().FindObjectOfType<SoundToggle>(true);
    ASSERT_NE(sound, nullptr);
    TapAndSettle(s, sound->_btn, 40);
    ASSERT_FLOAT_EQ(sound->_imgToggleFill->fillAmount(), 0) << "the sound switch did not turn off";
    ExpectLooksLikeReference(Picture(s), "settings.png");
    session->reset();
    fs::remove_all(o.dataDir);
}

// The maps panel, opened from the home screen by a tap, shows the tiles of both its pages
// as one grid: rows one under the other, as far apart as the tiles of a row are.
TEST(ScreenLooks, TheDestructionMapsFlowAsOneEvenGrid) {
    auto o = Options("maps");
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    auto* ui = Find<UI::GameUI>(s);
    auto* maps = Find<DestructionModeView>(s);
    ASSERT_TRUE(ui && maps && maps->_holder);
    TapAndSettle(s, ui->destructionBtn, 30);
    ASSERT_TRUE(maps->IsDisplayed());
    std::vector<Engine::Rect> tiles;
    for (DestructionModePageItemView* tile : maps->_holder->GetComponentsInChildren<DestructionModePageItemView>())
        if (tile->gameObject().activeInHierarchy()) tiles.push_back(Engine::UI::ScreenRect(tile->gameObject()));
    ASSERT_EQ(tiles.size(), 6u) << "the shipped maps";
    // Rows from the top (screen y grows upwards), each left to right.
    std::ranges::sort(tiles, [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.yMax() != b.yMax() ? a.yMax() > b.yMax() : a.x < b.x;
    });
    std::vector<std::vector<Engine::Rect>> rows;
    for (const Engine::Rect& t : tiles)
        if (rows.empty() || std::abs(rows.back().front().yMax() - t.yMax()) > 0.5f) rows.push_back({t});
        else rows.back().push_back(t);
    ASSERT_GE(rows.size(), 2u);
    ASSERT_GE(rows.front().size(), 2u);
    const float gap = rows.front()[1].x - rows.front()[0].xMax();
    EXPECT_GT(gap, 0);
    const Engine::Rect panel = Engine::UI::ScreenRect(*maps->_holder);
    for (size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        for (size_t i = 1; i < rows[r].size(); ++i) EXPECT_NEAR(rows[r][i].x - rows[r][i - 1].xMax(), gap, 0.5f);
        if (r > 0) EXPECT_NEAR(rows[r - 1].front().y - rows[r].front().yMax(), gap, 0.5f) << "the gap above the row";
        for (const Engine::Rect& t : rows[r]) {
            EXPECT_GE(t.y, panel.y);
            EXPECT_LE(t.yMax(), panel.yMax());
        }
    }
    session->reset();
    fs::remove_all(o.dataDir);
}

// Every label showing under root that is not drawn whole at a legible size: a word cut
// across lines, lines wider or taller than its box, or letters under min canvas units. It
// looks at the text as the frame draws it (its wrapped lines and pixel size).
std::vector<std::string> IllegibleLabels(const Engine::GameObject& root, float min) {
    Engine::UI::RunLayout();
    const Engine::UI::DrawList drawn = Engine::UI::BuildDrawList(Engine::Color::Black());
    auto& measure = Engine::UI::TextMeasurer();
    auto squeezed = [](std::string t) {
        std::erase_if(t, [](char c) { return c == ' ' || c == '\n'; });
        return t;
    };
    std::vector<std::string> bad;
    for (Engine::UI::Text* text : root.GetComponentsInChildren<Engine::UI::Text>()) {
        if (text->text.empty() || !text->isActiveAndEnabled() || text->color.a <= 0) continue;
        const Engine::GameObject& o = text->gameObject();
        const Engine::Rect r = Engine::UI::ScreenRect(o);
        const Engine::UI::DrawCommand* command = nullptr;
        for (const auto& c : drawn) {
            if (c.kind != Engine::UI::DrawCommand::Kind::Text || c.rect.x != r.x || c.rect.y != r.y ||
                c.rect.width != r.width || c.rect.height != r.height)
                continue;
            std::string joined;
            for (const auto& line : c.lines) joined += line;
            if (squeezed(joined) == squeezed(text->text)) command = &c;
        }
        const std::string name = "\"" + text->text + "\"";
        if (!command) {
            bad.push_back(name + " is not drawn");
            continue;
        }
        const float scale = Engine::UI::ScaleFactorOf(o);
        bool fits = command->lines.size() * measure.LineHeight(command->fontSize) <= r.height + 0.5f;
        for (const auto& line : command->lines) {
            fits = fits && measure.Width(line, command->fontSize, text->bold) <= r.width + 0.5f;
            // A line ends where a word ends.
            const size_t at = text->text.find(line);
            const size_t after = at == std::string::npos ? at : at + line.size();
            fits = fits && after != std::string::npos &&
                   (after == text->text.size() || text->text[after] == ' ' || text->text[after] == '\n');
        }
        if (!fits || command->fontSize < min * scale)
            bad.push_back(name + " at " + std::to_string(int(command->fontSize / scale)) + " in " +
                          std::to_string(command->lines.size()) + " lines of " + std::to_string(int(r.width)) + " x " +
                          std::to_string(int(r.height)) + " px");
    }
    return bad;
}

// Every label showing under root whose drawn lines run over a picture beside it in the same
// button or box (a glyph next to a label), or up to the sides of the button it is on (and,
// with belowAndAbove, up to its top or bottom rim): the lines are measured as the frame
// draws them.
std::vector<std::string> LabelsOverGlyphs(const Engine::GameObject& root, bool belowAndAbove = false) {
    Engine::UI::RunLayout();
    const Engine::UI::DrawList drawn = Engine::UI::BuildDrawList(Engine::Color::Black());
    auto& measure = Engine::UI::TextMeasurer();
    std::vector<std::string> bad;
    for (Engine::UI::Text* text : root.GetComponentsInChildren<Engine::UI::Text>()) {
        if (text->text.empty() || !text->isActiveAndEnabled() || text->color.a <= 0) continue;
        const Engine::GameObject& o = text->gameObject();
        if (!o.parent()) continue;
        const Engine::Rect r = Engine::UI::ScreenRect(o);
        const Engine::UI::DrawCommand* command = nullptr;
        for (const auto& c : drawn)
            if (c.kind == Engine::UI::DrawCommand::Kind::Text && c.rect.x == r.x && c.rect.y == r.y &&
                c.rect.width == r.width && c.rect.height == r.height)
                command = &c;
        if (!command) continue;
        // The block of lines: as wide as its widest line, placed by the alignment.
        float wide = 0;
        for (const auto& line : command->lines) wide = std::max(wide, measure.Width(line, command->fontSize, text->bold));
        const int column = static_cast<int>(text->alignment) % 3;
        const float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - wide) / 2 : r.x + r.width - wide;
        const float high = command->lines.size() * measure.LineHeight(command->fontSize);
        const float bottom = r.y + (r.height - high) / 2;
        // On a button, the lines keep a few pixels clear of its rounded rim on every side.
        const Engine::GameObject* button = o.parent()->GetComponent<Engine::UI::Button>() ? o.parent() : nullptr;
        if (button) {
            const Engine::Rect face = Engine::UI::ScreenRect(*button);
            // The skin's rim and the start of its rounded corner: an eighth of the face's height.
            const float rim = face.height / 8;
            if (left < face.x + rim || left + wide > face.x + face.width - rim)
                bad.push_back("\"" + text->text + "\" touches the sides of " + button->name());
            if (belowAndAbove && (bottom < face.y + rim || bottom + high > face.y + face.height - rim))
                bad.push_back("\"" + text->text + "\" touches the top or bottom of " + button->name());
        }
        for (Engine::UI::Image* image : o.parent()->GetComponentsInChildren<Engine::UI::Image>()) {
            if (&image->gameObject() == o.parent() || !image->isActiveAndEnabled() || !image->sprite ||
                image->color.a <= 0)
                continue;
            Engine::Rect g = Engine::UI::ScreenRect(image->gameObject());
            if (image->preserveAspect && image->sprite->rect.height > 0) {
                // The picture keeps its shape, centred in its rectangle.
                const float aspect = image->sprite->rect.width / image->sprite->rect.height;
                const float w = std::min(g.width, g.height * aspect), h = std::min(g.height, g.width / aspect);
                g = {g.x + (g.width - w) / 2, g.y + (g.height - h) / 2, w, h};
            }
            const float across = std::min(left + wide, g.x + g.width) - std::max(left, g.x);
            const float up = std::min(bottom + high, g.y + g.height) - std::max(bottom, g.y);
            if (across > 1 && up > 1)
                bad.push_back("\"" + text->text + "\" runs " + std::to_string(int(across)) + " px over " +
                              image->gameObject().name());
        }
    }
    return bad;
}

TEST(ScreenLooks, TheCalendarSpinAndSettingsWordsFitInEveryLanguage) {
    auto o = Options("popup_words");
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    HomePopups p = FindPopups(s);
    auto* words = Find<Localize::LocalizeManager>(s);
    ASSERT_TRUE(p.calendar && p.spin && p.settings && words);
    // 24 canvas units: 12 pixels on the narrowest phone the canvas is made for.
    constexpr float legible = 24;
    for (Localize::Language language : Localize::AllLanguages) {
        SCOPED_TRACE(std::string(Localize::LanguageName(language)));
        words->ChangeLanguage(language);
        s.Frame();
        TapAndSettle(s, p.calendar->_openBtn, 20);
        EXPECT_EQ(IllegibleLabels(p.calendar->gameObject(), legible), std::vector<std::string>{}) << "calendar";
        TapAndSettle(s, p.calendar->_closeBtn, 20);
        TapAndSettle(s, p.spin->_openBtn, 20);
        EXPECT_EQ(IllegibleLabels(p.spin->gameObject(), legible), std::vector<std::string>{}) << "spin";
        TapAndSettle(s, p.spin->_closeBtn, 20);
        TapAndSettle(s, p.settings->openBtn, 20);
        EXPECT_EQ(IllegibleLabels(p.settings->gameObject(), legible), std::vector<std::string>{}) << "settings";
        TapAndSettle(s, p.settings->closeBtn, 20);
    }
    session->reset();
    fs::remove_all(o.dataDir);
}

// The same on the home screen's buttons, its popups and the end cards at other phone sizes: at 720 x 1280
// a canvas unit is two thirds of a pixel, where the font's whole pixels made two-line
// labels ("Ежедневная награда", "Roue de la chance") taller than their buttons.
struct WordsFitAtPhoneSize : ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WordsFitAtPhoneSize, TheHomeScreensWordsFitInEveryLanguage) {
    auto o = Options("home_words_" + std::to_string(GetParam().first));
    o.width = GetParam().first;
    o.height = GetParam().second;
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    HomePopups p = FindPopups(s);
    auto* words = Find<Localize::LocalizeManager>(s);
    auto* ui = Find<UI::GameUI>(s);
    auto* win = Find<UI::WinEndcardUI>(s);
    auto* lose = Find<UI::LoseEndCardUI>(s);
    ASSERT_TRUE(p.calendar && p.settings && words && ui && ui->_homeUIPanel && win && lose);
    constexpr float legible = 24;
    for (Localize::Language language : Localize::AllLanguages) {
        SCOPED_TRACE(std::string(Localize::LanguageName(language)));
        words->ChangeLanguage(language);
        for (int i = 0; i < 5; ++i) s.Frame();
        EXPECT_EQ(IllegibleLabels(*ui->_homeUIPanel, legible), std::vector<std::string>{}) << "home";
        EXPECT_EQ(LabelsOverGlyphs(*ui->_homeUIPanel), std::vector<std::string>{}) << "home";
        TapAndSettle(s, p.calendar->_openBtn, 20);
        EXPECT_EQ(IllegibleLabels(p.calendar->gameObject(), legible), std::vector<std::string>{}) << "calendar";
        EXPECT_EQ(LabelsOverGlyphs(p.calendar->gameObject()), std::vector<std::string>{}) << "calendar";
        TapAndSettle(s, p.calendar->_closeBtn, 20);
        TapAndSettle(s, p.settings->openBtn, 20);
        EXPECT_EQ(IllegibleLabels(p.settings->gameObject(), legible), std::vector<std::string>{}) << "settings";
        EXPECT_EQ(LabelsOverGlyphs(p.settings->gameObject()), std::vector<std::string>{}) << "settings";
        TapAndSettle(s, p.settings->closeBtn, 20);
        // The end cards, shown over the home screen as a level shows them.
        win->Display(true);
        lose->Display(true);
        for (int i = 0; i < 5; ++i) s.Frame();
        for (const Engine::GameObject* card : {&win->gameObject(), &lose->gameObject()}) {
            // The bonus strip's x1 zone is a sliver at its end by design; its label shrinks
            // with it (to 5 pixels on the smallest phone).
            auto illegible = IllegibleLabels(*card, legible);
            std::erase_if(illegible, [](const std::string& b) { return b.starts_with("\"x1\" "); });
            EXPECT_EQ(illegible, std::vector<std::string>{}) << card->name();
            EXPECT_EQ(LabelsOverGlyphs(*card), std::vector<std::string>{}) << card->name();
        }
        win->Display(false);
        lose->Display(false);
        for (int i = 0; i < 5; ++i) s.Frame();
    }
    session->reset();
    fs::remove_all(o.dataDir);
}

// The sandbox HUD's top icon buttons: each short label sits inside its button, under its
// glyph and clear of the rim, in both looks of the pause button.
TEST_P(WordsFitAtPhoneSize, TheHudsTopButtonsWordsFitInEveryLanguage) {
    auto o = Options("hud_words_" + std::to_string(GetParam().first));
    o.width = GetParam().first;
    o.height = GetParam().second;
    auto session = App::OpenGameScreen(App::GameScreen::SandboxHud, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    auto* words = Find<Localize::LocalizeManager>(s);
    auto* ui = Find<UI::GameUI>(s);
    ASSERT_TRUE(words && ui && ui->menuBtn && ui->thermalViewBtn && ui->pauseBtnUI);
    const std::vector<const Engine::GameObject*> buttons{&ui->menuBtn->gameObject(), &ui->thermalViewBtn->gameObject(),
                                                         &ui->pauseBtnUI->gameObject()};
    // A caption under a glyph on a small square button ("Reprendre", "Продолжить") is smaller
    // than the home screen's words: 16 canvas units, 8 pixels on the narrowest phone.
    constexpr float legible = 16;
    for (Localize::Language language : Localize::AllLanguages) {
        SCOPED_TRACE(std::string(Localize::LanguageName(language)));
        words->ChangeLanguage(language);
        for (bool paused : {false, true}) {
            if (paused) ui->pauseBtnUI->SetPlayView();
            else ui->pauseBtnUI->SetPauseView();
            for (int i = 0; i < 3; ++i) s.Frame();
            for (const Engine::GameObject* button : buttons) {
                ASSERT_TRUE(button->activeInHierarchy()) << button->name();
                // The label is the button's own child, so the rim and the glyph are checked against it.
                auto labels = button->GetComponentsInChildren<Engine::UI::Text>();
                EXPECT_TRUE(std::ranges::any_of(labels, [&](const Engine::UI::Text* t) {
                    return t->isActiveAndEnabled() && !t->text.empty() && t->gameObject().parent() == button;
                })) << button->name() << " shows no label of its own";
                EXPECT_EQ(IllegibleLabels(*button, legible), std::vector<std::string>{}) << button->name();
                EXPECT_EQ(LabelsOverGlyphs(*button, true), std::vector<std::string>{}) << button->name();
            }
        }
    }
    ui->pauseBtnUI->SetPauseView();
    session->reset();
    fs::remove_all(o.dataDir);
}

INSTANTIATE_TEST_SUITE_P(Phones, WordsFitAtPhoneSize,
                         ::testing::Values(std::pair{270, 480}, std::pair{405, 720}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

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
