#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

using namespace Tessark::Engine;
using namespace Tessark::Engine::UI;

namespace {
// A 1080 x 1920 canvas on a 540 x 960 screen: one canvas unit is half a pixel.
struct UIFixture : ::testing::Test {
    FrameLoop loop;
    GameObject* canvas = nullptr;
    void SetUp() override {
        Screen::Set(540, 960, 0);
        Input::Reset();
        EventSystem::Reset();
        loop.AddHook(FrameHook::Input, [] { EventSystem::Process(); });
        loop.AddHook(FrameHook::Layout, [] { RunLayout(); });
        loop.scenes().Register("UI", [](Scene& s) {
            GameObject& c = s.CreateGameObject("Canvas");
            c.AddComponent<Canvas>();
            c.AddComponent<CanvasScaler>();
        });
        canvas = loop.scenes().LoadScene("UI")->Find("Canvas");
    }
    GameObject& Box(GameObject& parent, const char* name, Vector2 pos, Vector2 size) {
        GameObject& o = parent.CreateChild(name);
        o.rectTransform().anchoredPosition = pos;
        o.rectTransform().sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // Screen pixels, origin bottom left: the canvas centre is (270, 480).
    void Tap(Vector2 p) {
        Input::BeginFrame();
        Input::PointerDown(p);
        loop.Step(1.f / 60);
        Input::BeginFrame();
        Input::PointerUp(p);
        loop.Step(1.f / 60);
    }
};
}  // namespace

TEST_F(UIFixture, CanvasScalerMapsReferenceUnitsToPixels) {
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    GameObject& b = Box(*canvas, "B", {100, 0}, {200, 100});
    Rect r = ScreenRect(b);
    EXPECT_FLOAT_EQ(r.x, 270 + 50 - 50);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
}

TEST_F(UIFixture, RaycastReturnsEveryHitTopmostFirstAndSkipsNonBlockingGroups) {
    GameObject& back = Box(*canvas, "Back", {0, 0}, {400, 400});
    GameObject& front = Box(*canvas, "Front", {0, 0}, {200, 200});
    GameObject& ghost = Box(*canvas, "Ghost", {0, 0}, {100, 100});
    ghost.AddComponent<CanvasGroup>().blocksRaycasts = false;
    auto hits = EventSystem::RaycastAll({270, 480});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &front);
    EXPECT_EQ(hits[1].gameObject, &back);
    EXPECT_TRUE(EventSystem::RaycastAll({5, 5}).empty());
    front.SetActive(false);
    EXPECT_EQ(EventSystem::RaycastAll({270, 480}).size(), 1u);
}

TEST_F(UIFixture, AClickedButtonFiresOnceAndNotWhenNotInteractable) {
    GameObject& b = Box(*canvas, "Button", {0, 0}, {300, 150});
    auto& button = b.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    Tap({10, 10});  // outside
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    b.AddComponent<CanvasGroup>().interactable = false;
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, AwaitedClickResumesTheTask) {
    auto& button = Box(*canvas, "Button", {0, 0}, {300, 150}).AddComponent<Button>();
    bool clicked = false;
    auto wait = [&]() -> Task<void> {
        co_await button.OnClickAsync();
        clicked = true;
    };
    wait().Forget();
    loop.Step(0.1f);
    EXPECT_FALSE(clicked);
    Tap({270, 480});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST_F(UIFixture, VerticalLayoutSkipsInactiveChildren) {
    GameObject& list = canvas->CreateChild("List");
    list.rectTransform().sizeDelta = {400, 1000};
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10;
    layout.padding.top = 5;
    GameObject& a = Box(list, "A", {}, {100, 50});
    GameObject& hidden = Box(list, "Hidden", {}, {100, 70});
    GameObject& c = Box(list, "C", {}, {100, 30});
    hidden.SetActive(false);
    list.AddComponent<ContentSizeFitter>();
    loop.Step(0.1f);
    Rect ra = CanvasRect(a), rc = CanvasRect(c), rl = CanvasRect(list);
    EXPECT_FLOAT_EQ(rl.yMax() - ra.yMax(), 5);
    EXPECT_FLOAT_EQ(ra.yMin() - rc.yMax(), 10);  // C follows A directly
    EXPECT_FLOAT_EQ(list.rectTransform().sizeDelta.y, 5 + 50 + 10 + 30);
}

TEST_F(UIFixture, GridLayoutFillsRowsOfFixedColumns) {
    GameObject& grid = canvas->CreateChild("Grid");
    grid.rectTransform().sizeDelta = {1000, 1000};
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 100};
    g.spacing = {10, 20};
    g.constraintCount = 3;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&Box(grid, "Cell", {}, {1, 1}));
    cells[1]->SetActive(false);
    loop.Step(0.1f);
    Rect first = CanvasRect(*cells[0]), second = CanvasRect(*cells[2]), fourth = CanvasRect(*cells[4]);
    EXPECT_FLOAT_EQ(second.x - first.x, 110);
    EXPECT_FLOAT_EQ(first.yMin() - fourth.yMax(), 20);  // the fourth active cell starts row two
    EXPECT_FLOAT_EQ(first.width, 100);
}

