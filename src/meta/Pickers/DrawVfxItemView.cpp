/*
 * Connects an item's widgets to its view model and repairs the widget pointers after cloning. The
 * copy constructor records paths below the template's root, and ResolveCopiedRefs looks them up
 * below the copy, from Awake or Binding, whichever comes first.
 */
#include "meta/Pickers/DrawVfxItemView.h"

#include "meta/Pickers/ClonedViewRefs.h"

namespace Tessark::Brushes {

using namespace Engine;

DrawVfxItemView::DrawVfxItemView(const DrawVfxItemView& o)
    : Component(o), iconImage(o.iconImage), button(o.button), m_selectGroup(o.m_selectGroup) {
    const GameObject& root = o.gameObject();
    _copiedPaths = Paths{Pickers::PathOf(root, o.iconImage), Pickers::PathOf(root, o.button),
                         o.m_selectGroup ? Pickers::RelativePath(root, *o.m_selectGroup) : std::nullopt};
}

void DrawVfxItemView::ResolveCopiedRefs() {
    if (!_copiedPaths) return;
    // Taking the paths out makes this a one-time step, so a later call cannot overwrite the
    // pointers.
    Paths paths = *std::exchange(_copiedPaths, std::nullopt);
    GameObject& root = gameObject();
    // A widget outside the template stays shared; one inside it is this copy's own.
    if (paths.icon) iconImage = Pickers::FindComponentRelative<UI::Image>(root, paths.icon);
    if (paths.button) button = Pickers::FindComponentRelative<UI::Button>(root, paths.button);
    if (paths.selectGroup) m_selectGroup = Pickers::FindRelative(root, paths.selectGroup);
}

void DrawVfxItemView::Binding(const std::shared_ptr<DrawVfxItemViewModel>& vm) {
    ResolveCopiedRefs();
    // Cleared before the null check, so binding null detaches the view from its old model.
    m_bindings.Clear();
    if (!vm) return;
    if (iconImage)
        m_bindings.Add(vm->IconSprite.Subscribe([this](const std::shared_ptr<Sprite>& s) { iconImage->sprite = s; }));
    m_bindings.Add(vm->IsSelected.Subscribe([this](const bool& on) { SetSelected(on); }));
    if (button) {
        // The listener stays on the button but goes quiet once this binding is dropped.
        auto live = std::make_shared<bool>(true);
        // Held weakly so that the button's listener, which outlives the binding, does not keep the
        // view model alive.
        std::weak_ptr<DrawVfxItemViewModel> weak = vm;
        button->onClick.AddListener([live, weak] {
            if (!*live) return;
            if (auto m = weak.lock()) m->SelectCmd.Execute();
        });
        m_bindings.Add(Disposable::Create([live] { *live = false; }));
    }
}

void DrawVfxItemView::SetSelected(bool selected) {
    if (m_selectGroup) m_selectGroup->SetActive(selected);
}

}  // namespace Tessark::Brushes
