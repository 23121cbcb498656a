#pragma once
// The save-slot panel of the sandbox menu: in save mode every slot can be written (an
// existing one after an overwrite question), in load mode only the existing slots show,
// each with load and delete (delete after a question). It keeps the record's save-slot
// dictionary in step with the slot folders and runs one save, load or delete at a time.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"
#include "shared/Models/UserData.h"
#include "world/Saves/SaveOptionPage.h"
#include "world/Saves/SaveSlotPopups.h"
#include "world/Saves/WorldSaveService.h"

namespace Tessark::UI {

class PixelWorldSaveController : public Engine::Component {
public:
    template <class... Args>
    using Event = CorvaneSDK::Ads::Core::Event<Args...>;

    // Scene references.
    Engine::GameObject* _panel = nullptr;
    Engine::GameObject* _saveTitleObject = nullptr;
    Engine::GameObject* _loadTitleObject = nullptr;
    SaveOptionPage* _saveOptionPage = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    DeleteSavePopup* _deleteSavePopup = nullptr;
    OverwriteSavePopup* _overwriteSavePopup = nullptr;
    ISaveHud* _gameUI = nullptr;

    Event<> onLoadDone;
    Event<> onSaveDone;

    // Wires the sandbox menu's load and save buttons (either may be null), the page and
    // the close button, and builds the tiles from the record. A slot whose files are all
    // there but which the record lacks (a save finished just before the program was
    // killed) is added to it. recordStore: where the record is written when a slot is
    // saved or deleted (null: the data folder's save file).
    void Construct(WorldSaveService& pixelWorld, Engine::UI::Button* menuLoadBtn, Engine::UI::Button* menuSaveBtn,
                   Models::UserData& userData, Engine::SaveFileStore* recordStore = nullptr);

    void DisplaySavePanel();
    void DisplayLoadPanel();
    void ClosePanel();
    bool IsPanelShown() const { return _panel && _panel->activeSelf(); }
    // True from a slot click until its save, load or delete has ended.
    bool IsOperating() const { return _isOperating; }

    // The page's handlers; each runs by itself and logs what ends it early.
    Engine::Task<void> OnSaveSlotClick(int slotId);
    Engine::Task<void> OnLoadSaveSlotClick(int slotId);
    Engine::Task<void> DeleteSaveSlot(int slotId);

    // The whole panel (page, titles, close button, both popups) under a canvas object.
    static PixelWorldSaveController& Create(Engine::GameObject& canvas, ISaveHud* gameUI);

private:
    bool BeginOperation(int slotId, const char* what);
    Engine::Task<void> RunSave(int slotId, Engine::CancellationToken token);
    Engine::Task<void> RunLoad(int slotId, Engine::CancellationToken token);
    Engine::Task<void> RunDelete(int slotId, Engine::CancellationToken token);

    // The record reaches storage as soon as its slot list changes, not only at pause or quit.
    void StoreRecord();

    WorldSaveService* _pixelWorld = nullptr;
    Models::UserData* _userData = nullptr;
    Engine::SaveFileStore* _recordStore = nullptr;
    RecordingSaveHud _noHud;
    bool _isOperating = false;
};

}  // namespace Tessark::UI