TEST_F(UIFixture, ImageFillIsClampedAndCanvasGroupAlphaMultipliesDownTheTree) {
    GameObject& panel = canvas->CreateChild("Panel");
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto* img = Box(panel, "Img", {}, {100, 100}).GetComponent<Image>();
    img->SetFillAmount(2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    img->type = Image::Type::Filled;
    img->SetFillAmount(0.25f);
    img->color = {1, 0, 0, 0.8f};
    DrawList list = BuildDrawList(Color::Black());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[1].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list[1].rect.width, 50 * 0.25f);
}

// A sliced image keeps its sprite's border at size and tiles its rectangle with nine
// whole-pixel parts; a rectangle smaller than the borders shrinks them together.
TEST_F(UIFixture, SlicedImageTilesItsRectangleAndKeepsTheBorders) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    auto sprite = Sprite::Create(texture);
    sprite->border = {20, 24, 20, 20};
    auto* img = Box(*canvas, "Img", {}, {400, 200}).GetComponent<Image>();
    img->sprite = sprite;
    img->type = Image::Type::Sliced;
    DrawList list = BuildDrawList(Color::Black());
    ASSERT_EQ(list.size(), 10u);  // the clear, then nine parts
    float area = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        const auto& part = list[i];
        EXPECT_EQ(part.kind, DrawCommand::Kind::Quad);
        EXPECT_EQ(part.rect.x, std::round(part.rect.x));
        EXPECT_EQ(part.rect.width, std::round(part.rect.width));
        area += part.rect.width * part.rect.height;
    }
    // 400 x 200 canvas units are 200 x 100 pixels.
    EXPECT_FLOAT_EQ(area, 200 * 100);
    EXPECT_FLOAT_EQ(list[1].rect.width, 20);   // bottom-left corner at its texel size
    EXPECT_FLOAT_EQ(list[1].rect.height, 24);
    EXPECT_FLOAT_EQ(list[1].uv.width, 20.0f / 64);
    EXPECT_FLOAT_EQ(list[5].uv.x, 20.0f / 64);  // the middle samples the middle
    EXPECT_FLOAT_EQ(list[5].rect.width, 200 - 40);

    img->gameObject().rectTransform().sizeDelta = {40, 40};  // 20 x 20 pixels
    list = BuildDrawList(Color::Black());
    float w = 0;
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i].rect.y == list[1].rect.y) w += list[i].rect.width;
    EXPECT_FLOAT_EQ(w, 20) << "borders shrink to fit a small rectangle";
}

