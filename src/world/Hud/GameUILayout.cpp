/*
 * Builds the HUD's object tree under a canvas and returns its root component with the references
 * made here filled in. Small helpers draw fallback icons into textures and stamp out placed boxes,
 * buttons, captions and notices. Create calls them from back to front, since a later child draws
 * over an earlier one. The root stays inactive while the tree grows, so pointers between
 * components can be set before anything wakes. At the end the gameplay panel is hidden and the
 * root switched on. Anchors are fractions of the parent; other lengths are canvas units.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "engine/graphics/SpriteFile.h"
#include "engine/graphics/Texture.h"
#include "shared/UI/AttentionAnimators.h"
#include "shared/Audio/BtnSfxClick.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "shared/UI/ScaleInOutDuration.h"
#include "world/Hud/GameUI.h"
#include "shared/Hud/HudWidgets.h"
#include "world/Hud/MoneyViewUI.h"

// The default layout of the HUD, for scenes built in code: plain shapes in the HUD's
// colours, every label through its word key.
namespace Tessark::UI {
using namespace Engine;
using namespace HudWidgets;

namespace {

constexpr Color32 Clear{0, 0, 0, 0};
constexpr Color32 White{255, 255, 255, 255};

// A filled circle of radius 16 about the texture's centre, tested at pixel centres. Pixel (0, 15)
// lies 15.5 and 0.5 away, 240.5 against 256, so it is lit; the corner (0, 0) gives 480.5 and stays
// clear. Bilinear filtering softens the hard edge when the disc is scaled.
std::shared_ptr<Sprite> DiscSprite() {
    constexpr int n = 32;
    auto texture = std::make_shared<Texture2D>(n, n);
    texture->filterMode = FilterMode::Bilinear;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            texture->SetPixel(x, y, dx * dx + dy * dy <= (n / 2.0f) * (n / 2.0f) ? White : Clear);
        }
    texture->Apply();
    return Sprite::Create(texture);
}

// Ordered dots: the share of lit cells is the intensity.
std::shared_ptr<Sprite> DotsSprite(float share) {
    // Each of the 16 thresholds occurs once per 4x4 tile, so a share of 0.5 lights entries 0 to 7,
    // half the cells. The added 0.5 keeps the ends exact: share 0 lights none and share 1 lights
    // all, as 15.5 / 16 is below 1.
    constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    constexpr int n = 16;
    auto texture = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            texture->SetPixel(x, y, (bayer[y % 4][x % 4] + 0.5f) / 16.0f < share ? White : Clear);
    texture->Apply();
    return Sprite::Create(texture);
}

std::shared_ptr<Sprite> PauseSprite() {
    constexpr int n = 16;
    auto texture = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) texture->SetPixel(x, y, (x >= 3 && x <= 6) || (x >= 9 && x <= 12) ? White : Clear);
    texture->Apply();
    return Sprite::Create(texture);
}

// A wedge pointing right: column 3 is lit over all 16 rows, and for each further column the limit
// shrinks by half a pixel at the top and at the bottom. Column 15 still has four rows, 6 to 9, so
// the tip is blunt.
std::shared_ptr<Sprite> PlaySprite() {
    constexpr int n = 16;
    auto texture = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float half = (x - 3) * 0.5f;
            texture->SetPixel(x, y, x >= 3 && std::abs(y + 0.5f - n / 2.0f) <= n / 2.0f - half ? White : Clear);
        }
    texture->Apply();
    return Sprite::Create(texture);
}

// A placed object by size and anchored position from an anchor point.
GameObject& Place(GameObject& parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    // With both anchors on one point the size delta is the object's full size, not a difference
    // from the parent's. A caller that wants stretching must set the anchors again afterwards, as
    // the toolbar does.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

Engine::UI::Button& SquareButton(GameObject& parent, std::string name, Vector2 anchor, Vector2 pivot, Vector2 position,
                         float side, Color color = Paper) {
    GameObject& o = Place(parent, std::move(name), anchor, pivot, position, {side, side});
    auto& face = o.AddComponent<Engine::UI::Image>();
    face.color = color;
    HudWidgets::Skin(face);
    auto& button = o.AddComponent<Engine::UI::Button>();
    o.AddComponent<BtnSfxClick>();
    return button;
}

// An icon button's short label: on the button itself, clear of the skin's rim (an eighth
// of the button) on every side, under the glyph.
Engine::UI::Text& IconCaption(Engine::UI::Button& button, const char* name, std::string label, std::string key) {
    Engine::UI::Text& text = Label(button.gameObject(), std::move(label), std::move(key));
    text.gameObject().SetName(name);
    auto& rt = text.gameObject().rectTransform();
    // On a 120 button this is a box 86.4 wide and 32.4 high, starting 16.8 from the edge where the
    // rim takes 15. The zero size delta lets the anchors alone decide the box.
    rt.anchorMin = {0.14f, 0.14f};
    rt.anchorMax = {0.86f, 0.41f};
    rt.sizeDelta = {};
    rt.anchoredPosition = {};
    text.maxSize = 26;
    return text;
}

// Where an icon button's glyph goes: above its caption.
void PlaceIconGlyph(GameObject& icon) {
    // The glyph's box starts at 0.43 where the caption's ends at 0.41, so on a 120 button 2.4
    // units part them. Change the two boxes together.
    icon.rectTransform().anchorMin = {0.22f, 0.43f};
    icon.rectTransform().anchorMax = {0.78f, 0.88f};
    icon.rectTransform().sizeDelta = {};
}

// An icon button's face: the glyph above a short label inside the button.
void IconFace(Engine::UI::Button& button, std::string_view glyph, std::string label, std::string key) {
    GameObject& icon = button.gameObject().CreateChild("Glyph");
    PlaceIconGlyph(icon);
    HudWidgets::Glyph(icon, glyph, Ink, 0);
    IconCaption(button, "Caption", std::move(label), std::move(key));
}

// A highlight (child 0) and an icon (child 1) for a selector button.
Engine::UI::Image& SelectorFaces(Engine::UI::Button& button, std::shared_ptr<Sprite> icon, float iconScale) {
    GameObject& highlight = button.gameObject().CreateChild("Highlight");
    highlight.rectTransform().Stretch(-6);
    auto& frame = highlight.AddComponent<Engine::UI::Image>();
    frame.color = Gold;
    frame.raycastTarget = false;
    highlight.SetActive(false);
    GameObject& iconObject = button.gameObject().CreateChild("Icon");
    iconObject.rectTransform().Stretch(14);
    iconObject.rectTransform().localScale = {iconScale, iconScale, 1};
    auto& image = iconObject.AddComponent<Engine::UI::Image>();
    image.sprite = std::move(icon);
    image.color = Ink;
    image.raycastTarget = false;
    // The highlight sits behind the button's face.
    highlight.SetAsFirstSibling();
    return image;
}

// Hidden twice over: the group's alpha is 0 and the object is inactive. The group lets one alpha
// fade the box and its text together, and with raycasts off a showing notice does not catch
// touches.
Game::Utilities::FadeInAndOutUI& Notice(GameObject& parent, std::string name, std::string text, std::string key) {
    GameObject& o = Place(parent, std::move(name), {0.5f, 0.6f}, {0.5f, 0.5f}, {}, {700, 120});
    o.AddComponent<Engine::UI::Image>().color = Color{0, 0, 0, 0.6f};
    o.GetComponent<Engine::UI::Image>()->raycastTarget = false;
    Label(o, std::move(text), std::move(key)).color = Paper;
    auto& group = o.AddComponent<Engine::UI::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    auto& notice = o.AddComponent<Game::Utilities::FadeInAndOutUI>();
    notice._canvasGroup = &group;
    notice._isIgnoreTimescale = true;
    o.SetActive(false);
    return notice;
}

GameObject& BusyPanel(GameObject& parent, std::string name, std::string text, std::string key) {
    GameObject& panel = Dimmer(parent, std::move(name), Color{0, 0, 0, 0.6f});
    Label(Box(panel, "Label", {0.1f, 0.45f}, {0.9f, 0.55f}), std::move(text), std::move(key)).color = Paper;
    panel.SetActive(false);
    return panel;
}

}  // namespace

// The tree hangs under the canvas object, and the returned reference is good only while that tree
// lives. The icon lists may be shorter than six or hold nulls, and each gap gets a drawn icon;
// entries past the sixth are ignored.
GameUI& GameUI::Create(GameObject& canvasObject, std::vector<std::shared_ptr<Sprite>> sizeIcons,
                       std::vector<std::shared_ptr<Sprite>> intensityIcons) {
    GameObject& root = canvasObject.CreateChild("GameUI");
    root.rectTransform().Stretch();
    // Built asleep so that every component wakes with its references set.
    root.SetActive(false);
    auto& ui = root.AddComponent<GameUI>();
    ui.canvas = canvasObject.GetComponent<Engine::UI::Canvas>();

    // Home screen.
    GameObject& home = root.CreateChild("HomeUI");
    home.rectTransform().Stretch();
    // The title: the game's name in sand, bobbing gently over the intro world. Its drop
    // stays inside its own box, above the buttons.
    GameObject& title = Box(home, "Title", {0.05f, 0.63f}, {0.95f, 0.79f});
    GameObject& logo = title.CreateChild("Logo");
    logo.rectTransform().anchorMin = {0, 0.35f};
    logo.rectTransform().anchorMax = {1, 1};
    logo.rectTransform().sizeDelta = {};
    auto& logoImage = logo.AddComponent<Engine::UI::Image>();
    logoImage.preserveAspect = true;
    logoImage.raycastTarget = false;
    // A failed load leaves the image without a sprite, which would draw as a plain rectangle, so
    // it is made transparent. The letters are a child label with a colour of their own and stay
    // visible.
    if (auto sprite = Engine::LoadContentSprite("images/Title.png")) logoImage.sprite = *sprite;
    else {
        // No picture: the name in plain letters.
        logoImage.color.a = 0;
        Label(logo, "tessark").color = Paper;
    }
    auto& bob = logo.AddComponent<TitleLogo>();
    bob._rectTransform = &logo;
    ui.playSandboxBtn = &MakeButton(home, "PlaySandboxBtn", {0.2f, 0.42f}, {0.8f, 0.48f}, "Sandbox", "ui_sandbox", Gold);
    ui.playPuzzleBtn = &MakeButton(home, "PlayPuzzleBtn", {0.2f, 0.34f}, {0.8f, 0.40f}, "Puzzle", "ui_puzzle");
    ui.destructionBtn =
        &MakeButton(home, "DestructionBtn", {0.2f, 0.26f}, {0.8f, 0.32f}, "Destruction", "ui_destruction");
    ui._homeUIPanel = &home;

    // Gameplay HUD; it holds no full-screen graphic, so touches reach the world.
    GameObject& play = root.CreateChild("GameplayUI");
    play.rectTransform().Stretch();
    ui._gameplayUIContext = &play;

    GameObject& bottom = Place(play, "BottomGroup", {0.5f, 0}, {0.5f, 0}, {}, {0, 240});
    // Now the anchors span the parent's width, so the size delta of 0 given above means full
    // width, while 240 stays the height because both anchors share y 0.
    bottom.rectTransform().anchorMin = {0, 0};
    bottom.rectTransform().anchorMax = {1, 0};
    bottom.AddComponent<Engine::UI::Image>().color = HudWidgets::Panel;
    ui._bottomGroupRect = &bottom;

    // Brush size: the HUD icon opens a column of six sizes above the toolbar.
    const std::shared_ptr<Sprite> disc = DiscSprite();
    // The height of 264 is the toolbar's 240 plus a gap of 24. The open column starts at 400, 16
    // above this button's top at 384.
    auto& sizeToggle = SquareButton(play, "BrushSizeBtn", {0, 0}, {0, 0}, {24, 264}, 120);
    GameObject& sizeIcon = sizeToggle.gameObject().CreateChild("Icon");
    sizeIcon.rectTransform().Stretch(14);
    auto& sizeIconImage = sizeIcon.AddComponent<Engine::UI::Image>();
    sizeIconImage.sprite = disc;
    sizeIconImage.color = Ink;
    sizeIconImage.raycastTarget = false;
    ui._toggleBrushSizeGroupBtn = &sizeToggle;
    ui._brushSizeIconRect = &sizeIcon;
    GameObject& sizeGroup = Place(play, "BrushSizeGroup", {0, 0}, {0, 0}, {24, 400}, {120, 6 * 130});
    for (int i = 0; i < 6; ++i) {
        // Buttons hang from the column's top in steps of 130, a 120 face and a gap of 10. Button 0
        // is the topmost and, with the default table, the largest brush; button 5 ends at 770 of
        // 780.
        auto& button = SquareButton(sizeGroup, "Size" + std::to_string(i), {0.5f, 1}, {0.5f, 1}, {0, -130.0f * i}, 120);
        // Sizes 0 to 6 map to scales 0.2 to 1.0, so size 0 still shows a dot; size 3 gives 0.2 +
        // 0.8 * 3 / 6 = 0.6. Icons passed in are scaled the same way.
        const float scale = 0.2f + 0.8f * static_cast<float>(ui._brushSizeArray[static_cast<size_t>(i)]) / 6.0f;
        SelectorFaces(button, i < static_cast<int>(sizeIcons.size()) && sizeIcons[static_cast<size_t>(i)]
                                  ? sizeIcons[static_cast<size_t>(i)]
                                  : disc,
                      scale);
        ui._brushSizeButtons.push_back(&button);
    }
    ui._sizeGroupRect = &sizeGroup;

    // Brush intensity beside it; the selector sits with the HUD root so that it wakes
    // with the HUD, not when the gameplay panel first shows.
    auto& intensity = root.AddComponent<BrushIntensityHandler>();
    auto& intensityToggle = SquareButton(play, "BrushIntensityBtn", {0, 0}, {0, 0}, {168, 264}, 120);
    GameObject& intensityIcon = intensityToggle.gameObject().CreateChild("Icon");
    intensityIcon.rectTransform().Stretch(14);
    auto& intensityIconImage = intensityIcon.AddComponent<Engine::UI::Image>();
    intensityIconImage.color = Ink;
    intensityIconImage.raycastTarget = false;
    intensity._toggleBtn = &intensityToggle;
    intensity._brushIntensityIconImage = &intensityIconImage;
    GameObject& intensityGroup = Place(play, "BrushIntensityGroup", {0, 0}, {0, 0}, {168, 400}, {120, 6 * 130});
    for (int i = 0; i < 6; ++i) {
        auto& button =
            SquareButton(intensityGroup, "Intensity" + std::to_string(i), {0.5f, 1}, {0.5f, 1}, {0, -130.0f * i}, 120);
        // The drawn dots come from the handler's own table, so a changed share changes its icon as
        // well. The icon scale stays 1 because the pattern, not the size, shows the strength.
        const auto share = intensity._intensityArray[static_cast<size_t>(i)];
        SelectorFaces(button, i < static_cast<int>(intensityIcons.size()) && intensityIcons[static_cast<size_t>(i)]
                                  ? intensityIcons[static_cast<size_t>(i)]
                                  : DotsSprite(share),
                      1);
        intensity._intensityButtonBuffer.push_back(&button);
    }
    intensity._buttonGroup = &intensityGroup;
    intensity._gameUI = &ui;
    ui._brushIntensityHandler = &intensity;
    ui.brushIntensityHandler = &intensity;

    // Top bar: menu on the left, money in the middle, pause and thermal view on the right.
    ui.menuBtn = &SquareButton(play, "MenuBtn", {0, 1}, {0, 1}, {24, -24}, 120);
    IconFace(*ui.menuBtn, "menu", "Menu", "ui_menu");

    GameObject& money = Place(play, "MoneyView", {0.5f, 1}, {0.5f, 1}, {0, -24}, {300, 100});
    auto& moneyFace = money.AddComponent<Engine::UI::Image>();
    moneyFace.color = Color{0, 0, 0, 0.45f};
    HudWidgets::Skin(moneyFace);
    moneyFace.raycastTarget = false;
    GameObject& coin = Place(money, "Coin", {0, 0.5f}, {0, 0.5f}, {16, 0}, {64, 56});
    coin.rectTransform().pivot = {0, 0.5f};
    HudWidgets::Glyph(coin, "money", Gold, 0);
    // The ad break fades the counter in and out through its group.
    money.AddComponent<Engine::UI::CanvasGroup>().blocksRaycasts = false;
    auto& moneyView = money.AddComponent<MoneyViewUI>();
    moneyView._moneyText = &Label(money, "0");
    moneyView._moneyText->color = Gold;
    moneyView._moneyText->bold = true;
    // The text starts at 0.28 of 300, which is 84, just right of the coin, which spans 16 to 80.
    moneyView._moneyText->gameObject().rectTransform().anchorMin = {0.28f, 0};
    ui.moneyView = &moneyView;

    // The top-right buttons step by 144, a 120 side and a gap of 24: pause at -24, thermal view at
    // -168 and the level toggle at -312.
    auto& pauseButton = SquareButton(play, "PauseBtn", {1, 1}, {1, 1}, {-24, -24}, 120);
    auto& pause = pauseButton.gameObject().AddComponent<PauseBtnUI>();
    pause.button = &pauseButton;
    GameObject& pauseIcon = pauseButton.gameObject().CreateChild("Icon");
    // Glyph above, caption below, as on the other top buttons.
    PlaceIconGlyph(pauseIcon);
    pause.iconImage = &pauseIcon.AddComponent<Engine::UI::Image>();
    pause.iconImage->color = Ink;
    pause.iconImage->raycastTarget = false;
    pause.iconImage->preserveAspect = true;
    pause._pauseSprite = HudWidgets::GlyphSprite("pause");
    pause._playSprite = HudWidgets::GlyphSprite("play");
    // Both are replaced when either is missing, so the pair comes from one source and the button
    // keeps one style as it toggles.
    if (!pause._pauseSprite || !pause._playSprite) {
        pause._pauseSprite = PauseSprite();
        pause._playSprite = PlaySprite();
    }
    pause.pauseTextObject = &IconCaption(pauseButton, "PauseText", "Pause", "ui_pause").gameObject();
    pause.playTextObject = &IconCaption(pauseButton, "PlayText", "Play", "ui_play").gameObject();
    GameObject& lock = pauseButton.gameObject().CreateChild("Lock");
    lock.rectTransform().Stretch();
    pause._lockImage = &lock.AddComponent<Engine::UI::Image>();
    pause._lockImage->color = Color{0, 0, 0, 0.55f};
    HudWidgets::Skin(*pause._lockImage);
    lock.SetActive(false);
    // Comes after the image, sprites and captions are assigned, so the view has them to work with.
    pause.SetPauseView();
    // One object under two fields: pauseBtn sees it as a LockableButton, pauseBtnUI as its own
    // type. Replacing it means setting both.
    ui.pauseBtn = &pause;
    ui.pauseBtnUI = &pause;

    auto& thermalButton = SquareButton(play, "ThermalViewBtn", {1, 1}, {1, 1}, {-168, -24}, 120);
    IconFace(thermalButton, "heat", "Heat", "ui_thermal");
    auto& thermal = thermalButton.gameObject().AddComponent<ThermalViewBtnUI>();
    thermal.button = &thermalButton;
    GameObject& active = thermalButton.gameObject().CreateChild("Active");
    active.rectTransform().Stretch(-6);
    auto& activeFrame = active.AddComponent<Engine::UI::Image>();
    activeFrame.color = Color{0.96f, 0.45f, 0.2f, 1};
    activeFrame.raycastTarget = false;
    active.SetAsFirstSibling();
    active.SetActive(false);
    thermal._activeImageObj = &active;
    ui.thermalViewBtn = &thermal;

    // Puzzle widgets: the goal text, the level-widget toggle and the late skip button.
    GameObject& goal = Place(play, "PuzzleText", {0.5f, 1}, {0.5f, 1}, {0, -150}, {900, 110});
    ui.puzzleText = &Label(goal, "");
    ui.puzzleText->color = Paper;
    ui.puzzleTextScaleInOut = &goal.AddComponent<Tessark::Util::ScaleInOutDuration>();
    // Zero scale keeps the goal unseen while its object stays active, ready for the scale
    // component to grow it.
    goal.rectTransform().localScale = {0, 0, 0};
    ui.toggleLevelUIBtn = &SquareButton(play, "ToggleLevelUIBtn", {1, 1}, {1, 1}, {-312, -24}, 120);
    HudWidgets::Glyph(ui.toggleLevelUIBtn->gameObject(), "help", Ink, 28);
    ui.skipLevelPuzzle2Btn = &MakeButton(play, "SkipLevelBtn", {1, 0.5f}, {1, 0.5f}, "Skip", "ui_skip", Gold);
    RectTransform& skip = ui.skipLevelPuzzle2Btn->gameObject().rectTransform();
    skip.pivot = {0.5f, 0.5f};
    skip.sizeDelta = {300, 110};
    // The centre is 220 past the right edge and half the width is 150, so the button starts 70
    // units outside the panel, and inactive as well.
    skip.anchoredPosition = {220, 0};
    ui.skipLevelPuzzle2Btn->gameObject().SetActive(false);

    // Notices, confetti, busy panels, popups and, above everything, the input blocker.
    ui.saveSuccessfullyText = &Notice(root, "SaveSuccessfullyText", "Saved!", "ui_saved");
    ui.loadSuccessfullyText = &Notice(root, "LoadSuccessfullyText", "Loaded!", "ui_loaded");
    ui._confetti1 = &Place(root, "Confetti1", {0.15f, 0}, {0.5f, 0.5f}, {0, 240}, {10, 10}).AddComponent<ConfettiBurst>();
    ui._confetti2 = &Place(root, "Confetti2", {0.85f, 0}, {0.5f, 0.5f}, {0, 240}, {10, 10}).AddComponent<ConfettiBurst>();
    ui._loadingPanel = &BusyPanel(root, "LoadingPanel", "Loading...", "ui_loading");
    ui._savingPanel = &BusyPanel(root, "SavingPanel", "Saving...", "ui_saving");
    ui.returnHomeConfirmPopup = &ConfirmPopup::Create(root, "ReturnHomeConfirmPopup", "ui_confirm_home");
    ui.clearAllConfirmPopup = &ConfirmPopup::Create(root, "ClearAllConfirmPopup", "ui_confirm_clear");
    // The two replay popups ask with the same text key but are separate objects, so each has its
    // own onConfirm and an answer to one does not reach the other's listeners.
    ui.simulationReplayConfirmPopup = &ConfirmPopup::Create(root, "SimulationReplayConfirmPopup", "ui_confirm_replay");
    ui.puzzleReplayConfirmPopup = &ConfirmPopup::Create(root, "PuzzleReplayConfirmPopup", "ui_confirm_replay");
    // Alpha 0 keeps it unseen. Being made last, it lies over the popups too, so while active it
    // covers them as well.
    GameObject& block = Dimmer(root, "BlockObject", Color{0, 0, 0, 0});
    block.SetActive(false);
    ui._blockObject = &block;

    // Runs while the root is still asleep, once the panel reference is set. Components inside the
    // gameplay panel therefore wake when it is first shown, not with the root below.
    ui.DisplayGameplayUI(false);
    root.SetActive(true);
    return ui;
}

}  // namespace Tessark::UI
