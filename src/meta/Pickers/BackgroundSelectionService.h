#pragma once
// Keeps the one chosen background and stores its asset name in the player record on every
// change (the empty text when the clear item chose nothing).
#include "meta/Pickers/BackgroundItemViewModel.h"
#include "shared/Internals/SelectionService.h"
#include "shared/Models/UserData.h"

namespace Tessark::Background {

class BackgroundSelectionService : public Game::Core::Internals::SelectionService<BackgroundItemViewModel> {
public:
    explicit BackgroundSelectionService(Models::UserData& userData) : m_userData(&userData) {}
    void Select(ItemPtr item) override;

private:
    Models::UserData* m_userData;
};

}  // namespace Tessark::Background
