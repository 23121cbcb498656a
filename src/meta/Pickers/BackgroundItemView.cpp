/*
 * Ties one item's widgets to its view model in both directions: colour and selected state flow in
 * through subscriptions, taps flow out through the command. A view cloned from the template first
 * has to swap the template's widgets for its own.
 */
#include "meta/Pickers/BackgroundItemView.h"

#include "meta/Pickers/ClonedViewRefs.h"

namespace Tessark::Background {

using namespace Engine;

// The pointers copied here still lead to the original's widgets, so their paths below its root are
// noted for looking up later. Bindings are not copied.
BackgroundItemView::BackgroundItemView(const BackgroundItemView& o)
    : Component(o), bgIconImage(o.bgIconImage), button(o.button), m_selectGroup(o.m_selectGroup) {
    const GameObject& root = o.gameObject();
    _copiedPaths = Paths{Pickers::PathOf(root, o.bgIconImage), Pickers::PathOf(root, o.button),
                         o.m_selectGroup ? Pickers::RelativePath(root, *o.m_selectGroup) : std::nullopt};
}

void BackgroundItemView::ResolveCopiedRefs() {
    if (!_copiedPaths) return;
    // Taking the paths out makes this run once, whichever of Awake and Binding comes first.
    Paths paths = *std::exchange(_copiedPaths, std::nullopt);
    GameObject& root = gameObject();
    // A widget outside the template stays shared; one inside it is this copy's own.
    if (paths.icon) bgIconImage = Pickers::FindComponentRelative<UI::Image>(root, paths.icon);
    if (paths.button) button = Pickers::FindComponentRelative<UI::Button>(root, paths.button);
    if (paths.selectGroup) m_selectGroup = Pickers::FindRelative(root, paths.selectGroup);
}

void BackgroundItemView::Binding(const std::shared_ptr<BackgroundItemViewModel>& vm) {
    ResolveCopiedRefs();
    // Clearing before the null check lets a null view model simply unbind the view; the colour and
    // frame last shown remain.
    m_bindings.Clear();
    if (!vm) return;
    if (bgIconImage)
        m_bindings.Add(vm->BackgroundColor.Subscribe([this](const Color& c) { bgIconImage->color = c; }));
    m_bindings.Add(vm->IsSelected.Subscribe([this](const bool& on) { SetSelected(on); }));
    if (button) {
        // The listener stays on the button but goes quiet once this binding is dropped.
        auto live = std::make_shared<bool>(true);
        // Held weakly, so a listener left on the button does not keep the view model alive.
        std::weak_ptr<BackgroundItemViewModel> weak = vm;
        button->onClick.AddListener([live, weak] {
            if (!*live) return;
            if (auto m = weak.lock()) m->SelectCmd.Execute();
        });
        m_bindings.Add(Disposable::Create([live] { *live = false; }));
    }
}

void BackgroundItemView::SetSelected(bool selected) {
    if (m_selectGroup) m_selectGroup->SetActive(selected);
}

}  // namespace Tessark::Background
