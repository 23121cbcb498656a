/*
 * Wires the trail-effect picker together when constructed: view models come first, then a cloned
 * and bound item view for each, then the clear button's listener. Initialize subscribes to the
 * selection service, and from then on a change of choice reaches the trail display and the clear
 * item through that one subscription.
 */
#include "meta/Pickers/DrawVfxController.h"

#include "engine/Log.h"

namespace Tessark::Brushes {

using namespace Engine;

DrawVfxController::DrawVfxController(DrawVfxContextView& view, DrawVfxSelectionService& selectionService,
                                     const DrawVfxItemViewModel::Factory& factory,
                                     const std::vector<DrawVfxItemData>& list, Models::UserData&)
    : m_view(&view), m_selectionService(&selectionService) {
    // Creating the models can already select the stored effect; that choice is not lost, because
    // Initialize starts with the current selection.
    m_vms = CreateModels(list, factory);
    PopulateView(m_vms, view.itemViewTemplate, view.drawPageContentHolder);
    if (view.itemViewClear && view.itemViewClear->button) {
        // The listener stays on the button and captures this, so the weak flag turns it into a
        // no-op once the controller is destroyed.
        std::weak_ptr<bool> alive = _alive;
        view.itemViewClear->button->onClick.AddListener([this, alive] {
            if (!alive.expired()) m_selectionService->Select(nullptr);
        });
    }
}

DrawVfxController::DrawVfxController(DiContainer& c)
    : DrawVfxController(c.Resolve<DrawVfxContextView>(), c.Resolve<DrawVfxSelectionService>(),
                        c.Resolve<DrawVfxItemViewModel::Factory>(), c.Resolve<std::vector<DrawVfxItemData>>(),
                        c.Resolve<Models::UserData>()) {
    Initialize();
}

DrawVfxController::~DrawVfxController() {
    _alive.reset();
    if (_selectedSubscription) _selectedSubscription->Dispose();
}

std::vector<DrawVfxController::ViewModelPtr> DrawVfxController::CreateModels(
    const std::vector<DrawVfxItemData>& list, const DrawVfxItemViewModel::Factory& factory) {
    std::vector<ViewModelPtr> vms;
    vms.reserve(list.size());
    for (const auto& item : list) vms.push_back(factory.Create(item));
    return vms;
}

void DrawVfxController::PopulateView(const std::vector<ViewModelPtr>& vms, DrawVfxItemView* itemTemplate,
                                     GameObject* holder) {
    if (!itemTemplate) {
        if (!vms.empty()) Log::Error("The trail-effect picker has no item template; no item is shown");
        return;
    }
    for (const auto& vm : vms) {
        GameObject& copy = Instantiate(itemTemplate->gameObject(), holder);
        // The page builder leaves the template inactive, so each copy is switched on here.
        copy.SetActive(true);
        auto* view = copy.GetComponent<DrawVfxItemView>();
        if (!view) continue;
        view->Binding(vm);
        _itemViews.push_back(view);
    }
}

void DrawVfxController::Initialize() {
    // A repeated call keeps the first subscription instead of making another.
    if (_selectedSubscription) return;
    _selectedSubscription = m_selectionService->Selected().Subscribe([this](const ViewModelPtr& vm) {
        SetDrawVfx(vm ? &vm->Data() : nullptr);
        if (m_view->itemViewClear) m_view->itemViewClear->SetSelected(vm == nullptr);
    });
}

void DrawVfxController::SetDrawVfx(const DrawVfxItemData* data) {
    if (m_view->drawVisual) m_view->drawVisual->DrawVfx = data ? data->go : nullptr;
}

}  // namespace Tessark::Brushes
