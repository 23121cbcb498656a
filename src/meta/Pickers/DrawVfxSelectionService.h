#pragma once
// Keeps the one chosen trail effect and stores its key in the player record on every
// change (the empty text when the clear item chose nothing).
#include "meta/Pickers/DrawVfxItemViewModel.h"
#include "shared/Internals/SelectionService.h"
#include "shared/Models/UserData.h"

namespace Tessark::Brushes {

class DrawVfxSelectionService : public Game::Core::Internals::SelectionService<DrawVfxItemViewModel> {
public:
    explicit DrawVfxSelectionService(Models::UserData& userData) : m_userData(&userData) {}
    void Select(ItemPtr item) override;

private:
    Models::UserData* m_userData;
};

}  // namespace Tessark::Brushes
