/*
 * Fills the maps panel while the controller is being constructed. SetUpViews runs once per page,
 * creating view models from the data and then tiles from the page's template. The controller owns
 * the view models, while for the tiles it keeps plain pointers to components of the objects it
 * instantiated. The basic page goes first, so its tiles come first in the shared tile list.
 */
#include "world/Destruction/DestructionModeController.h"

#include "engine/Log.h"

namespace Tessark {

DestructionModeController::DestructionModeController(Models::UserData& userData, DestructionModeView& view,
                                                     DestructionModeItemDataList basicData,
                                                     DestructionModeItemDataList specialData, Mediator& mediator,
                                                     DestructionModeItemViewModel::Factory& viewModelFactory)
    : _basicData(std::move(basicData)),
      _specialData(std::move(specialData)),
      _view(&view),
      _mediator(&mediator),
      _userData(&userData),
      _factory(&viewModelFactory) {
    SetUpViews(_view->basicPage, _basicData, _basicViewModels, false);
    SetUpViews(_view->specialPage, _specialData, _specialViewModels, true);
    Engine::Log::Info("Populating Destruction Page");
}

DestructionModeController::DestructionModeController(Engine::DiContainer& c)
    : DestructionModeController(c.Resolve<Models::UserData>(), c.Resolve<DestructionModeView>(),
                                c.Resolve<DestructionModeItemDataList>("Basic"),
                                c.Resolve<DestructionModeItemDataList>("Special"),
                                c.Resolve<Core::IMediator<DestructionModeEvent>>(),
                                c.Resolve<DestructionModeItemViewModel::Factory>()) {}

void DestructionModeController::SetUpViews(DestructionModePage* page, const DestructionModeItemDataList& list,
                                           std::vector<DestructionModeItemViewModelPtr>& viewModels,
                                           bool ownedFromStart) {
    for (const DestructionModeItemDataPtr& data : list) {
        // A null entry has to be dropped before its name is read below.
        if (!data) {
            Engine::Log::Error("Destruction mode: an empty map entry is skipped");
            continue;
        }
        // The unlock must precede Create: the view model reads ownership in its constructor and
        // would otherwise start as Locked.
        if (ownedFromStart) _userData->SetDestructionMapUnlock(data->name);
        viewModels.push_back(_factory->Create(data));
        // The view model sits behind a unique_ptr, so this reference and the tile's binding
        // survive growth of the vector.
        DestructionModeItemViewModel& vm = *viewModels.back();
        // The view model stays in its list even when no tile can be made, so positions in _tiles
        // need not match those of the view models.
        if (!page || !page->itemViewPrefab) {
            Engine::Log::Error("Destruction mode: a page without a tile template shows no tiles");
            continue;
        }
        // Without a content holder the tiles hang directly under the page's own object.
        Engine::GameObject* holder = page->contentHolder ? page->contentHolder : &page->gameObject();
        Engine::GameObject& tile = Engine::Instantiate(*page->itemViewPrefab, holder);
        tile.SetName(data->name);
        tile.SetActive(true);
        auto* view = tile.GetComponent<DestructionModePageItemView>();
        if (!view) {
            Engine::Log::Error("Destruction mode: the tile template has no DestructionModePageItemView");
            // The copy is already in the page at this point, so it is destroyed to leave no
            // unbound tile behind.
            Engine::Destroy(&tile);
            continue;
        }
        // The tile's parts are resolved before Binding connects them to the view model.
        view->ResolveParts();
        view->Binding(vm);
        _tiles.push_back(view);
    }
}

}  // namespace Tessark
