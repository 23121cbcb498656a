#pragma once
// Builds the two pages of the maps panel: one view model per map through the factory and
// one tile per view model, copied from the page's template and bound to it. Every map of
// the second page is owned from the start.
#include <vector>

#include "world/Destruction/DestructionModeItemViewModel.h"
#include "world/Destruction/DestructionModePage.h"
#include "world/Destruction/DestructionModePageItemView.h"
#include "world/Destruction/DestructionModeView.h"

namespace Tessark {

class DestructionModeController {
public:
    using Mediator = Core::IMediator<DestructionModeEvent>;

    DestructionModeController(Models::UserData& userData, DestructionModeView& view,
                              DestructionModeItemDataList basicData, DestructionModeItemDataList specialData,
                              Mediator& mediator, DestructionModeItemViewModel::Factory& viewModelFactory);
    // Resolves the same from a container (the lists under "Basic" and "Special").
    explicit DestructionModeController(Engine::DiContainer& container);

    const std::vector<DestructionModeItemViewModelPtr>& BasicViewModels() const { return _basicViewModels; }
    const std::vector<DestructionModeItemViewModelPtr>& SpecialViewModels() const { return _specialViewModels; }
    const std::vector<DestructionModePageItemView*>& Tiles() const { return _tiles; }

private:
    void SetUpViews(DestructionModePage* page, const DestructionModeItemDataList& list,
                    std::vector<DestructionModeItemViewModelPtr>& viewModels, bool ownedFromStart);

    DestructionModeItemDataList _basicData;
    DestructionModeItemDataList _specialData;
    DestructionModeView* _view;
    Mediator* _mediator;
    Models::UserData* _userData;
    DestructionModeItemViewModel::Factory* _factory;
    std::vector<DestructionModeItemViewModelPtr> _basicViewModels;
    std::vector<DestructionModeItemViewModelPtr> _specialViewModels;
    std::vector<DestructionModePageItemView*> _tiles;
};

}  // namespace Tessark
