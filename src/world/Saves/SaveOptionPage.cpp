/*
 * Builds the ten save-slot tiles, reads their thumbnails from disk and renames a tile as its slot
 * is filled or emptied. PopulateSaves has to run first: until the tiles exist ItemView answers
 * null, and FillSaveSlot and EmptySaveSlot change nothing. A tile's place in _saveItemViews is its
 * slot number, which its button listeners hand to the page's click events.
 */
#include "world/Saves/SaveOptionPage.h"

#include <system_error>

#include "engine/Log.h"
#include "engine/store/Files.h"

namespace Tessark::UI {
using namespace Engine;

std::shared_ptr<Texture2D> DecodeIconTexture(std::span<const uint8_t> png, const std::string& what) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    if (auto loaded = texture->LoadImage(png, MaxThumbnailWidth, MaxThumbnailHeight); !loaded) {
        Log::Error("Save slots: the thumbnail " + what + " cannot be decoded: " + loaded.error());
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> LoadIconTexture(const std::filesystem::path& path) {
    std::error_code ec;
    // A slot without a thumbnail file is an ordinary case and gives null without a log line; a
    // file that exists but cannot be read is logged.
    if (path.empty() || !std::filesystem::exists(path, ec)) return nullptr;
    auto bytes = ReadWholeFile(path, MaxThumbnailFileBytes);
    if (!bytes) {
        Log::Error("Save slots: the thumbnail " + path.string() + " cannot be read: " + bytes.error());
        return nullptr;
    }
    return DecodeIconTexture({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, path.string());
}

SaveItemView* SaveOptionPage::ItemView(int index) const {
    if (index < 0 || index >= static_cast<int>(_saveItemViews.size())) return nullptr;
    return _saveItemViews[static_cast<size_t>(index)];
}

void SaveOptionPage::PopulateSaves(const std::map<int, Models::SaveData>& saveDictionary) {
    if (!_saveItemViews.empty()) return;
    // A record entry outside 0 to 9 is logged and skipped; the valid slots still get their tiles.
    for (const auto& [slot, data] : saveDictionary)
        if (slot < 0 || slot >= SlotCount)
            Log::Error("Save slots: the record names slot " + std::to_string(slot) + ", which does not exist");
    GameObject& holder = _viewContentHolder ? *_viewContentHolder : gameObject();
    for (int n = 0; n < SlotCount; ++n) {
        SaveItemView& view = SaveItemView::Create(holder, "SaveItem" + std::to_string(n));
        view.gameObject().SetActive(true);
        if (saveDictionary.contains(n)) {
            view.nameText->text = FilledName(n);
            // The thumbnail's place follows from the slot number, not from stored text.
            if (iconPathOf)
                if (auto texture = LoadIconTexture(iconPathOf(n))) view.SetIconTexture(std::move(texture));
        }
        // The slot number is captured by value, so each listener keeps its own n after the loop
        // has moved on.
        view.loadBtn->onClick.AddListener([this, n] { OnItemViewLoadClick(n); });
        view.saveBtn->onClick.AddListener([this, n] { OnItemViewSaveClick(n); });
        view.deleteBtn->onClick.AddListener([this, n] { OnItemViewDeleteClick(n); });
        _saveItemViews.push_back(&view);
    }
}

void SaveOptionPage::EmptySaveSlot(int index) {
    if (SaveItemView* view = ItemView(index)) view->nameText->text = EmptyName;
}

void SaveOptionPage::FillSaveSlot(int index) {
    if (SaveItemView* view = ItemView(index)) view->nameText->text = FilledName(index);
}

}  // namespace Tessark::UI
