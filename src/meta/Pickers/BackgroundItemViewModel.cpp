/*
 * Routes a tap on a colour to the selection service. The command does not set the selected flag
 * itself; that follows from OnSelected and OnDeselected.
 */
#include "meta/Pickers/BackgroundItemViewModel.h"

#include "meta/Pickers/BackgroundSelectionService.h"

namespace Tessark::Background {

std::shared_ptr<BackgroundItemViewModel> BackgroundItemViewModel::Factory::Create(
    const BackgroundItemDataSO& data) const {
    // Two steps are needed: shared_from_this works only once a shared pointer owns the object, so
    // the constructor could not apply the stored choice.
    auto vm = std::make_shared<BackgroundItemViewModel>(data, *_userData, *_selectionService);
    vm->ApplyStoredSelection(*_userData);
    return vm;
}

BackgroundItemViewModel::BackgroundItemViewModel(const BackgroundItemDataSO& data, Models::UserData&,
                                                 BackgroundSelectionService& selectionService)
    : _data(data), m_selectionService(&selectionService) {
    BackgroundColor.SetValueAndForceNotify(data.bgColor);
    _selectSubscription = SelectCmd.Subscribe([this](const Engine::Unit&) {
        if (auto self = weak_from_this().lock()) m_selectionService->Select(self);
    });
}

void BackgroundItemViewModel::ApplyStoredSelection(const Models::UserData& userData) {
    // An empty stored name means no choice, so it must not match an item whose own name is empty.
    if (!userData.selectBackground.empty() && _data.name == userData.selectBackground)
        m_selectionService->Select(shared_from_this());
}

}  // namespace Tessark::Background
