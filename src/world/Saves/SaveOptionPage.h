#pragma once
// The page of the save-slot panel that holds the ten slot tiles (index = slot number),
// built once from the record's save slots, and turns the tiles' button clicks into its
// three slot events.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "sdk/Core/Event.h"
#include "shared/Models/SaveData.h"
#include "world/Saves/SaveItemView.h"

namespace Tessark::UI {

class SaveOptionPage : public Engine::Component {
public:
    template <class... Args>
    using Event = CorvaneSDK::Ads::Core::Event<Args...>;
    static constexpr int SlotCount = 10;

    Engine::GameObject* _viewContentHolder = nullptr;
    // Where a slot's thumbnail lies (derived from the slot number only); empty for none.
    std::function<std::filesystem::path(int)> iconPathOf;

    Event<int> onLoadItemClick;
    Event<int> onSaveItemClick;
    Event<int> onDeleteItemClick;

    // Builds the ten tiles once; later calls do nothing.
    void PopulateSaves(const std::map<int, Models::SaveData>& saveDictionary);
    void EmptySaveSlot(int index);
    void FillSaveSlot(int index);
    void OnItemViewSaveClick(int id) { onSaveItemClick.Invoke(id); }
    void OnItemViewLoadClick(int id) { onLoadItemClick.Invoke(id); }
    void OnItemViewDeleteClick(int id) { onDeleteItemClick.Invoke(id); }

    const std::vector<SaveItemView*>& SaveItemViews() const { return _saveItemViews; }
    // Null for an index out of range.
    SaveItemView* ItemView(int index) const;

    static std::string FilledName(int index) { return "Slot " + std::to_string(index); }
    static constexpr const char* EmptyName = "Empty";

private:
    std::vector<SaveItemView*> _saveItemViews;
};

// A thumbnail file as a new texture; none (with a logged error) when it cannot be read.
std::shared_ptr<Engine::Texture2D> LoadIconTexture(const std::filesystem::path& path);
// A thumbnail is at most the size of a slot's world (192 columns, at most 4096 rows); its
// file is refused unread past the size of that picture stored without compression.
inline constexpr int MaxThumbnailWidth = 192;
inline constexpr int MaxThumbnailHeight = 4096;
inline constexpr uintmax_t MaxThumbnailFileBytes = 4u << 20;
std::shared_ptr<Engine::Texture2D> DecodeIconTexture(std::span<const uint8_t> png, const std::string& what);

}  // namespace Tessark::UI
