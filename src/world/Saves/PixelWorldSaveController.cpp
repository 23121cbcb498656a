/*
 * Builds the save-slot panel and turns clicks on its tiles into coroutines that save, load or
 * delete a slot. A click handler first passes BeginOperation, which raises the busy flag, then
 * holds a guard that lowers it again, and leaves the work to the matching Run function. The user's
 * save dictionary decides which slots count as filled, and it is written to storage after each
 * change. Since the controller can be destroyed while a coroutine waits, the token is checked
 * before members are used again. Create comes before Construct, which connects the page and close
 * button that Create made.
 */
#include "world/Saves/PixelWorldSaveController.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tasks/MainThread.h"
#include "sdk/Core/FirebaseService.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;
using CorvaneSDK::Ads::Core::FirebaseService;

namespace {

// Ends the one-at-a-time period of the controller however a handler ends, unless the
// controller was destroyed meanwhile.
struct OperationGuard {
    // Points into the controller, so it may be written only while the controller lives. The token
    // is held by value so that the destructor can ask without touching the controller.
    bool* flag;
    CancellationToken destroyed;
    ~OperationGuard() {
        if (!destroyed.IsCancellationRequested()) *flag = false;
    }
};

// Spares the callers a null check. The fallback belongs to the caller and must outlive the
// returned reference.
ISaveHud& HudOf(ISaveHud* hud, RecordingSaveHud& fallback) { return hud ? *hud : fallback; }

}  // namespace

// Brings the record up to date before the tiles are built from it, so a slot found on disk gets
// its tile at once. The service, the user data and a given store are kept as pointers and must
// outlive the controller. Call it once: a second call would add every listener again.
void PixelWorldSaveController::Construct(WorldSaveService& pixelWorld, Button* menuLoadBtn, Button* menuSaveBtn,
                                         Models::UserData& userData, Engine::SaveFileStore* recordStore) {
    _pixelWorld = &pixelWorld;
    _userData = &userData;
    _recordStore = recordStore;
    bool found = false;
    // Only slots missing from the record are looked up on disk. If slot 2 has its files but no
    // entry, it is listed as "Slot2" with its icon path.
    for (int n = 0; n < WorldSaveService::SlotCount; ++n)
        if (!userData.SaveDictionary().contains(n) && pixelWorld.HasSlotFiles(n)) {
            userData.SaveDictionary()[n] = Models::SaveData{"Slot" + std::to_string(n), pixelWorld.IconPath(n).string()};
            Log::Warning("Save slots: slot " + std::to_string(n) + " was saved but not listed; listing it");
            found = true;
        }
    // One write covers all the slots found, and an unchanged record is not written.
    if (found) StoreRecord();
    if (_saveOptionPage) {
        // Captures the service pointer rather than this, so the callback depends on the service
        // alone.
        _saveOptionPage->iconPathOf = [saves = _pixelWorld](int n) { return saves->IconPath(n); };
        _saveOptionPage->PopulateSaves(userData.SaveDictionary());
        // Nobody awaits these tasks, so each handler has to catch its own exceptions.
        _saveOptionPage->onSaveItemClick += [this](int n) { OnSaveSlotClick(n).Forget(); };
        _saveOptionPage->onLoadItemClick += [this](int n) { OnLoadSaveSlotClick(n).Forget(); };
        _saveOptionPage->onDeleteItemClick += [this](int n) { DeleteSaveSlot(n).Forget(); };
    }
    if (menuLoadBtn)
        menuLoadBtn->onClick.AddListener([this] {
            DisplayLoadPanel();
            if (FirebaseService::Instance) FirebaseService::Instance->LogEventFTUE("FTUE_load_click");
        });
    if (menuSaveBtn)
        menuSaveBtn->onClick.AddListener([this] {
            DisplaySavePanel();
            if (FirebaseService::Instance) FirebaseService::Instance->LogEventFTUE("FTUE_save_click");
        });
    if (_closeBtn) _closeBtn->onClick.AddListener([this] { ClosePanel(); });
}

// Does nothing until Construct has supplied the user data.
void PixelWorldSaveController::StoreRecord() {
    if (_userData) _userData->Save(_recordStore ? *_recordStore : SaveFileStore::Default());
}

