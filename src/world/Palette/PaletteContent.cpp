/*
 * Reads the palette's items, pages and default line from JSON. Load fetches and parses the text,
 * then Parse builds the items first, because pages and the default line refer to them by name. A
 * fault is logged and counted in errorCount, and the bad entry or field is skipped while the rest
 * is kept, so callers get a usable content object and judge it by the count.
 */
#include "world/Palette/PaletteContent.h"

#include <set>

#include "engine/Log.h"
#include "engine/graphics/SpriteFile.h"
#include "engine/util/Resources.h"

namespace Tessark::Data {

namespace {

using Simulator::PixelMaterialId;

class Faults {
public:
    // Keeps its own copy of the source name but only a reference to the counter, so it must not
    // outlive the content being filled.
    Faults(std::string_view source, int& count) : _source(source), _count(count) {}
    void operator()(const std::string& message) {
        ++_count;
        Engine::Log::Error("Palette content " + _source + ": " + message);
    }

private:
    std::string _source;
    int& _count;
};

// A missing key and a value of another type both give an empty string, so a numeric name is
// reported as no name.
std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// A failed icon is counted, but the item stays in the palette with a null icon.
std::shared_ptr<Engine::Sprite> LoadIcon(const std::string& path, Faults& fault, const std::string& item) {
    auto sprite = Engine::LoadContentSprite(path);
    if (!sprite) {
        fault("icon of " + item + ": " + sprite.error());
        return nullptr;
    }
    return *sprite;
}

// An empty result means the item is dropped, with its fault already reported.
std::optional<ElementShopItemSO> ParseItem(const nlohmann::json& o, size_t index, Faults& fault) {
    if (!o.is_object()) {
        fault("item " + std::to_string(index) + " is not an object");
        return std::nullopt;
    }
    ElementShopItemSO item;
    item.name = Text(o, "name");
    if (item.name.empty()) {
        fault("item " + std::to_string(index) + " has no name");
        return std::nullopt;
    }
    auto create = Simulator::ParsePixelMaterialId(Text(o, "elementCreateId"));
    if (!create || *create == PixelMaterialId::Empty) {
        fault(item.name + ": unknown elementCreateId \"" + Text(o, "elementCreateId") + "\"");
        return std::nullopt;
    }
    item.elementCreateId = *create;
    if (item.IsSpout()) {
        auto spawn = Simulator::ParsePixelMaterialId(Text(o, "spoutSpawnId"));
        // A spout must emit a real material, so neither Empty nor another spout is accepted. For
        // other items the key is not read at all.
        if (!spawn || *spawn == PixelMaterialId::Empty || *spawn == PixelMaterialId::Spout) {
            fault(item.name + ": unknown spoutSpawnId \"" + Text(o, "spoutSpawnId") + "\"");
            return std::nullopt;
        }
        item.spoutSpawnId = *spawn;
    }
    item.languageKey = Text(o, "languageKey");
    if (auto it = o.find("price"); it != o.end()) {
        // The range is checked in 64 bits before the value is narrowed to int. So 3000000000 is
        // refused instead of wrapping, and 2.5 or "5" fail the type test.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000'000) {
            fault(item.name + ": price must be a whole number from 0");
            return std::nullopt;
        }
        item.price = it->get<int>();
    }
    if (auto icon = Text(o, "icon"); !icon.empty()) item.icon = LoadIcon(icon, fault, item.name);
    return item;
}

// A missing list is allowed and counts as empty; a value of the wrong type is a fault. The empty
// array is static because the function returns a reference.
const nlohmann::json& ArrayOf(const nlohmann::json& doc, const char* key, Faults& fault) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = doc.find(key);
    if (it == doc.end()) return empty;
    if (!it->is_array()) {
        fault(std::string("\"") + key + "\" is not a list");
        return empty;
    }
    return *it;
}

}  // namespace

// Compares exact names in list order and returns null when none matches.
ElementItemPtr PaletteContent::FindItem(std::string_view name) const {
    for (const auto& item : items)
        if (item->name == name) return item;
    return nullptr;
}

PaletteContent PaletteContent::Parse(const nlohmann::json& doc, std::string_view source) {
    PaletteContent content;
    Faults fault(source, content.errorCount);
    if (!doc.is_object()) {
        fault("the document is not an object");
        return content;
    }
    std::set<std::string, std::less<>> names;
    const auto& items = ArrayOf(doc, "items", fault);
    for (size_t i = 0; i < items.size(); ++i) {
        auto item = ParseItem(items[i], i, fault);
        if (!item) continue;
        // The first item with a name wins; later ones are counted and dropped, which keeps lookups
        // by name unambiguous.
        if (!names.insert(item->name).second) {
            fault("Duplicate: " + item->name);
            continue;
        }
        content.items.push_back(std::make_shared<const ElementShopItemSO>(std::move(*item)));
    }
    // Keeps the order and any repeats of the list. It looks in content.items, so it may run only
    // after the item loop.
    auto names_to_items = [&](const nlohmann::json& list, const std::string& where) {
        std::vector<ElementItemPtr> out;
        if (!list.is_array()) {
            fault(where + " is not a list");
            return out;
        }
        for (const auto& entry : list) {
            auto item = entry.is_string() ? content.FindItem(entry.get<std::string>()) : nullptr;
            if (!item) {
                // Items dropped earlier end up here too: one broken item listed on one page counts
                // as two faults.
                fault(where + " names no item " + entry.dump());
                continue;
            }
            out.push_back(std::move(item));
        }
        return out;
    };
    const auto& pages = ArrayOf(doc, "pages", fault);
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto& p = pages[i];
        const std::string where = "page " + std::to_string(i);
        if (!p.is_object()) {
            fault(where + " is not an object");
            continue;
        }
        auto category = UI::ParseCategory(Text(p, "category"));
        // All is refused because the panel builder adds that page and tab itself.
        if (!category || *category == UI::Category::All) {
            fault(where + ": unknown category \"" + Text(p, "category") + "\"");
            continue;
        }
        ElementPageData page;
        page.category = *category;
        // A page without items, or with a faulty list, is still added, just empty.
        if (auto it = p.find("items"); it != p.end()) page.items = names_to_items(*it, where);
        content.pages.push_back(std::move(page));
    }
    if (auto it = doc.find("defaultBaseLine"); it != doc.end())
        content.defaultBaseLine = names_to_items(*it, "defaultBaseLine");
    return content;
}

PaletteContent PaletteContent::Load(std::string_view path) {
    auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::Log::Error("Palette content " + std::string(path) + ": " + text.error());
        PaletteContent empty;
        // Parse is not reached on this path, so the count is set by hand to keep a failed load
        // from looking like an empty but valid palette.
        empty.errorCount = 1;
        return empty;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Engine::Log::Error("Palette content " + std::string(path) + ": not valid JSON");
        PaletteContent empty;
        empty.errorCount = 1;
        return empty;
    }
    return Parse(doc, path);
}

}  // namespace Tessark::Data
