/*
 * Builds the settings panel in code: an open button, a dimmed holder with a card of three
 * switches, and a language menu laid over that card. Components that read their fields on waking
 * are put on sleeping objects, filled in and only then activated. The holder is closed between the
 * switches and the menu, so the menu is built under an inactive parent. The open and close buttons
 * are wired last, once both exist.
 */
#include <string_view>

#include "shared/Setting/SettingHandler.h"
#include "shared/Setting/ToggleBase.h"
#include "shared/UI/LanguageHandler.h"
#include "shared/Hud/HudWidgets.h"

namespace Project::Scripts::Setting {
using namespace Tessark::Engine;
using namespace Tessark::UI::HudWidgets;
using Tessark::Engine::UI::Button;
using Tessark::Engine::UI::Image;
using Tessark::Engine::UI::Text;
using Tessark::Engine::UI::TextAnchor;

namespace {

constexpr Color SwitchOff{0.3f, 0.32f, 0.38f, 1};
constexpr Color SwitchOn{0.35f, 0.78f, 0.42f, 1};

// A labelled row with a switch on its right: a track whose fill shows "on", and a knob
// that slides over the track.
template <class T>
T& SwitchRow(GameObject& card, const char* name, float yMin, float yMax, const char* english, const char* key,
             std::string_view glyph, Tessark::Models::UserData* userData) {
    // The corners passed to Box are fractions of the parent, so a row keeps its share of the card
    // at any size.
    GameObject& row = Box(card, name, {0.06f, yMin}, {0.94f, yMax}, 0);
    Glyph(Box(row, "GlyphBox", {0, 0.18f}, {0.1f, 0.82f}, 0), glyph, Paper, 0);
    Text& label = Label(Box(row, "Label", {0.13f, 0}, {0.6f, 1}), english, key);
    label.color = Paper;
    label.alignment = TextAnchor::MiddleLeft;

    GameObject& track = row.CreateChild("Switch");
    // Built asleep so that the switch wakes with its knob and button known.
    track.SetActive(false);
    track.rectTransform().anchorMin = track.rectTransform().anchorMax = {0.82f, 0.5f};
    // The capsule's picture is drawn whole, so the track keeps its proportions.
    track.rectTransform().sizeDelta = {170, 80};
    auto& trackImage = track.AddComponent<Image>();
    trackImage.color = SwitchOff;
    trackImage.sprite = PillSprite();
    auto& button = track.AddComponent<Button>();
    GameObject& fillObject = track.CreateChild("Fill");
    fillObject.rectTransform().Stretch();
    auto& fill = fillObject.AddComponent<Image>();
    fill.color = SwitchOn;
    fill.sprite = PillSprite();
    // The filled type lets ToggleBase uncover this picture from 0 to 1 over the track, whose own
    // colour shows wherever the fill does not reach.
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    // The fill and the knob take no raycasts, so a press on either of them still lands on the
    // track that holds the button.
    fill.raycastTarget = false;
    GameObject& knob = track.CreateChild("Knob");
    knob.rectTransform().sizeDelta = {70, 70};
    // Only the height set here lasts: on waking, the switch writes the x for on or off and leaves
    // y as it is.
    knob.rectTransform().anchoredPosition = {0, 2};
    auto& knobImage = knob.AddComponent<Image>();
    knobImage.color = Paper;
    knobImage.sprite = DotSprite();
    knobImage.raycastTarget = false;

    T& toggle = track.AddComponent<T>();
    // Must be set before the track wakes, since Awake derives both knob positions from it: 90
    // gives -45 and 45. The knob is 70 wide, so its edge reaches 45 + 35 = 80 of the track's half
    // width of 85.
    toggle._rectWidth = 90;
    toggle._rectHandle = &knob;
    toggle._imgToggleFill = &fill;
    toggle._btn = &button;
    toggle._handleImage = &knobImage;
    // Done before activation so that the first drawing already reads the record. Without a record
    // the switch draws as off, and a record injected later shows the next time the switch is
    // enabled.
    if (userData) toggle.Construct(*userData);
    track.SetActive(true);
    return toggle;
}

// The language drop-down: a button naming the current language and, over the panel, the
// list of the ten languages that it opens.
Tessark::UI::LanguageHandler& LanguageMenu(GameObject& holder, GameObject& card, float yMin, float yMax) {
    GameObject& row = Box(card, "Language", {0.06f, yMin}, {0.94f, yMax}, 0);
    Text& label = Label(Box(row, "Label", {0, 0}, {0.45f, 1}), "Language", "ui_language");
    label.color = Paper;
    label.alignment = TextAnchor::MiddleLeft;
    Button& toggleBtn = MakeButton(row, "LanguageBtn", {0.45f, 0.1f}, {1, 0.9f}, "", "");
    Text& current = Label(toggleBtn.gameObject(), "English");
    // Room for "Bahasa Melayu" on one line.
    current.maxSize = 36;
    // Keeps the name clear of the flag: 84 units narrower than the button and moved 36 to the
    // right, it starts 42 + 36 = 78 units in and stops 6 short of the right edge, while the flag
    // ends at 14 + 60 = 74.
    current.gameObject().rectTransform().anchoredPosition = {36, 0};
    current.gameObject().rectTransform().sizeDelta = {-84, -8};
    GameObject& flag = toggleBtn.gameObject().CreateChild("Flag");
    flag.rectTransform().anchorMin = flag.rectTransform().anchorMax = {0, 0.5f};
    flag.rectTransform().pivot = {0, 0.5f};
    flag.rectTransform().anchoredPosition = {14, 0};
    flag.rectTransform().sizeDelta = {60, 40};
    auto& flagImage = flag.AddComponent<Image>();
    flagImage.preserveAspect = true;
    flagImage.raycastTarget = false;

    // A child of the holder and not of the card, so the list can cover the whole panel yet closes
    // together with it.
    GameObject& menuObject = holder.CreateChild("LanguageMenu");
    menuObject.rectTransform().Stretch();
    menuObject.SetActive(false);
    auto& menu = menuObject.AddComponent<Tessark::UI::LanguageHandler>();
    menu._dropdownElementDataBuffer = Tessark::UI::LanguageHandler::DefaultDropdownData();
    menu._toggleBtn = &toggleBtn;
    menu._languageText = &current;
    menu._languageImageIcon = &flagImage;

    GameObject& list = menuObject.CreateChild("List");
    // Sized for the ten entries: 10 * 82 in height, nine gaps of 8 and 20 of padding at both ends
    // make 932 of the 940 units. The width less its padding is 600, the width of an entry.
    list.rectTransform().sizeDelta = {640, 940};
    auto& listFace = list.AddComponent<Image>();
    listFace.color = Ink;
    Skin(listFace);
    listFace.sliceScale = 1.2f;
    auto& layout = list.AddComponent<Tessark::Engine::UI::VerticalLayoutGroup>();
    layout.padding = {20, 20, 20, 20};
    layout.spacing = 8;
    layout.childControlWidth = true;
    menu._contentHolder = &list;
    menu._contentHolderGroup = &list.AddComponent<Tessark::Engine::UI::CanvasGroup>();
    // Only the list is closed. The menu object above it stays active, so its component can run
    // while no list is shown.
    list.SetActive(false);

    // The template hangs beside the list and not in it, so the layout group does not give it a
    // place among the entries.
    auto& entry = Tessark::UI::LanguageDropdownElement::CreateTemplate(menuObject);
    GameObject& e = entry.gameObject();
    e.rectTransform().sizeDelta = {600, 82};
    if (auto* image = e.GetComponent<Image>()) {
        image->color = Panel;
        Skin(*image);
    }
    // The flag on the left, the language's name beside it.
    if (entry.languageIcon) {
        RectTransform& rt = entry.languageIcon->gameObject().rectTransform();
        rt.anchorMin = rt.anchorMax = {0, 0.5f};
        rt.pivot = {0, 0.5f};
        rt.anchoredPosition = {18, 0};
        rt.sizeDelta = {84, 56};
        entry.languageIcon->preserveAspect = true;
        entry.languageIcon->raycastTarget = false;
    }
    if (entry.text) {
        RectTransform& rt = entry.text->gameObject().rectTransform();
        // Stretch is needed for its anchors; the two lines after it replace its offsets. The text
        // then starts 66 + 60 = 126 units in, past the flag that ends at 18 + 84 = 102, and stops
        // 6 short of the right edge.
        rt.Stretch(6);
        rt.anchoredPosition = {60, 0};
        rt.sizeDelta = {-132, -12};
        entry.text->color = Paper;
        entry.text->bestFit = true;
        entry.text->maxSize = 40;
    }
    if (entry._selectGroup) {
        RectTransform& rt = entry._selectGroup->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.92f, 0.5f};
        rt.sizeDelta = {48, 48};
        // The current language carries a tick.
        if (auto* mark = entry._selectGroup->GetComponent<Image>()) {
            mark->color = Gold;
            mark->sprite = GlyphSprite("check");
            mark->preserveAspect = true;
            mark->raycastTarget = false;
        }
    }
    menu._dropdownElementTemplate = &entry;
    // Activated last, when the fields and the template are in place. The holder is already closed
    // by now, so the menu does not wake before the panel is first shown.
    menuObject.SetActive(true);
    return menu;
}

}  // namespace