// The index of a tile is also its slot number. Empty slots are shown as well, since they can be
// saved to.
void PixelWorldSaveController::DisplaySavePanel() {
    if (_saveOptionPage)
        for (int n = 0; n < static_cast<int>(_saveOptionPage->SaveItemViews().size()); ++n) {
            SaveItemView* view = _saveOptionPage->ItemView(n);
            view->SwitchState(SaveItemView::State::SaveState);
            // Needed because load mode and a delete both hide tiles.
            view->gameObject().SetActive(true);
            if (_userData && _userData->SaveDictionary().contains(n))
                _saveOptionPage->FillSaveSlot(n);
            else
                _saveOptionPage->EmptySaveSlot(n);
        }
    if (_saveTitleObject) _saveTitleObject->SetActive(true);
    if (_loadTitleObject) _loadTitleObject->SetActive(false);
    if (_panel) _panel->SetActive(true);
}

// Hides the tiles of slots that the record lacks; DisplaySavePanel brings them back.
void PixelWorldSaveController::DisplayLoadPanel() {
    if (_saveOptionPage)
        for (int n = 0; n < static_cast<int>(_saveOptionPage->SaveItemViews().size()); ++n) {
            SaveItemView* view = _saveOptionPage->ItemView(n);
            const bool exists = _userData && _userData->SaveDictionary().contains(n);
            view->gameObject().SetActive(exists);
            if (!exists) continue;
            _saveOptionPage->FillSaveSlot(n);
            view->SwitchState(SaveItemView::State::LoadState);
        }
    if (_loadTitleObject) _loadTitleObject->SetActive(true);
    if (_saveTitleObject) _saveTitleObject->SetActive(false);
    if (_panel) _panel->SetActive(true);
}

void PixelWorldSaveController::ClosePanel() {
    if (_panel) _panel->SetActive(false);
}

// Returns true only after raising _isOperating, so a caller that gets true must hold an
// OperationGuard to lower it. Each refusal is logged with the name of the action.
bool PixelWorldSaveController::BeginOperation(int slotId, const char* what) {
    if (!_pixelWorld || !_userData || !_saveOptionPage) {
        Log::Error(std::string("Save slots: ") + what + " before the panel is constructed");
        return false;
    }
    if (!WorldSaveService::IsValidSlot(slotId)) {
        Log::Error(std::string("Save slots: ") + what + " of slot " + std::to_string(slotId) + ", which does not exist");
        return false;
    }
    // One save or load on the buffer and files at a time, questions included.
    if (_isOperating || _pixelWorld->IsBusy()) {
        Log::Warning(std::string("Save slots: ") + what + " of slot " + std::to_string(slotId) +
                     " ignored while another one runs");
        return false;
    }
    // Raised before the handler first suspends, so a second click during a popup or a file
    // operation is refused.
    _isOperating = true;
    return true;
}

Task<void> PixelWorldSaveController::OnSaveSlotClick(int slotId) {
    if (!BeginOperation(slotId, "save")) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy();
    // Made only after BeginOperation succeeded. A guard in a refused call would lower the flag of
    // the operation still running.
    OperationGuard guard{&_isOperating, token};
    try {
        co_await RunSave(slotId, token);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(std::string("Save slots: saving slot ") + std::to_string(slotId) + " failed: " + e.what());
    }
}

