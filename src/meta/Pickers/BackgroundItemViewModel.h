#pragma once
// The view model of one background colour in the picker: its colour, whether it is the
// chosen one, and the command that chooses it. Made through its factory, which also
// applies the stored choice.
#include <memory>

#include "engine/core/Math.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/BackgroundItemDataSO.h"
#include "shared/Internals/ISelectable.h"
#include "shared/Models/UserData.h"

namespace Tessark::Background {

class BackgroundSelectionService;

class BackgroundItemViewModel : public Game::Core::Internals::ISelectable,
                                public std::enable_shared_from_this<BackgroundItemViewModel> {
public:
    class Factory {
    public:
        Factory(Models::UserData& userData, BackgroundSelectionService& selectionService)
            : _userData(&userData), _selectionService(&selectionService) {}
        std::shared_ptr<BackgroundItemViewModel> Create(const BackgroundItemDataSO& data) const;

    private:
        Models::UserData* _userData;
        BackgroundSelectionService* _selectionService;
    };

    BackgroundItemViewModel(const BackgroundItemDataSO& data, Models::UserData& userData,
                            BackgroundSelectionService& selectionService);
    BackgroundItemViewModel(const BackgroundItemViewModel&) = delete;
    BackgroundItemViewModel& operator=(const BackgroundItemViewModel&) = delete;

    Engine::ReactiveProperty<Engine::Color> BackgroundColor;
    Engine::ReactiveProperty<bool> IsSelected{false};
    Engine::ReactiveCommand<> SelectCmd;

    const BackgroundItemDataSO& Data() const { return _data; }
    void OnSelected() override { IsSelected.SetValue(true); }
    void OnDeselected() override { IsSelected.SetValue(false); }

private:
    void ApplyStoredSelection(const Models::UserData& userData);

    BackgroundItemDataSO _data;
    BackgroundSelectionService* m_selectionService;
    Engine::DisposablePtr _selectSubscription;
};

}  // namespace Tessark::Background
