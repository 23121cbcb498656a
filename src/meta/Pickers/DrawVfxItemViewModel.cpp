/*
 * Gives a trail effect its picker state: the tap command goes to the selection service, while
 * OnSelected and OnDeselected set IsSelected and toggle the effect object.
 */
#include "meta/Pickers/DrawVfxItemViewModel.h"

#include "meta/Pickers/DrawVfxSelectionService.h"

namespace Tessark::Brushes {

std::shared_ptr<DrawVfxItemViewModel> DrawVfxItemViewModel::Factory::Create(const DrawVfxItemData& data) const {
    auto vm = std::make_shared<DrawVfxItemViewModel>(data, *_userData, *_selectionService);
    // Must follow make_shared: selecting calls shared_from_this, which throws while no shared_ptr
    // owns the object, as inside the constructor.
    vm->ApplyStoredSelection(*_userData);
    return vm;
}

DrawVfxItemViewModel::DrawVfxItemViewModel(const DrawVfxItemData& data, Models::UserData&,
                                           DrawVfxSelectionService& selectionService)
    : _data(data), m_selectionService(&selectionService) {
    IconSprite.SetValue(data.icon);
    _selectSubscription = SelectCmd.Subscribe([this](const Engine::Unit&) {
        if (auto self = weak_from_this().lock()) m_selectionService->Select(self);
    });
}

void DrawVfxItemViewModel::ApplyStoredSelection(const Models::UserData& userData) {
    // An empty record means no choice, so an item with an empty key is not selected by it.
    if (!userData.selectDrawVfx.empty() && _data.key == userData.selectDrawVfx)
        m_selectionService->Select(shared_from_this());
}

void DrawVfxItemViewModel::OnSelected() {
    IsSelected.SetValue(true);
    if (_data.go) _data.go->SetActive(true);
}

void DrawVfxItemViewModel::OnDeselected() {
    IsSelected.SetValue(false);
    if (_data.go) _data.go->SetActive(false);
}

}  // namespace Tessark::Brushes