// The returned panel is closed, but Display was not called: the time scale is untouched and
// onDisplay has not been raised.
SettingHandler& SettingHandler::Create(GameObject& parent, Tessark::Models::UserData* userData) {
    GameObject& root = parent.CreateChild("Settings");
    root.rectTransform().Stretch();
    auto& panel = root.AddComponent<SettingHandler>();

    // Placed at the top left; a scene with its own toolbar moves it.
    panel.openBtn = &MakeButton(root, "SettingBtn", {0.02f, 0.93f}, {0.26f, 0.99f}, "Settings", "ui_settings");

    GameObject& holder = Dimmer(root, "Holder", Color{0, 0, 0, 0.8f});
    panel._holder = &holder;
    GameObject& card = Box(holder, "Card", {0.1f, 0.3f}, {0.9f, 0.7f});
    Card(card);
    Label(Box(card, "Title", {0.05f, 0.84f}, {0.85f, 0.98f}), "Settings", "ui_settings").color = Paper;
    panel.closeBtn = &MakeIconButton(card, "CloseBtn", {0.86f, 0.86f}, {1, 1}, "close");

    // The three rows are 0.16 of the card high with gaps of 0.02. Opening the holder enables the
    // switches again, so each one redraws itself from the record as it then stands.
    SwitchRow<SoundToggle>(card, "Sound", 0.64f, 0.8f, "Sound", "ui_sound", "sound", userData);
    SwitchRow<ToggleMusic>(card, "Music", 0.46f, 0.62f, "Music", "ui_music", "music", userData);
    SwitchRow<ToggleVibrate>(card, "Vibration", 0.28f, 0.44f, "Vibration", "ui_vibration", "vibration", userData);
    holder.SetActive(false);
    // Built behind the closed panel, the menu looks for the word manager when it opens.
    LanguageMenu(holder, card, 0.06f, 0.24f);

    // Has to follow both button assignments: Construct works only once, so a button set after it
    // would stay without its listener, even if injection calls it again.
    panel.Construct();
    return panel;
}

}  // namespace Project::Scripts::Setting
