/*
 * Reads a JSON list of maps and turns its entries into shared item data sorted onto two pages.
 * Load parses the list, checks an entry's fields, then reads its picture through LoadPicture and
 * its icon through ReadPng. Failures travel as std::expected strings: those of the list go back to
 * the caller, while those of a single entry are logged and the loop goes on. Entries keep the
 * order of the list within their page.
 */
#include "world/Destruction/DestructionMapLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/graphics/Png.h"
#include "engine/util/Resources.h"

namespace Tessark {

namespace {

std::expected<Engine::PngImage, std::string> ReadPng(std::string_view path) {
    auto file = Engine::Resources::Resolve(path);
    if (!file) return std::unexpected(file.error());
    return Engine::ReadPngFile(*file);
}

}  // namespace

// The error text starts with the resource path, since the message from ReadPng need not name it.
std::expected<Simulator::RgbaImage, std::string> DestructionMapLibrary::LoadPicture(std::string_view path) {
    auto png = ReadPng(path);
    if (!png) return std::unexpected(std::string(path) + ": " + png.error());
    Simulator::RgbaImage image;
    image.width = png->width;
    image.height = png->height;
    image.pixels.resize(static_cast<size_t>(png->width) * static_cast<size_t>(png->height));
    for (int y = 0; y < png->height; ++y) {
        // PNG rows run from the top; the world's from the bottom.
        const size_t src = static_cast<size_t>(png->height - 1 - y) * static_cast<size_t>(png->width) * 4;
        for (int x = 0; x < png->width; ++x) {
            // p points at the four bytes of one pixel. In a picture 2 wide and 3 high, y 0 starts
            // at byte 2 * 2 * 4 = 16, the last row of the file.
            const uint8_t* p = &png->rgba[src + static_cast<size_t>(x) * 4];
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(png->width) + static_cast<size_t>(x)] =
                Simulator::Color32{p[0], p[1], p[2], p[3]};
        }
    }
    return image;
}

std::expected<DestructionMapPages, std::string> DestructionMapLibrary::Load(std::string_view listPath) {
    auto text = Engine::Resources::LoadText(listPath);
    if (!text) return std::unexpected(text.error());
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into an error.
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("maps") || !list["maps"].is_array())
        return std::unexpected(std::string(listPath) + ": expected an object with a \"maps\" array");

    DestructionMapPages pages;
    for (const nlohmann::json& entry : list["maps"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("map") || !entry["map"].is_string()) {
            Engine::Log::Error(std::string(listPath) + ": a map entry without \"name\" or \"map\" is skipped");
            continue;
        }
        auto data = std::make_shared<DestructionModeItemData>();
        data->name = entry["name"].get<std::string>();
        std::string page;
        // value() returns the default for an absent key but throws when the key holds another
        // type. A price written as "5" in quotes therefore skips this map, while a missing price
        // means 0.
        try {
            data->isLock = entry.value("isLock", false);
            data->price = entry.value("price", 0.0f);
            // A name other than "Special", misspelt ones included, puts the map on the basic page.
            page = entry.value("page", std::string("Basic"));
        } catch (const nlohmann::json::exception& e) {
            Engine::Log::Error("Destruction map " + data->name + " is skipped: " + e.what());
            continue;
        }
        auto picture = LoadPicture(entry["map"].get<std::string>());
        if (!picture) {
            Engine::Log::Error("Destruction map " + data->name + " is skipped: " + picture.error());
            continue;
        }
        // The pixels are moved, not copied, into a shared constant picture, so play events can
        // pass it on by pointer.
        data->mapTexture = std::make_shared<const Simulator::RgbaImage>(std::move(*picture));
        // The icon is optional: when it is absent or can't be read, the map is still listed, with
        // a null iconSpr. Unlike the map picture, its rows are not flipped here.
        if (entry.contains("icon") && entry["icon"].is_string()) {
            auto icon = ReadPng(entry["icon"].get<std::string>());
            if (icon)
                data->iconSpr = Engine::Sprite::Create(Engine::Texture2D::FromImage(*icon));
            else
                Engine::Log::Error("Destruction map " + data->name + " has no icon: " + icon.error());
        }
        (page == "Special" ? pages.special : pages.basic).push_back(std::move(data));
    }
    return pages;
}

}  // namespace Tessark