// Asks first, then saves, then updates the record, and only then refreshes the tile. Declining the
// question ends it before any file is written.
Task<void> PixelWorldSaveController::RunSave(int n, CancellationToken token) {
    // Read before the save, because the slot is listed afterwards. It decides both the overwrite
    // question and the analytics event, which goes out only for a slot's first save.
    const bool existed = _userData->SaveDictionary().contains(n);
    SaveItemView* view = _saveOptionPage->ItemView(n);
    if (!view) co_return;
    if (existed && _overwriteSavePopup) {
        _overwriteSavePopup->InitPopup(view->ArtTexture());
        if (!co_await _overwriteSavePopup->AwaitConfirm(token)) co_return;
    }
    auto saved = co_await _pixelWorld->SaveWorld(n);
    // The controller may have gone during the wait, so the token comes before any use of a member.
    // The same holds after the thumbnail is read.
    if (token.IsCancellationRequested()) co_return;
    // The failure is logged by the save; the panel stays open and nothing is announced.
    if (!saved) co_return;
    // Reached only after a successful save, so a failed one leaves the slot's previous entry in
    // place.
    _userData->SaveDictionary()[n] = *saved;
    StoreRecord();

    const std::filesystem::path iconPath = _pixelWorld->IconPath(n);
    std::error_code ec;
    // With an error code this check does not throw; on an error it gives false and the thumbnail
    // is skipped. The read runs on the thread pool with its own copy of the path and a size limit.
    if (std::filesystem::exists(iconPath, ec)) {
        // A named awaiter: g++ 12 destroys a co_awaited temporary's captures twice.
        auto read = RunOnThreadPool([iconPath] { return ReadWholeFile(iconPath, MaxThumbnailFileBytes); });
        auto bytes = co_await read;
        if (token.IsCancellationRequested()) co_return;
        if (bytes) {
            // A thumbnail that cannot be read or decoded leaves the tile's picture as it was, and
            // the save still counts as done.
            if (auto texture = DecodeIconTexture({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                                 iconPath.string()))
                view->SetIconTexture(std::move(texture));
        } else {
            Log::Error("Save slots: the thumbnail " + iconPath.string() + " cannot be read: " + bytes.error());
        }
    }
    _saveOptionPage->FillSaveSlot(n);
    if (!existed && FirebaseService::Instance)
        FirebaseService::Instance->LogEvent("btn_save", {{"index", std::to_string(n)}});
    ClosePanel();
    onSaveDone.Invoke();
    HudOf(_gameUI, _noHud).PlaySaveSuccessfullyText(0.25f, 1);
}

// Follows the same frame as saving: begin, guard, run, and log what goes wrong.
Task<void> PixelWorldSaveController::OnLoadSaveSlotClick(int slotId) {
    if (!BeginOperation(slotId, "load")) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy();
    OperationGuard guard{&_isOperating, token};
    try {
        co_await RunLoad(slotId, token);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(std::string("Save slots: loading slot ") + std::to_string(slotId) + " failed: " + e.what());
    }
}

// Loads without asking. If the load fails, the panel stays open and neither onLoadDone nor the
// success text follows.
Task<void> PixelWorldSaveController::RunLoad(int n, CancellationToken token) {
    auto loaded = co_await _pixelWorld->LoadWorld(n);
    if (token.IsCancellationRequested() || !loaded) co_return;
    ClosePanel();
    if (FirebaseService::Instance) FirebaseService::Instance->LogEvent("btn_load", {{"index", std::to_string(n)}});
    onLoadDone.Invoke();
    HudOf(_gameUI, _noHud).PlayLoadSuccessfullyText(0.25f, 1);
}

Task<void> PixelWorldSaveController::DeleteSaveSlot(int slotId) {
    // A slot that is not listed ends here without a log entry. Before Construct there is no record
    // to ask, so the call goes on to BeginOperation, which logs the error.
    if (_userData && !_userData->SaveDictionary().contains(slotId)) co_return;
    if (!BeginOperation(slotId, "delete")) co_return;
    CancellationToken token = GetCancellationTokenOnDestroy();
    OperationGuard guard{&_isOperating, token};
    try {
        co_await RunDelete(slotId, token);
    } catch (const OperationCanceledException&) {
    } catch (const std::exception& e) {
        Log::Error(std::string("Save slots: deleting slot ") + std::to_string(slotId) + " failed: " + e.what());
    }
}

// Changes nothing until the question is confirmed; without a popup it deletes straight away.
Task<void> PixelWorldSaveController::RunDelete(int n, CancellationToken token) {
    SaveItemView* view = _saveOptionPage->ItemView(n);
    if (!view) co_return;
    if (_deleteSavePopup) {
        _deleteSavePopup->InitPopup(view->ArtTexture());
        if (!co_await _deleteSavePopup->AwaitConfirm(token)) co_return;
    }
    // Files first: a kill in between leaves a listed slot without files (shown empty)
    // rather than files that the next start would list again.
    (void)_pixelWorld->DeleteSlotFolder(n);  // logged on failure
    _userData->DeleteSaveSlot(n);
    StoreRecord();
    // Drops the old picture, so the tile does not carry it when save mode shows the slot again.
    view->SetIconTexture(nullptr);
    view->gameObject().SetActive(false);
}

// Builds the object tree and stores its widgets in the controller, but connects no listeners;
// Construct does that. A null gameUI is allowed, as messages then go to the built-in fallback.
PixelWorldSaveController& PixelWorldSaveController::Create(GameObject& canvas, ISaveHud* gameUI) {
    GameObject& root = canvas.CreateChild("PixelWorldSaveController");
    root.rectTransform().Stretch();
    auto& controller = root.AddComponent<PixelWorldSaveController>();
    controller._gameUI = gameUI;

    GameObject& panel = root.CreateChild("Panel");
    panel.rectTransform().Stretch();
    panel.AddComponent<Image>().color = Color{0.08f, 0.09f, 0.12f, 0.95f};
    controller._panel = &panel;

    // Both titles fill the same top tenth of the panel, so the display functions switch one on and
    // the other off.
    auto title = [&panel](std::string name, std::string text) -> GameObject& {
        GameObject& o = panel.CreateChild(std::move(name));
        RectTransform& rt = o.rectTransform();
        rt.anchorMin = {0, 0.9f};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {-160, -8};
        auto& t = o.AddComponent<Text>();
        t.text = std::move(text);
        t.bestFit = true;
        t.maxSize = 56;
        t.bold = true;
        return o;
    };
    controller._saveTitleObject = &title("SaveTitle", "Save World");
    controller._loadTitleObject = &title("LoadTitle", "Load World");

    GameObject& close = panel.CreateChild("CloseBtn");
    // Anchors and pivot share the top right corner, so the offset of -16 moves the button inward
    // from both edges.
    close.rectTransform().anchorMin = close.rectTransform().anchorMax = close.rectTransform().pivot = {1, 1};
    close.rectTransform().anchoredPosition = {-16, -16};
    close.rectTransform().sizeDelta = {120, 120};
    auto& closeFace = close.AddComponent<Image>();
    closeFace.color = Color{0.92f, 0.93f, 0.96f, 1};
    Tessark::UI::HudWidgets::Skin(closeFace);
    controller._closeBtn = &close.AddComponent<Button>();
    Tessark::UI::HudWidgets::Glyph(close, "close", Color{0.1f, 0.11f, 0.14f, 1}, 30);

    GameObject& page = panel.CreateChild("SaveOptionPage");
    page.rectTransform().anchorMin = {0, 0};
    // Ends at 0.9, where the title strip begins.
    page.rectTransform().anchorMax = {1, 0.9f};
    page.rectTransform().sizeDelta = {-32, -32};
    auto& optionPage = page.AddComponent<SaveOptionPage>();
    auto& scroll = page.AddComponent<ScrollRect>();
    page.AddComponent<RectMask2D>();
    GameObject& content = page.CreateChild("Content");
    // Pinned to the top edge with its pivot there, so the list grows downward as the fitter adds
    // height.
    content.rectTransform().anchorMin = {0, 1};
    content.rectTransform().anchorMax = {1, 1};
    content.rectTransform().pivot = {0.5f, 1};
    content.rectTransform().sizeDelta = {0, 0};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // The cell matches the 300 by 520 size that SaveItemView gives its tile. Three cells and two
    // gaps take 3 * 300 + 2 * 24 = 948 units of width.
    grid.cellSize = {300, 520};
    grid.spacing = {24, 24};
    grid.constraintCount = 3;
    grid.childAlignment = TextAnchor::UpperCenter;
    content.AddComponent<ContentSizeFitter>();
    scroll.content = &content;
    optionPage._viewContentHolder = &content;
    controller._saveOptionPage = &optionPage;

    // The popups hang from the root, not the panel, so hiding the panel does not hide them.
    controller._overwriteSavePopup =
        &SaveSlotConfirmPopup::Create<OverwriteSavePopup>(root, "OverwriteSavePopup", "Overwrite this save?");
    controller._deleteSavePopup =
        &SaveSlotConfirmPopup::Create<DeleteSavePopup>(root, "DeleteSavePopup", "Delete this save?");
    panel.SetActive(false);
    return controller;
}

}  // namespace Tessark::UI
