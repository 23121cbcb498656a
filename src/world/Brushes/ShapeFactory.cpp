/*
 * Turns pictures into lists of world cells with colours. The data goes through three stages:
 * LoadPictures fills the public picture fields, Construct converts them into maps, and the getters
 * walk a map around an origin. The getters read the maps and not the pictures, so a picture
 * changed later has no effect until Construct runs again. Before the first Construct the maps are
 * empty and the weapon and nuke getters return no cells.
 */
#include "world/Brushes/ShapeFactory.h"

#include "engine/Log.h"
#include "engine/graphics/Png.h"

namespace Tessark::Brushes {
using Simulator::Color32;
using Simulator::int2;
using Simulator::PixelMaterialId;

const std::vector<PixelMaterialId>& ShapeFactory::PictureWeapons() {
    static const std::vector<PixelMaterialId> weapons{
        PixelMaterialId::Rocket,   PixelMaterialId::Antibomb,  PixelMaterialId::AntimatterBomb,
        PixelMaterialId::Blaster,  PixelMaterialId::Bomb,      PixelMaterialId::DirtyBomb,
        PixelMaterialId::Dynamite, PixelMaterialId::EmpBomb,   PixelMaterialId::Flashbang,
        PixelMaterialId::HBomb,    PixelMaterialId::HotBomb,   PixelMaterialId::Landmine,
        PixelMaterialId::Grenade,  PixelMaterialId::Fireball};
    return weapons;
}

namespace {

Simulator::RgbaImage ReadPicture(const std::filesystem::path& file) {
    auto png = Engine::ReadPngFile(file);
    if (!png) {
        Engine::Log::Error("ShapeFactory: picture " + file.string() + " not read: " + png.error());
        // The empty image has no size, so ToMap later yields an empty map and the stamp has no
        // cells.
        return {};
    }
    Simulator::RgbaImage img;
    img.width = png->width;
    img.height = png->height;
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    // PNG rows run from the top; shapes count rows from the bottom like the grid.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The index counts pixels and is multiplied by 4 for the RGBA bytes. In a 4x3 picture,
            // y 0 and x 1 read pixel 2 * 4 + 1 = 9, which starts at byte 36.
            const size_t src = (static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4;
            img.pixels[static_cast<size_t>(y) * img.width + x] =
                Color32{png->rgba[src], png->rgba[src + 1], png->rgba[src + 2], png->rgba[src + 3]};
        }
    return img;
}

}  // namespace

void ShapeFactory::LoadPictures(const std::filesystem::path& contentDir) {
    const std::filesystem::path dir = contentDir / "images";
    for (PixelMaterialId id : PictureWeapons())
        weaponTextures[id] = ReadPicture(dir / (std::string(Simulator::ToString(id)) + ".png"));
    _defaultTexture = ReadPicture(dir / "Default.png");
    _nukeTexture = ReadPicture(dir / "Nuke.png");
}

ShapeFactory::ColorMap ShapeFactory::ToMap(const Simulator::RgbaImage& picture) {
    const int w = picture.width, h = picture.height;
    // A picture with no area, or with fewer pixels than its size claims, gives an empty map, so
    // the loop below can't read past the pixels.
    if (w <= 0 || h <= 0 || picture.pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
    ColorMap map(static_cast<size_t>(h), std::vector<Color32>(static_cast<size_t>(w)));
    // k runs through the pixels row by row: with a width of 4, k = 6 lands in row 1, column 2.
    for (int k = 0; k < w * h; ++k) map[static_cast<size_t>(k / w)][static_cast<size_t>(k % w)] = picture.pixels[static_cast<size_t>(k)];
    return map;
}

void ShapeFactory::Construct() {
    _defaultMap = ToMap(_defaultTexture);
    _nukeTextureMap = ToMap(_nukeTexture);
    // Clearing first lets Construct run again without keeping maps of weapons that have since left
    // weaponTextures.
    _mapDictionary.clear();
    _mapDictionary[Simulator::Id(PixelMaterialId::Nuke)] = _nukeTextureMap;
    for (const auto& [id, picture] : weaponTextures) _mapDictionary[Simulator::Id(id)] = ToMap(picture);
}

namespace {

// The shared walk behind both GetMapData overloads; colorOf decides the colour of a kept cell. The
// width is taken from the first row, so the rows of a map must be equally long, as those from
// ToMap are.
template <class ColorOf>
std::vector<PixelColorData> Walk(const ShapeFactory::ColorMap& map, int2 origin, ColorOf colorOf) {
    std::vector<PixelColorData> out;
    const int h = static_cast<int>(map.size());
    if (h == 0) return out;
    const int w = static_cast<int>(map.front().size());
    // Halves are rounded up, so the origin is not always the middle cell. At x 10 a map 5 wide
    // covers 7 to 11, and one 4 wide covers 8 to 11.
    const int left = origin.x - (w + 1) / 2, bottom = origin.y - (h + 1) / 2;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const Color32 texel = map[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // The test looks at the picture's own alpha, before colorOf, so an overwrite colour
            // changes the paint but not the outline.
            if (texel.a >= 11) out.push_back({{left + j, bottom + i}, colorOf(texel)});
        }
    return out;
}

}  // namespace

std::vector<PixelColorData> ShapeFactory::GetMapData(const ColorMap& map, int2 origin) {
    return Walk(map, origin, [](Color32 c) { return c; });
}

std::vector<PixelColorData> ShapeFactory::GetMapData(const ColorMap& map, int2 origin, Color32 overwriteColor) {
    return Walk(map, origin, [overwriteColor](Color32) { return overwriteColor; });
}

std::vector<PixelColorData> ShapeFactory::GetWeaponMapData(int materialId, int2 origin) const {
    // A weapon whose picture failed to load still has an entry here, an empty one, so it yields no
    // cells and does not fall back to the default shape.
    if (auto it = _mapDictionary.find(materialId); it != _mapDictionary.end()) return GetMapData(it->second, origin);
    return GetMapData(_defaultMap, origin, Color32{255, 0, 0, 255});
}

std::vector<PixelColorData> ShapeFactory::GetNukeMapData(int2 origin) const { return GetMapData(_nukeTextureMap, origin); }

}  // namespace Tessark::Brushes
