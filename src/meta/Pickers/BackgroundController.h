#pragma once
// Builds the background picker: one view model per colour asset, one item view per view
// model under the page's content holder, and the clear item that chooses nothing (its
// icon opaque black). Once initialized it colours the renderer behind the world with the
// chosen colour, black when nothing is chosen, and shows the clear item's frame exactly
// while nothing is chosen.
#include <memory>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/BackgroundContextView.h"
#include "meta/Pickers/BackgroundItemDataSO.h"
#include "meta/Pickers/BackgroundItemViewModel.h"
#include "meta/Pickers/BackgroundSelectionService.h"
#include "shared/Models/UserData.h"

namespace Tessark::Background {

class BackgroundController {
public:
    using ViewModelPtr = std::shared_ptr<BackgroundItemViewModel>;

    BackgroundController(BackgroundContextView& view, BackgroundSelectionService& selectionService,
                         const BackgroundItemViewModel::Factory& factory,
                         const std::vector<BackgroundItemDataSO>& list, Models::UserData& userData);
    // The container's way in: resolves the collaborators above and initializes at once,
    // since the container has no later start-up hook.
    explicit BackgroundController(Engine::DiContainer& container);
    ~BackgroundController();
    BackgroundController(const BackgroundController&) = delete;
    BackgroundController& operator=(const BackgroundController&) = delete;

    static std::vector<ViewModelPtr> CreateModels(const std::vector<BackgroundItemDataSO>& list,
                                                  const BackgroundItemViewModel::Factory& factory);
    void PopulateView(const std::vector<ViewModelPtr>& vms, BackgroundItemView* itemTemplate,
                      Engine::GameObject* holder);
    void Initialize();
    void SetBackground(const BackgroundItemDataSO* data);

    const std::vector<ViewModelPtr>& ViewModels() const { return m_vms; }
    const std::vector<BackgroundItemView*>& ItemViews() const { return _itemViews; }

private:
    BackgroundContextView* m_view;
    BackgroundSelectionService* m_selectionService;
    std::vector<ViewModelPtr> m_vms;
    std::vector<BackgroundItemView*> _itemViews;
    Engine::DisposablePtr _selectedSubscription;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Background
