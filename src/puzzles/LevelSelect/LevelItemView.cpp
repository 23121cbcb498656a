#include "puzzles/LevelSelect/LevelItemView.h"

#include "engine/tween/Tween.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

namespace {

GameObject* FindChild(const GameObject& owner, std::string_view name) { return owner.Find(name); }

GameObject& Group(GameObject& parent, std::string name, Color color) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    auto& image = o.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = false;
    return o;
}

}  // namespace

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
    for (GameObject* g : {_completeGroup, _activeGroup, _lockGroup})
        if (g && g != group) g->SetActive(false);
    if (group) group->SetActive(true);
}

void LevelItemView::StopPulse() {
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
    if (gameObject().activeInHierarchy()) {
        StopPulse();
        _activeAnimRoutine = StartRoutine([this](CancellationToken token) { return ActiveAnimRoutine(token); });
    }
    ShowOnly(_activeGroup);
}

Task<void> LevelItemView::ActiveAnimRoutine(CancellationToken token) {
    GameObject& o = gameObject();
    Tweens::Kill(&o.rectTransform());
    o.rectTransform().localScale = {1, 1, 1};
    static constexpr float steps[] = {PulseScale, 1.0f, PulseScale, 1.0f};
    while (true) {
        for (int i = 0; i < 4; ++i) {
            Tweens::DOScale(o, steps[i], PulseStepSeconds);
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
    item.AddComponent<Image>().color = Color{0.22f, 0.25f, 0.32f, 1};
    item.AddComponent<Button>();
    Group(item, "Complete", Color{0.36f, 0.75f, 0.42f, 1});
    Group(item, "Active", Color{0.98f, 0.80f, 0.25f, 1});
    Group(item, "Lock", Color{0.35f, 0.37f, 0.42f, 1});
    GameObject& label = item.CreateChild("Name");
    label.rectTransform().Stretch(12);
    auto& text = label.AddComponent<Text>();
    text.bestFit = true;
    text.maxSize = 48;
    text.color = Color{0.1f, 0.11f, 0.14f, 1};
    auto& view = item.AddComponent<LevelItemView>();
    view.Bind();
    view.SetLock();
    return view;
}

}  // namespace Tessark::UI
