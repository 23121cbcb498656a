#pragma once
// The view model of one trail effect in the picker: its icon, whether it is the chosen
// one, and the command that chooses it. Being chosen shows the effect object, being let
// go hides it. Made through its factory, which also applies the stored choice.
#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/DrawVfxItemData.h"
#include "shared/Internals/ISelectable.h"
#include "shared/Models/UserData.h"

namespace Tessark::Brushes {

class DrawVfxSelectionService;

class DrawVfxItemViewModel : public Game::Core::Internals::ISelectable,
                             public std::enable_shared_from_this<DrawVfxItemViewModel> {
public:
    // Makes a view model for one item and selects it when it is the stored choice.
    class Factory {
    public:
        Factory(Models::UserData& userData, DrawVfxSelectionService& selectionService)
            : _userData(&userData), _selectionService(&selectionService) {}
        std::shared_ptr<DrawVfxItemViewModel> Create(const DrawVfxItemData& data) const;

    private:
        Models::UserData* _userData;
        DrawVfxSelectionService* _selectionService;
    };

    DrawVfxItemViewModel(const DrawVfxItemData& data, Models::UserData& userData,
                         DrawVfxSelectionService& selectionService);
    DrawVfxItemViewModel(const DrawVfxItemViewModel&) = delete;
    DrawVfxItemViewModel& operator=(const DrawVfxItemViewModel&) = delete;

    Engine::ReactiveProperty<std::shared_ptr<Engine::Sprite>> IconSprite;
    Engine::ReactiveProperty<bool> IsSelected{false};
    Engine::ReactiveCommand<> SelectCmd;

    const DrawVfxItemData& Data() const { return _data; }
    void OnSelected() override;
    void OnDeselected() override;

private:
    // Selects this item when its key is the stored choice (needs the shared owner).
    void ApplyStoredSelection(const Models::UserData& userData);

    DrawVfxItemData _data;
    DrawVfxSelectionService* m_selectionService;
    Engine::DisposablePtr _selectSubscription;
};

}  // namespace Tessark::Brushes
