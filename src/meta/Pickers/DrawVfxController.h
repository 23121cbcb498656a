#pragma once
// Builds the trail-effect picker: one view model per effect, one item view per view model
// under the page's content holder, and the clear item that chooses nothing. Once
// initialized it hands the chosen effect (or none) to the scene's trail display and shows
// the clear item's frame exactly while nothing is chosen.
#include <memory>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/DrawVfxContextView.h"
#include "meta/Pickers/DrawVfxItemData.h"
#include "meta/Pickers/DrawVfxItemViewModel.h"
#include "meta/Pickers/DrawVfxSelectionService.h"
#include "shared/Models/UserData.h"

namespace Tessark::Brushes {

class DrawVfxController {
public:
    using ViewModelPtr = std::shared_ptr<DrawVfxItemViewModel>;

    DrawVfxController(DrawVfxContextView& view, DrawVfxSelectionService& selectionService,
                      const DrawVfxItemViewModel::Factory& factory, const std::vector<DrawVfxItemData>& list,
                      Models::UserData& userData);
    // The container's way in: resolves the collaborators above and initializes at once,
    // since the container has no later start-up hook.
    explicit DrawVfxController(Engine::DiContainer& container);
    ~DrawVfxController();
    DrawVfxController(const DrawVfxController&) = delete;
    DrawVfxController& operator=(const DrawVfxController&) = delete;

    static std::vector<ViewModelPtr> CreateModels(const std::vector<DrawVfxItemData>& list,
                                                  const DrawVfxItemViewModel::Factory& factory);
    void PopulateView(const std::vector<ViewModelPtr>& vms, DrawVfxItemView* itemTemplate,
                      Engine::GameObject* holder);
    // Follows the selection from now on, starting with the current one.
    void Initialize();
    void SetDrawVfx(const DrawVfxItemData* data);

    const std::vector<ViewModelPtr>& ViewModels() const { return m_vms; }
    const std::vector<DrawVfxItemView*>& ItemViews() const { return _itemViews; }

private:
    DrawVfxContextView* m_view;
    DrawVfxSelectionService* m_selectionService;
    std::vector<ViewModelPtr> m_vms;
    std::vector<DrawVfxItemView*> _itemViews;
    Engine::DisposablePtr _selectedSubscription;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Brushes
