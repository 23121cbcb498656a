/*
 * Connects the selection service to the scene. Construction makes the view models, then their
 * views, then hooks up the clear button; Initialize subscribes to the selection and from there on
 * each change sets the background. The controller owns the view models, while the item views are
 * plain pointers to components in the scene.
 */
#include "meta/Pickers/BackgroundController.h"

#include "engine/Log.h"

namespace Tessark::Background {

using namespace Engine;

// Leaves the selection unobserved, so a caller using this constructor must call Initialize itself.
// Creating the view models already applies the stored choice, so it is made before that
// subscription exists.
BackgroundController::BackgroundController(BackgroundContextView& view, BackgroundSelectionService& selectionService,
                                           const BackgroundItemViewModel::Factory& factory,
                                           const std::vector<BackgroundItemDataSO>& list, Models::UserData&)
    : m_view(&view), m_selectionService(&selectionService) {
    m_vms = CreateModels(list, factory);
    PopulateView(m_vms, view.itemViewTemplate, view.bgPageContentHolder);
    if (view.itemViewClear && view.itemViewClear->button) {
        // The button can outlive the controller, so the listener checks this token before it
        // touches the members.
        std::weak_ptr<bool> alive = _alive;
        view.itemViewClear->button->onClick.AddListener([this, alive] {
            if (!alive.expired()) m_selectionService->Select(nullptr);
        });
    }
    if (view.itemViewClear && view.itemViewClear->bgIconImage) view.itemViewClear->bgIconImage->color = Color::Black();
}

BackgroundController::BackgroundController(DiContainer& c)
    : BackgroundController(c.Resolve<BackgroundContextView>(), c.Resolve<BackgroundSelectionService>(),
                           c.Resolve<BackgroundItemViewModel::Factory>(),
                           c.Resolve<std::vector<BackgroundItemDataSO>>(), c.Resolve<Models::UserData>()) {
    Initialize();
}

// Dropping the token silences the clear button's listener, and disposing the subscription ends the
// callback that captures this object.
BackgroundController::~BackgroundController() {
    _alive.reset();
    if (_selectedSubscription) _selectedSubscription->Dispose();
}

// Keeps the list's order. If two entries bear the stored name, each is selected in turn as it is
// created.
std::vector<BackgroundController::ViewModelPtr> BackgroundController::CreateModels(
    const std::vector<BackgroundItemDataSO>& list, const BackgroundItemViewModel::Factory& factory) {
    std::vector<ViewModelPtr> vms;
    vms.reserve(list.size());
    for (const auto& item : list) vms.push_back(factory.Create(item));
    return vms;
}

void BackgroundController::PopulateView(const std::vector<ViewModelPtr>& vms, BackgroundItemView* itemTemplate,
                                        GameObject* holder) {
    if (!itemTemplate) {
        if (!vms.empty()) Log::Error("The background picker has no item template; no item is shown");
        return;
    }
    for (const auto& vm : vms) {
        GameObject& copy = Instantiate(itemTemplate->gameObject(), holder);
        // A template kept inactive in the scene would otherwise give hidden copies.
        copy.SetActive(true);
        auto* view = copy.GetComponent<BackgroundItemView>();
        if (!view) continue;
        view->Binding(vm);
        _itemViews.push_back(view);
    }
}

void BackgroundController::Initialize() {
    // A second call must not subscribe again, or each change would be handled twice.
    if (_selectedSubscription) return;
    _selectedSubscription = m_selectionService->Selected().Subscribe([this](const ViewModelPtr& vm) {
        SetBackground(vm ? &vm->Data() : nullptr);
        if (m_view->itemViewClear) m_view->itemViewClear->SetSelected(vm == nullptr);
    });
}

// Null stands for no choice and gives black.
void BackgroundController::SetBackground(const BackgroundItemDataSO* data) {
    if (m_view->bgRenderer) m_view->bgRenderer->color = data ? data->bgColor : Color::Black();
}

}  // namespace Tessark::Background