TEST_F(UIFixture, BestFitTextShrinksUntilItFits) {
    auto& text = canvas->CreateChild("Label").AddComponent<Text>();
    text.text = "a fairly long title";
    text.bestFit = true;
    text.maxSize = 80;
    text.minSize = 10;
    float size = text.ResolvedFontSize({200, 60});
    EXPECT_LT(size, 80);
    EXPECT_GE(size, 10);
    EXPECT_LE(WrapText(text.text, size, false, 200, TextMeasurer()).size() * TextMeasurer().LineHeight(size), 60.01f);
}

// A word too wide for its box shrinks the text rather than breaking across lines.
TEST_F(UIFixture, BestFitShrinksALongWordInsteadOfSplittingIt) {
    auto& text = Box(*canvas, "Label", {0, 0}, {200, 120}).AddComponent<Text>();
    text.bestFit = true;
    text.maxSize = 60;
    text.minSize = 4;
    for (const char* word : {"Tagesbelohnung", "Supernova", "Delete"}) {
        text.text = word;
        float size = text.ResolvedFontSize({200, 120});
        auto lines = WrapText(text.text, size, false, 200, TextMeasurer());
        EXPECT_EQ(lines.size(), 1u) << word << " at " << size;
        EXPECT_LE(TextMeasurer().Width(word, size, false), 200.01f) << word;
    }
    // Two words may still go on two lines at a larger size.
    text.text = "Daily reward";
    auto lines = WrapText(text.text, text.ResolvedFontSize({200, 120}), false, 200, TextMeasurer());
    EXPECT_EQ(lines, (std::vector<std::string>{"Daily", "reward"}));
}

// A word as wide as its box stays whole when the box's width comes out a hair under it.
TEST(TextWrap, AWordAsWideAsItsBoxStaysWholeAtAWidthAHairUnder) {
    // The stand-in measures half the size a character: "Delete" at 10 is 30 wide.
    EXPECT_EQ(WrapText("Delete", 10, false, 29.999998f, TextMeasurer()), std::vector<std::string>{"Delete"});
    EXPECT_EQ(WrapText("Delete", 10, false, 29.9f, TextMeasurer()).size(), 2u);
}

// A best-fit label whose longest word fits no size down to its smallest shrinks on, below
// that size, rather than drawing the word in pieces.
TEST_F(UIFixture, ABestFitWordTooLongForItsSmallestSizeShrinksFurtherRatherThanBreak) {
    // 140 canvas units are 70 pixels: 20 letters fit at 7 pixels, under the smallest size
    // asked for (16 units, 8 pixels).
    auto& text = Box(*canvas, "Label", {0, 0}, {140, 200}).AddComponent<Text>();
    text.text = "Natriumacetatschmelz";
    text.bestFit = true;
    text.maxSize = 40;
    text.minSize = 16;
    int drawn = 0;
    for (auto& c : BuildDrawList(Color::Black()))
        if (c.kind == DrawCommand::Kind::Text) {
            ++drawn;
            EXPECT_EQ(c.lines, std::vector<std::string>{"Natriumacetatschmelz"}) << "drawn at " << c.fontSize;
            EXPECT_LT(c.fontSize, 16 * 0.5f);
        }
    EXPECT_EQ(drawn, 1);
}

// The size a best-fit label is drawn at, in pixels, and its lines.
struct DrawnText {
    float size = 0;
    std::vector<std::string> lines;
};
DrawnText Drawn() {
    DrawnText d;
    for (auto& c : BuildDrawList(Color::Black()))
        if (c.kind == DrawCommand::Kind::Text) d = {c.fontSize, c.lines};
    return d;
}

