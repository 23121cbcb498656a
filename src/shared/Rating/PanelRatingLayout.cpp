/*
 * Builds the popup's object tree in code and fills the fields PanelRating works with, drawing the
 * star sprites pixel by pixel. Create makes the root, then a card, then two steps that share the
 * card's area and are shown in turn. Positions are min and max corners in fractions. PanelRating's
 * Awake adds its listeners to the buttons stored here, so they have to be assigned before it runs.
 */
#include <cmath>
#include <numbers>

#include "engine/graphics/Texture.h"
#include "shared/Rating/PanelRating.h"
#include "shared/Hud/HudWidgets.h"

using namespace Tessark;
using namespace Tessark::Engine;
using namespace Tessark::UI::HudWidgets;

namespace {

bool InsideStar(float x, float y) {
    // A five-pointed star of outer radius 1 and inner radius 0.45, point up: test the
    // point against the triangle fan of its ten corners.
    constexpr int Corners = 10;
    const float pi = std::numbers::pi_v<float>;
    Vector2 corner[Corners];
    for (int i = 0; i < Corners; ++i) {
        // Even corners are the tips and odd ones the notches. Each step turns 36 degrees from a
        // start of 90, so corner 0 is (0, 1) and corner 2, at 162 degrees, is the next tip.
        const float r = i % 2 == 0 ? 1.0f : 0.45f;
        const float a = pi / 2 + i * pi / 5;
        corner[i] = {r * std::cos(a), r * std::sin(a)};
    }
    bool inside = false;
    // j trails i by one and starts at the last corner, which closes the outline.
    for (int i = 0, j = Corners - 1; i < Corners; j = i++) {
        const Vector2 a = corner[i], b = corner[j];
        // Counts the edges crossed by a ray going right from the point; an odd count means inside.
        // From (0, 0) only the edge between corners 7 and 8 is crossed, near x = 0.59, so the
        // centre is inside. The first test also keeps level edges away from the division, where
        // b.y - a.y would be 0.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::shared_ptr<Sprite> StarSprite(Color32 color) {
    constexpr int Size = 64;
    auto texture = std::make_shared<Texture2D>(Size, Size);
    // Pixels are either full colour or clear, so the filter is what softens the star's edge when
    // it is scaled.
    texture->filterMode = FilterMode::Bilinear;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Samples pixel centres on a -1..1 square: x = 0 gives about -0.984 and x = 63 about
            // 0.984.
            const float u = (x + 0.5f) / Size * 2 - 1, v = (y + 0.5f) / Size * 2 - 1;
            // The factor 1.05 shrinks the star to leave a margin, and the 0.05 shift balances it
            // vertically: its top tip lands near v = 0.90 and its lower tips near v = -0.82.
            texture->SetPixel(x, y, InsideStar(u * 1.05f, v * 1.05f + 0.05f) ? color : Color32{0, 0, 0, 0});
        }
    texture->Apply();
    return Sprite::Create(texture);
}

Engine::UI::Text& Words(GameObject& parent, const char* name, Vector2 min, Vector2 max, const char* english,
                        const char* key) {
    Engine::UI::Text& text = Label(Box(parent, name, min, max), english, key);
    text.color = Paper;
    return text;
}

}  // namespace

PanelRating& PanelRating::Create(GameObject& parent, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    root.rectTransform().Stretch();
    // Hidden until Show, which also wakes it with its buttons known.
    root.SetActive(false);
    root.AddComponent<Engine::UI::Image>().color = Color{0, 0, 0, 0.8f};
    auto& panel = root.AddComponent<PanelRating>();
    GameObject& card = Box(root, "Card", {0.08f, 0.3f}, {0.92f, 0.7f});
    Card(card);

    panel._goldStar = StarSprite(Color32{250, 204, 64, 255});
    panel._silverStar = StarSprite(Color32{150, 156, 170, 255});

    GameObject& step1 = Box(card, "Step1", {0, 0}, {1, 1}, 0);
    Words(step1, "Title", {0.05f, 0.84f}, {0.95f, 0.97f}, "Enjoying the game?", "ui_rate_title");
    Words(step1, "Message", {0.05f, 0.72f}, {0.95f, 0.84f}, "Tap a star to rate us", "ui_rate_message");
    for (int k = 0; k < 5; ++k) {
        // Five columns of 0.18 fill the width between the 0.05 margins: star 0 spans 0.05 to 0.23
        // and star 4 spans 0.77 to 0.95.
        const float x = 0.05f + k * 0.18f;
        Engine::UI::Button& star =
            MakeButton(step1, "Star" + std::to_string(k + 1), {x, 0.44f}, {x + 0.18f, 0.7f}, "", "", Color::White());
        // The same Image is looked up again by PanelRating::SetStar to swap silver and gold, so it
        // has to stay on the button's own object.
        auto* image = star.GetComponent<Engine::UI::Image>();
        image->sprite = panel._silverStar;
        image->preserveAspect = true;
        // The place in the array is the star index that OnChooseStar receives, so the order here
        // must run from the first star to the fifth.
        panel._btnArray[static_cast<size_t>(k)] = &star;
    }
    panel._btnRate = &MakeButton(step1, "RateBtn", {0.25f, 0.22f}, {0.75f, 0.4f}, "Rate", "ui_rate", Gold);
    panel._btnLater = &MakeButton(step1, "LaterBtn", {0.05f, 0.03f}, {0.48f, 0.19f}, "Later", "ui_later");
    panel._btnNever = &MakeButton(step1, "NeverBtn", {0.52f, 0.03f}, {0.95f, 0.19f}, "Never", "ui_never");
    panel._step1 = &step1;

    GameObject& step2 = Box(card, "Step2", {0, 0}, {1, 1}, 0);
    Words(step2, "Title", {0.05f, 0.78f}, {0.95f, 0.95f}, "Thank you!", "ui_thanks");
    Words(step2, "Message", {0.05f, 0.52f}, {0.95f, 0.76f}, "How can we make the game better?", "ui_feedback_message");
    panel._btnGiveFeedback =
        &MakeButton(step2, "GiveFeedbackBtn", {0.15f, 0.26f}, {0.85f, 0.46f}, "Send feedback", "ui_give_feedback", Gold);
    panel._btnNoThanks = &MakeButton(step2, "NoThanksBtn", {0.15f, 0.04f}, {0.85f, 0.22f}, "No thanks", "ui_no_thanks");
    step2.SetActive(false);
    panel._step2 = &step2;
    return panel;
}
