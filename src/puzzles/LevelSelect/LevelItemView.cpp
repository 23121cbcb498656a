/*
 * Switches a level button between its three looks and pulses the active one. Each setter calls
 * Bind to find missing parts, stores the state and lets ShowOnly leave one group visible.
 * SetActive starts ActiveAnimRoutine when the object is active in the hierarchy, and the routine
 * loops until it is stopped. CreateTemplate builds the children under the same names that Bind
 * searches for, so a name must be changed in both places.
 */
#include "puzzles/LevelSelect/LevelItemView.h"

#include "engine/tween/Tween.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

namespace {

GameObject* FindChild(const GameObject& owner, std::string_view name) { return owner.Find(name); }

// One look of an item: a skinned face in its colour, with a glyph in its top corner.
GameObject& Group(GameObject& parent, std::string name, Color color, std::string_view glyph = {}) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    auto& image = o.AddComponent<Image>();
    image.color = color;
    // The face must not catch taps, which belong to the image on the item itself.
    image.raycastTarget = false;
    HudWidgets::Skin(image);
    image.sliceScale = 1;
    if (!glyph.empty()) {
        GameObject& corner = o.CreateChild("Corner");
        // Anchors and pivot all sit at the top right, so the negative offset moves the 56-unit
        // square inwards from that corner.
        corner.rectTransform().anchorMin = corner.rectTransform().anchorMax = {1, 1};
        corner.rectTransform().pivot = {1, 1};
        corner.rectTransform().anchoredPosition = {-14, -12};
        corner.rectTransform().sizeDelta = {56, 56};
        HudWidgets::Glyph(corner, glyph, HudWidgets::Ink, 0).color.a = 0.75f;
    }
    return o;
}

}  // namespace

// Only null parts are searched for, so parts set in the editor are kept and repeated calls change
// nothing once all are found.
void LevelItemView::Bind() {
    GameObject& o = gameObject();
    if (!_completeGroup) _completeGroup = FindChild(o, "Complete");
    if (!_activeGroup) _activeGroup = FindChild(o, "Active");
    if (!_lockGroup) _lockGroup = FindChild(o, "Lock");
    if (!nameText)
        if (GameObject* n = FindChild(o, "Name")) nameText = n->GetComponent<Text>();
    if (!mainBtn) mainBtn = o.GetComponent<Button>();
}

void LevelItemView::ShowOnly(GameObject* group) {
    // The other looks are hidden before the chosen one is shown, and a missing group is skipped.
    for (GameObject* g : {_completeGroup, _activeGroup, _lockGroup})
        if (g && g != group) g->SetActive(false);
    if (group) group->SetActive(true);
}

void LevelItemView::StopPulse() {
    // The routine stops before its tween is killed, so it cannot start another step afterwards.
    _activeAnimRoutine.Stop();
    // The step in flight would otherwise leave the item enlarged.
    Tweens::Kill(&rectTransform());
}

void LevelItemView::SetComplete() {
    Bind();
    _state = State::Complete;
    StopPulse();
    ShowOnly(_completeGroup);
}

void LevelItemView::SetLock() {
    Bind();
    _state = State::Lock;
    StopPulse();
    ShowOnly(_lockGroup);
}

void LevelItemView::SetActive() {
    Bind();
    _state = State::Active;
    // While the object or a parent is inactive no pulse is started, but the state and look still
    // change.
    if (gameObject().activeInHierarchy()) {
        StopPulse();
        _activeAnimRoutine = StartRoutine([this](CancellationToken token) { return ActiveAnimRoutine(token); });
    }
    ShowOnly(_activeGroup);
}

Task<void> LevelItemView::ActiveAnimRoutine(CancellationToken token) {
    GameObject& o = gameObject();
    // Clearing old tweens and the scale makes each pulse start from normal size, whatever ran
    // before.
    Tweens::Kill(&o.rectTransform());
    o.rectTransform().localScale = {1, 1, 1};
    static constexpr float steps[] = {PulseScale, 1.0f, PulseScale, 1.0f};
    while (true) {
        // One round is two beats: scales 1.15, 1, 1.15 and 1 at 0.15 seconds each take 0.6
        // seconds, and with the 1.2 second rest it repeats every 1.8 seconds.
        for (int i = 0; i < 4; ++i) {
            Tweens::DOScale(o, steps[i], PulseStepSeconds);
            // The tween is not awaited; a delay of the same length keeps the next step from
            // starting over it.
            auto step = Delay(PulseStepSeconds, TimeKind::Game, token);
            co_await step;
        }
        auto rest = Delay(PulseRestSeconds, TimeKind::Game, token);
        co_await rest;
    }
}

LevelItemView& LevelItemView::CreateTemplate(GameObject& parent, std::string name) {
    GameObject& item = parent.CreateChild(std::move(name));
    item.rectTransform().sizeDelta = {220, 220};
    // The item's own image only takes the tap; its looks draw the face.
    item.AddComponent<Image>().color = Color::Clear();
    item.AddComponent<Button>();
    Group(item, "Complete", Color{0.36f, 0.75f, 0.42f, 1}, "check");
    Group(item, "Active", HudWidgets::Gold, "play");
    Group(item, "Lock", Color{0.55f, 0.58f, 0.66f, 1}, "lock");
    GameObject& label = item.CreateChild("Name");
    label.rectTransform().Stretch(30);
    auto& text = label.AddComponent<Text>();
    text.bestFit = true;
    text.maxSize = 96;
    text.bold = true;
    text.color = HudWidgets::Ink;
    auto& view = item.AddComponent<LevelItemView>();
    // Bind needs the children to exist, so it runs after they are built. SetLock then hides the
    // two other looks, as all three groups start out visible.
    view.Bind();
    view.SetLock();
    return view;
}

}  // namespace Tessark::UI