// Best fit at the edges: a word exactly as wide as its box fits at that size; a short text
// in a roomy box is drawn at its largest size, not shrunk; a word that fits no size is drawn
// at the smallest and only then broken.
TEST_F(UIFixture, BestFitAtItsEdges) {
    // The stand-in measures half the size a character; a canvas unit is half a pixel.
    auto& text = Box(*canvas, "Label", {0, 0}, {60, 400}).AddComponent<Text>();
    text.bestFit = true;
    text.minSize = 4;
    text.maxSize = 20;
    text.text = "Delete";  // 6 letters at 20 units: 60 wide, the box's width
    EXPECT_FLOAT_EQ(text.ResolvedFontSize({60, 400}), 20);
    EXPECT_EQ(Drawn().lines, std::vector<std::string>{"Delete"});
    EXPECT_FLOAT_EQ(Drawn().size, 10);
    text.text = "Go";
    EXPECT_FLOAT_EQ(text.ResolvedFontSize({60, 400}), 20) << "a short word is drawn at its largest size";
    // A line 1.2 em high: at 20 units exactly as tall as a box 24 high.
    EXPECT_FLOAT_EQ(text.ResolvedFontSize({60, 24}), 20) << "a line as tall as its box fits it";
    EXPECT_FLOAT_EQ(Drawn().size, 10);
    // 40 letters need 1.5 pixels each to fit 30 pixels, under the smallest size drawn.
    text.text = std::string(40, 'x');
    const DrawnText tiny = Drawn();
    EXPECT_FLOAT_EQ(tiny.size, 2) << "the smallest size asked for, in pixels";
    EXPECT_GT(tiny.lines.size(), 1u);
}

// A font that measures in whole pixels, as the backend's does: widths and line heights
// of a size are those of its nearest whole size.
struct WholePixelMeasurer final : ITextMeasurer {
    float Width(const std::string& t, float size, bool) override {
        return static_cast<float>(t.size()) * std::round(size) * 0.5f;
    }
    float LineHeight(float size) override { return std::ceil(std::round(size) * 1.2f); }
};

// A best-fit label that fits one line in canvas units but would wrap at its drawn size
// (12.5 pixels measure as 13) is sized where it is drawn: one line, inside its box.
TEST_F(UIFixture, BestFitMeasuresAtTheSizeItIsDrawnAt) {
    WholePixelMeasurer font;
    SetTextMeasurer(&font);
    // 115 x 40 canvas units are 57.5 x 20 pixels. At 25 units "aaaa bbbb" is 112.5 units wide,
    // one line; at 12.5 pixels it measures 58.5, two lines 32 pixels high.
    auto& text = Box(*canvas, "Label", {0, 0}, {115, 40}).AddComponent<Text>();
    text.text = "aaaa bbbb";
    text.bestFit = true;
    text.minSize = 10;
    text.maxSize = 25;
    const DrawnText drawn = Drawn();
    SetTextMeasurer(nullptr);
    EXPECT_EQ(drawn.lines, std::vector<std::string>{"aaaa bbbb"}) << "drawn at " << drawn.size;
    EXPECT_LE(drawn.lines.size() * font.LineHeight(drawn.size), 20.f);
    for (const auto& line : drawn.lines) EXPECT_LE(font.Width(line, drawn.size, false), 57.5f) << line;
    EXPECT_FLOAT_EQ(drawn.size, 12) << "the largest whole canvas size that fits as drawn";
}

// A label's layout is made again when what it depends on changes.
TEST_F(UIFixture, ATextsLayoutFollowsEveryChangeOfWhatItDependsOn) {
    GameObject& box = Box(*canvas, "Label", {0, 0}, {400, 400});
    auto& text = box.AddComponent<Text>();
    text.text = "one two";
    text.fontSize = 40;
    EXPECT_EQ(Drawn().lines, std::vector<std::string>{"one two"});
    text.text = "three";
    EXPECT_EQ(Drawn().lines, std::vector<std::string>{"three"});
    text.fontSize = 60;
    EXPECT_FLOAT_EQ(Drawn().size, 30);
    // "three" at 60 units: 150 wide, 165 in bold.
    box.rectTransform().sizeDelta = {160, 400};
    EXPECT_EQ(Drawn().lines, std::vector<std::string>{"three"});
    text.bold = true;
    EXPECT_GT(Drawn().lines.size(), 1u) << "the bold word is wider than the box";
    text.bestFit = true;
    text.maxSize = 50;
    EXPECT_FLOAT_EQ(Drawn().size, 25);
    text.maxSize = 30;
    EXPECT_FLOAT_EQ(Drawn().size, 15);
    // In a box 60 wide the word fits at 21 units; asked for no less than 24, it still
    // shrinks until it fits whole.
    box.rectTransform().sizeDelta = {60, 400};
    text.minSize = 24;
    const DrawnText least = Drawn();
    EXPECT_LT(least.size, 12);
    EXPECT_EQ(least.lines, std::vector<std::string>{"three"});
    text.minSize = 4;
    EXPECT_FLOAT_EQ(Drawn().size, 10.5f);
    // 20 units high: a line of 16 units is the highest that fits.
    box.rectTransform().sizeDelta = {60, 20};
    EXPECT_FLOAT_EQ(Drawn().size, 8);
}

TEST_F(UIFixture, ATextScaledToNothingIsNotDrawn) {
    GameObject& label = Box(*canvas, "Label", {0, 0}, {200, 60});
    auto& text = label.AddComponent<Text>();
    text.text = "+100";
    text.bestFit = true;
    auto texts = [] {
        int n = 0;
        for (auto& c : BuildDrawList(Color::Black())) n += c.kind == DrawCommand::Kind::Text;
        return n;
    };
    EXPECT_EQ(texts(), 1);
    label.rectTransform().localScale = {0, 0, 1};
    EXPECT_EQ(texts(), 0);
    text.bestFit = false;
    EXPECT_EQ(texts(), 0);
}

TEST_F(UIFixture, ScrollViewDragsAndSettlesInsideItsBounds) {
    GameObject& view = Box(*canvas, "Scroll", {0, 0}, {400, 400});
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = view.CreateChild("Content");
    content.rectTransform().anchorMin = content.rectTransform().anchorMax = {0.5f, 1};
    content.rectTransform().pivot = {0.5f, 1};
    content.rectTransform().sizeDelta = {400, 1200};
    scroll.content = &content;
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    Input::BeginFrame();
    Input::PointerDown({270, 440});
    loop.Step(1.f / 60);
    for (int i = 1; i <= 10; ++i) {
        Input::BeginFrame();
        Input::SetPointerPosition({270, 440.f + i * 10});
        loop.Step(1.f / 60);
    }
    EXPECT_TRUE(scroll.IsDragging());
    EXPECT_GT(content.rectTransform().anchoredPosition.y, 0);
    Input::BeginFrame();
    Input::PointerUp({270, 540});
    for (int i = 0; i < 300; ++i) {
        loop.Step(1.f / 60);
        Input::BeginFrame();
    }
    EXPECT_EQ(scroll.CalculateOffset(), (Vector2{0, 0}));
    EXPECT_EQ(scroll.velocity, (Vector2{0, 0}));
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(UIFixture, InputFieldNotifiesOnTypingButNotOnSilentSet) {
    GameObject& f = Box(*canvas, "Field", {0, 0}, {300, 100});
    auto& field = f.AddComponent<InputField>();
    std::vector<std::string> changes;
    field.onValueChanged.AddListener([&](const std::string& v) { changes.push_back(v); });
    field.SetTextWithoutNotify("ab");
    Tap({270, 480});
    EXPECT_TRUE(field.isFocused());
    Input::BeginFrame();
    Input::AddText("c");
    loop.Step(0.1f);
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Backspace);
    loop.Step(0.1f);
    Input::KeyUp(KeyCode::Backspace);
    EXPECT_EQ(changes, (std::vector<std::string>{"abc", "ab"}));
}

TEST_F(UIFixture, ZeroDpiFallsBackTo160) {
    Screen::Set(540, 960, 0);
    EXPECT_FLOAT_EQ(Screen::dpi(), 160);
    Screen::Set(540, 960, 420);
    EXPECT_FLOAT_EQ(Screen::dpi(), 420);
}
